#pragma once
// The battle: entering and opening it, the timer's phase machine, turns, the power gauge,
// attacks, skills, ailments and the end of a battle.  One long handler (the battle tick)
// plays each turn and pauses through the wait routine while clicks arrive.
#include <array>
#include <cstdint>
#include <string>

// KnockOut values: who is out after the last check of the limits.
constexpr int32_t kNobodyOut = 0;
constexpr int32_t kEnemyOut = 95;
constexpr int32_t kHeroineOut = 195;

extern int32_t TurnCount;                 // turns played in this battle
extern int32_t GaugePower;                // the power gauge; after a run, the attack power in percent
extern int32_t EnemyGaugeTicks;           // ticks left before the enemy's gauge stops
extern int32_t KnockOut;                  // 95 enemy out, 195 heroine out, else nobody
extern std::array<int32_t, 2> DefendBoost;  // defence added by defending, taken back at the next action
extern std::array<int32_t, 2> ComboLeft;    // actions still left in this turn
extern int32_t SkillAffordable;           // 1 when the skill under the cursor costs no more than her WP
extern int32_t BattleTickBusy;            // 1 while a battle tick's handler runs (no re-entry)
extern std::string BattleLog;             // every text the message window printed since the battle opened
extern int32_t MenuFocusState;            // the MenuState whose buttons last got the focus, -1 none
extern int32_t BattlePaging;              // 1 while the victory's text comes in pages: no line scrolls out unread
extern int32_t BattlePageWait;            // 1 while a page of it waits for "つづき"

// setup.cpp
void Enter_Battle(const std::string& kind);  // "Nor", "Bos", "LBos" or "Cha"
void Open_Battle();
// tick.cpp
void Battle_Tick();                          // one Timer1 tick
// menu.cpp
void Command_Caption();
void Command9_Click(int index);              // the four battle buttons
bool Any_Skill_Usable();                     // some slot 0..21 is usable by the heroine
void Focus_Battle_Menu();                    // the first usable button of a menu drawn anew
// screen.cpp
void Battle_Message(const std::string& command, std::string& text);  // "Cls", "Print", "HPrint"
void Message_Pause(int frames);
void Battle_Page_Break();  // clears the window; while paging, once its page was read
void Draw_Battle_Status();
std::string Battle_Status_Text();
uint32_t Battle_Band_Colour();               // 0xRRGGBB
std::string Ailment_Text(int who);
void Check_Limits();
std::string Width_N(int64_t value, int n);   // first n digits, blank-padded on the left to n
// turn.cpp
void Run_Turn();
// gauge.cpp
void Run_Gauge(int who);
void Draw_Gauge_Bar();
// attack.cpp
// The decisive-blow rules of the option "HPあいまい判定", for a blow of `damage` on `target`
// (0 the heroine, 1 the enemy) holding `hp` of `max_hp`: a blow of at least nine tenths of an
// enemy's MaxHP (10 or more) kills it outright; the heroine, at a fifth of her MaxHP (2 or
// more) or above, lives through a lethal blow with 1 HP.  None while the option is off.
enum class DecisiveBlow { None, Crushing, Endured };
DecisiveBlow Decisive_Blow_Of(int target, int32_t hp, int32_t max_hp, int32_t damage, bool option_on);
void Attack_Damage(int i);
void Attack_Action(int i, std::string& text);   // the gauge, the power, then the hit
void Attack_Hit(int i, std::string& text);      // damage at the current GaugePower and its messages
void Defend_Action(int i, std::string& text);
// skills.cpp
void Skill_Action(int i, std::string& text);
void Use_Skill(int i, std::string& text);
bool Is_Immune(int target, int effect_no);
void Enemy_Pick_Skill(int i);
// ailments.cpp
void Ailment_Countdown(int i, std::string& text);
int Ailment_Tick(int i, std::string& text);  // 0 nothing, 2 burned (acts), 1 cannot act
void Escape_Action(int i, std::string& text);
// outcome.cpp
void Victory(std::string& text);
void Give_Rewards(std::string& text, int winner);
void Level_Up(std::string& text);
void Defeat(std::string& text);
// leave.cpp
void Leave_Battle();
void Battle_Exit_Animation();

// battle_state.cpp, battle_runner.cpp: start values and the runner's names
void Reset_Battle();
void Register_Battle_Names();

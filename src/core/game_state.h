#pragma once
// The shared game state: the character records, the progress record, the auto-map and the
// flags that coordinate the timers, panels and scenes.  Plain data, read and written
// directly by every module.  Text is held as UTF-8; lengths and positions count characters.
#include <array>
#include <cstdint>
#include <string>

#include "core/fields.h"

struct SkillRecord {
    int32_t No = 0;
    std::string Name;
    int32_t EffectNo = 0;
    int32_t WpCost = 0;
    int32_t Amount = 0;
    std::string Description;
    int32_t FieldUse = 0;
};

// SkillRecord.EffectNo: what a skill does.  The damage kinds hit for Amount first.
constexpr int32_t kSkillHeal = 1;         // the user's HP rises by Amount
constexpr int32_t kSkillFire = 2;         // damage; the target may burn
constexpr int32_t kSkillIce = 3;          // damage; the target may freeze
constexpr int32_t kSkillOneBlow = 4;      // damage; rarely "いちげきひっさつ" (never in a scene's battle)
constexpr int32_t kSkillWpRecovery = 5;   // the user's WP rises by Amount percent of MaxWP
constexpr int32_t kSkillSlowGauge = 6;    // the user's power gauge slows
constexpr int32_t kSkillNothing = 7;
constexpr int32_t kSkillAttackUp = 8;     // the user's attack rises by Amount for the battle
constexpr int32_t kSkillDefenceUp = 9;    // the user's defence rises by Amount for the battle
constexpr int32_t kSkillEscape = 10;      // the user leaves the battle (not a scene's battle)
constexpr int32_t kSkillDamage = 11;      // damage only
constexpr int32_t kSkillFastGauge = 12;   // damage; the target's power gauge speeds up
constexpr int32_t kSkillGaugeStart = 13;  // damage; the target's gauge starts from elsewhere for some turns
constexpr int32_t kSkillSleep = 14;       // damage; the target may fall asleep

// StatusRecord.Command: what a character does this turn.
constexpr int32_t kCommandAttack = 0, kCommandSkill = 1, kCommandDefend = 2, kCommandEscape = 3;

struct StatusRecord {
    int32_t No = 0;             // enemy number; 0 for the heroine
    std::string Name;
    int32_t Level = 0;
    int32_t HP = 0;
    int32_t MaxHP = 0;
    int32_t WP = 0;
    int32_t MaxWP = 0;
    int32_t Ofe = 0;
    int32_t OfeBonus = 0;       // cleared at the end of every battle
    int32_t Def = 0;
    int32_t DefBonus = 0;       // cleared at the end of every battle
    int32_t Exp = 0;            // heroine: collected; enemy: given when beaten
    int32_t NextExp = 0;        // experience still needed for the next level
    int32_t NextExpBase = 0;    // copy of NextExp taken when the record is made
    int32_t Money = 0;
    int32_t Burn = 0;
    int32_t Freeze = 0;
    int32_t Sleep = 0;
    int32_t Spare18 = 0;
    int32_t Spare19 = 0;
    int32_t LastAmount = 0;     // last damage, healing or effect amount worked out in battle
    std::string SkillList;      // "001 005 008 "
    std::string ImmuneList;     // "02 03 04 "
    SkillRecord Waza;           // the skill most recently read from the skill file
    int32_t ColorPic = 0;
    int32_t Pic = 0;            // the enemy sprite is bitmap 899 + Pic
    int32_t GaugeBase = 0;
    int32_t GaugeMod = 0;
    int32_t GaugeTurns = 0;
    int32_t Command = 0;        // kCommandAttack, kCommandSkill, kCommandDefend or kCommandEscape
    int32_t SelSkill = 0;
    int32_t Attacks = 0;
};

// The stored order of the two records of the data files (Waza.dat, Teki.dat and the save's
// heroine): 7 fields, and 38 cells with the skill record in place.
template <>
struct Fields<SkillRecord> {
    using is_record = void;
    template <class V>
    static void visit(V&& v) {
#define FIELD(f) v(#f, &SkillRecord::f);
        FIELD(No) FIELD(Name) FIELD(EffectNo) FIELD(WpCost) FIELD(Amount) FIELD(Description) FIELD(FieldUse)
#undef FIELD
    }
};

template <>
struct Fields<StatusRecord> {
    using is_record = void;
    template <class V>
    static void visit(V&& v) {
#define FIELD(f) v(#f, &StatusRecord::f);
        FIELD(No) FIELD(Name) FIELD(Level) FIELD(HP) FIELD(MaxHP) FIELD(WP) FIELD(MaxWP) FIELD(Ofe) FIELD(OfeBonus)
        FIELD(Def) FIELD(DefBonus) FIELD(Exp) FIELD(NextExp) FIELD(NextExpBase) FIELD(Money) FIELD(Burn) FIELD(Freeze)
        FIELD(Sleep) FIELD(Spare18) FIELD(Spare19) FIELD(LastAmount) FIELD(SkillList) FIELD(ImmuneList) FIELD(Waza)
        FIELD(ColorPic) FIELD(Pic) FIELD(GaugeBase) FIELD(GaugeMod) FIELD(GaugeTurns) FIELD(Command) FIELD(SelSkill)
        FIELD(Attacks)
#undef FIELD
    }
};

// Completes a record made from defaults or read from the enemy file.
void Apply_Creation_Rule(StatusRecord& r);

// The numbered pictures: floor f's map is bitmap 499 + f (500 for floor 1); the battle
// backgrounds are bitmaps 800 to 808, 799 + a number the battle's opening takes from Stage and
// the encounter's fade-in from Floor.
constexpr int kFloorMapBase = 499;
constexpr int kBattleBackgroundBase = 799;

struct GameProgressRecord {
    int32_t Reserved0 = 0;
    int32_t Steps = 0;
    int32_t Stage = 0;          // story stage; indexes FloorEventDone
    int32_t Reserved3 = 0;
    int32_t Floor = 0;          // the floor's map is bitmap kFloorMapBase + Floor
    std::string FloorEnemies;   // enemy list of the current floor's row of the floor table
    int32_t PosX = 0;
    int32_t PosY = 0;
    int32_t ViewX = 0;
    int32_t ViewY = 0;
    int32_t TileSize = 0;
    int32_t ViewSpan = 0;
    int32_t EncounterLeft = 0;  // steps left before the next random battle
    int32_t RegenSteps = 0;
    int32_t RegenEvery = 0;
    int32_t InputLock = 0;      // nonzero while the map refuses input
    int32_t LastArrow = 0;      // the heroine's facing: 37 left, 38 up, 39 right, 40 down
    int32_t HPFuzzy = 0;        // option "HPあいまい判定"
    std::array<int32_t, 21> FloorEventDone{};
    int32_t FloorEventNo = 0;   // scenario record of the current floor's scene
    std::array<int16_t, 1000> DefeatedFlags{};  // -1 once that enemy has been beaten
    int32_t SceneActive = 0;
    int32_t BgmOn = 0;
    int32_t SeOn = 0;
};

// The save's order of the progress record.
template <>
struct Fields<GameProgressRecord> {
    using is_record = void;
    template <class V>
    static void visit(V&& v) {
#define FIELD(f) v(#f, &GameProgressRecord::f);
        FIELD(Reserved0) FIELD(Steps) FIELD(Stage) FIELD(Reserved3) FIELD(Floor) FIELD(FloorEnemies) FIELD(PosX)
        FIELD(PosY) FIELD(ViewX) FIELD(ViewY) FIELD(TileSize) FIELD(ViewSpan) FIELD(EncounterLeft) FIELD(RegenSteps)
        FIELD(RegenEvery) FIELD(InputLock) FIELD(LastArrow) FIELD(HPFuzzy) FIELD(FloorEventDone) FIELD(FloorEventNo)
        FIELD(DefeatedFlags) FIELD(SceneActive) FIELD(BgmOn) FIELD(SeOn)
#undef FIELD
    }
};

constexpr int kAutoMapCols = 101, kAutoMapRows = 101, kAutoMapFloors = 11;
constexpr int kAutoMapSize = kAutoMapCols * kAutoMapRows * kAutoMapFloors;  // 112211 bytes

struct AutoMapArray {
    std::array<uint8_t, kAutoMapSize> cells{};  // column fastest, then row, then floor
    static constexpr int kRowStride = kAutoMapCols, kFloorStride = kAutoMapCols * kAutoMapRows;
    uint8_t& operator()(int col, int row, int floor) {
        return cells[size_t(col) + size_t(kRowStride) * size_t(row) + size_t(kFloorStride) * size_t(floor)];
    }
    static bool In_Range(int64_t col, int64_t row, int64_t floor) {
        return col >= 0 && col < kAutoMapCols && row >= 0 && row < kAutoMapRows && floor >= 0 && floor < kAutoMapFloors;
    }
};

// MenuState: what the four battle buttons mean, and so their captions.
constexpr int32_t kMenuCommands = 0;         // "こうげき" "とくぎ" "ぼうぎょ" "にげる"
constexpr int32_t kMenuSkills = 1;           // the skill list: "これにする" "うしろへ" "まえへ" "やめる"
constexpr int32_t kMenuGauge = 3;            // the heroine's power gauge: "とめる！！"
constexpr int32_t kMenuDefendOrEscape = 8;   // a defence or an escape is under way: "------"
constexpr int32_t kMenuActing = 9;           // an attack or a skill is under way: "------"
constexpr int32_t kMenuEnemyGauge = 15;      // the enemy's power gauge runs: "------"
constexpr int32_t kMenuBattleOver = 80;      // "つづき"
constexpr int32_t kMenuNextPage = 81;        // the victory's text waits for "つづき" before its next page

// BattlePhase: what the next battle tick does.
constexpr int32_t kPhaseSetUp = 0;           // open the battle
constexpr int32_t kPhaseWaitCommand = 1;     // nothing: the buttons wait for a command
constexpr int32_t kPhaseRound = 2;           // play a round (also: the heroine stopped her gauge)
constexpr int32_t kPhaseHeroGauge = 3;       // run the heroine's power gauge
constexpr int32_t kPhaseEnemyGauge = 4;      // run the enemy's power gauge
constexpr int32_t kPhaseOver = 80;           // the battle is over: "つづき" waits
constexpr int32_t kPhaseLeave = 100;         // leave the battle

extern std::array<StatusRecord, 2> Chara;  // Chara[0] the heroine, Chara[1] the current enemy
extern StatusRecord WorkStatus;            // load buffer for defaults, enemies and skills
extern GameProgressRecord GameProgress;    // where the heroine is and what she has done
extern AutoMapArray AutoMap;               // 1 once a cell has been seen

extern std::string CommandLine;            // the game's arguments as given at start
extern std::array<int32_t, 2> FormSize;    // the window's size captured at load
extern int32_t LastTick;                   // tick of the last battle-timer step
extern int32_t MenuState;                  // what the four battle buttons mean now (kMenu*)
extern int32_t BattlePhase;                // phase the battle timer runs (kPhase*)
extern int32_t SkillCursor;                // skill slot under the cursor
extern int32_t SkillCursorSaved;           // skill slot the list reopens at
extern int32_t WalkSpeed;                  // one of kWalkSpeeds
constexpr std::array<int32_t, 3> kWalkSpeeds = {5, 10, 15};  // fast, medium, slow: the MsdSpd buttons
extern int32_t Busy;                       // 1 while a panel or scene owns the keyboard
extern int16_t ArrowKey;                   // arrow key held down, 0 when none
extern int16_t KeyCode;                    // last other key pressed, 0 when consumed
extern int16_t ButtonOn;                   // the arrow that keeps the walking loop going
extern int16_t ArrowTapped;                // an arrow pressed and let go between two map ticks
extern int32_t WalkRunning;                // 1 while she walks (the walking loop runs with an arrow)
extern std::string CrLf;                   // carriage return + line feed
extern int32_t BossEnemyNo;                // enemy of a battle started by a scene
extern int32_t BossBattle;                 // 1 when a scene started the current battle
extern int32_t SleepBlackout;              // 1 while the heroine sleeps in battle

// Puts every shared global back to its start value (program start, or a fresh test).
void Reset_Game_State();

// The state's names for the scenario runner (game_state_names.cpp).
void Register_Game_State_Names();

#pragma once
// The shared game state: the character records, the progress record, the auto-map and the
// flags that coordinate the timers, panels and scenes.  Plain data, read and written
// directly by every module.  Text is held as UTF-8; lengths and positions count characters.
#include <array>
#include <cstdint>
#include <string>

struct SkillRecord {
    int32_t No = 0;
    std::string Name;
    int32_t EffectNo = 0;
    int32_t WpCost = 0;
    int32_t Amount = 0;
    std::string Description;
    int32_t FieldUse = 0;
};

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
    int32_t Command = 0;        // 0 attack, 1 skill, 2 defend, 3 escape
    int32_t SelSkill = 0;
    int32_t Attacks = 0;
};

// Completes a record made from defaults or read from the enemy file.
void Apply_Creation_Rule(StatusRecord& r);

struct GameProgressRecord {
    int32_t Reserved0 = 0;
    int32_t Steps = 0;
    int32_t Stage = 0;          // story stage; indexes FloorEventDone
    int32_t Reserved3 = 0;
    int32_t Floor = 0;          // the floor's map is bitmap 499 + Floor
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

constexpr int kAutoMapCols = 101, kAutoMapRows = 101, kAutoMapFloors = 11;
constexpr int kAutoMapSize = kAutoMapCols * kAutoMapRows * kAutoMapFloors;  // 112211 bytes

struct AutoMapArray {
    std::array<uint8_t, kAutoMapSize> cells{};  // column fastest, then row, then floor
    uint8_t& operator()(int col, int row, int floor) { return cells[col + 101 * row + 10201 * floor]; }
    static bool In_Range(int col, int row, int floor) {
        return col >= 0 && col < 101 && row >= 0 && row < 101 && floor >= 0 && floor < 11;
    }
};

extern std::array<StatusRecord, 2> Chara;  // Chara[0] the heroine, Chara[1] the current enemy
extern StatusRecord WorkStatus;            // load buffer for defaults, enemies and skills
extern GameProgressRecord GameProgress;    // where the heroine is and what she has done
extern AutoMapArray AutoMap;               // 1 once a cell has been seen

extern std::string CommandLine;            // the game's arguments as given at start
extern std::array<int32_t, 2> FormSize;    // the window's size captured at load
extern int32_t LastTick;                   // tick of the last battle-timer step
extern int32_t MenuState;                  // what the four battle buttons mean now
extern int32_t BattlePhase;                // phase the battle timer runs
extern int32_t SkillCursor;                // skill slot under the cursor
extern int32_t SkillCursorSaved;           // skill slot the list reopens at
extern int32_t WalkSpeed;                  // 5 fast, 10 medium, 15 slow
extern int32_t Busy;                       // 1 while a panel or scene owns the keyboard
extern int16_t ArrowKey;                   // arrow key held down, 0 when none
extern int16_t KeyCode;                    // last other key pressed, 0 when consumed
extern int16_t ButtonOn;                   // the arrow that keeps the walking loop going
extern std::string CrLf;                   // carriage return + line feed
extern int32_t BossEnemyNo;                // enemy of a battle started by a scene
extern int32_t BossBattle;                 // 1 when a scene started the current battle
extern int32_t SleepBlackout;              // 1 while the heroine sleeps in battle

// Puts every shared global back to its start value (program start, or a fresh test).
void Reset_Game_State();

// The state's names for the scenario runner (game_state_names.cpp).
void Register_Game_State_Names();

// The shared state under the names the scenario runner uses: "Chara(0).HP",
// "WorkStatus.Waza.Name", "GameProgress.FloorEventDone(3)", "AutoMap(7,3,1)", "BattlePhase".
#include <stdexcept>

#include "core/game_state.h"
#include "core/registry.h"

namespace {

#define SKILL_INT_FIELDS(X) X(No) X(EffectNo) X(WpCost) X(Amount) X(FieldUse)
#define SKILL_TEXT_FIELDS(X) X(Name) X(Description)
#define STATUS_INT_FIELDS(X)                                                                      \
    X(No) X(Level) X(HP) X(MaxHP) X(WP) X(MaxWP) X(Ofe) X(OfeBonus) X(Def) X(DefBonus) X(Exp)     \
    X(NextExp) X(NextExpBase) X(Money) X(Burn) X(Freeze) X(Sleep) X(Spare18) X(Spare19)           \
    X(LastAmount) X(ColorPic) X(Pic) X(GaugeBase) X(GaugeMod) X(GaugeTurns) X(Command) X(SelSkill) \
    X(Attacks)
#define STATUS_TEXT_FIELDS(X) X(Name) X(SkillList) X(ImmuneList)
#define PROGRESS_INT_FIELDS(X)                                                                    \
    X(Reserved0) X(Steps) X(Stage) X(Reserved3) X(Floor) X(PosX) X(PosY) X(ViewX) X(ViewY)        \
    X(TileSize) X(ViewSpan) X(EncounterLeft) X(RegenSteps) X(RegenEvery) X(InputLock) X(LastArrow) \
    X(HPFuzzy) X(FloorEventNo) X(SceneActive) X(BgmOn) X(SeOn)

StatusRecord& chara(const Indexes& ix) {
    if (ix.empty() || ix[0] < 0 || ix[0] > 1) throw std::out_of_range("Chara index must be 0 or 1");
    return Chara[size_t(ix[0])];
}

template <class Pick, class Field>
StateEntry int_field(Pick pick, Field field) {
    return {[=](const Indexes& ix) { return StateValue(int64_t(field(pick(ix)))); },
            [=](const Indexes& ix, const StateValue& v) { field(pick(ix)) = int32_t(std::get<int64_t>(v)); }};
}

template <class Pick, class Field>
StateEntry text_field(Pick pick, Field field) {
    return {[=](const Indexes& ix) { return StateValue(field(pick(ix))); },
            [=](const Indexes& ix, const StateValue& v) {
                if (auto* s = std::get_if<std::string>(&v)) field(pick(ix)) = *s;
                else field(pick(ix)) = std::to_string(std::get<int64_t>(v));
            }};
}

template <class Pick>
void register_status(const std::string& prefix, Pick pick) {
#define INT_FIELD(f) Register_State(prefix + "." #f, int_field(pick, [](StatusRecord& r) -> int32_t& { return r.f; }));
#define TEXT_FIELD(f) Register_State(prefix + "." #f, text_field(pick, [](StatusRecord& r) -> std::string& { return r.f; }));
#define WAZA_INT(f) Register_State(prefix + ".Waza." #f, int_field(pick, [](StatusRecord& r) -> int32_t& { return r.Waza.f; }));
#define WAZA_TEXT(f) Register_State(prefix + ".Waza." #f, text_field(pick, [](StatusRecord& r) -> std::string& { return r.Waza.f; }));
    STATUS_INT_FIELDS(INT_FIELD)
    STATUS_TEXT_FIELDS(TEXT_FIELD)
    SKILL_INT_FIELDS(WAZA_INT)
    SKILL_TEXT_FIELDS(WAZA_TEXT)
#undef INT_FIELD
#undef TEXT_FIELD
#undef WAZA_INT
#undef WAZA_TEXT
}

void register_game_state() {
    register_status("Chara(#)", chara);
    register_status("WorkStatus", [](const Indexes&) -> StatusRecord& { return WorkStatus; });
#define PROGRESS_INT(f) Register_Int("GameProgress." #f, &GameProgress.f);
    PROGRESS_INT_FIELDS(PROGRESS_INT)
#undef PROGRESS_INT
    Register_Text("GameProgress.FloorEnemies", &GameProgress.FloorEnemies);
    Register_State("GameProgress.FloorEventDone(#)", Array_Entry(&GameProgress.FloorEventDone, "FloorEventDone"));
    Register_State("GameProgress.DefeatedFlags(#)", Array_Entry(&GameProgress.DefeatedFlags, "DefeatedFlags"));
    auto map_cell = [](const Indexes& ix) -> uint8_t& {
        if (ix.size() != 3 || !AutoMapArray::In_Range(ix[0], ix[1], ix[2]))
            throw std::out_of_range("AutoMap index out of range");
        return AutoMap(ix[0], ix[1], ix[2]);
    };
    Register_State("AutoMap(#,#,#)", {[=](const Indexes& ix) { return StateValue(int64_t(map_cell(ix))); },
                                      [=](const Indexes& ix, const StateValue& v) {
                                          map_cell(ix) = uint8_t(std::get<int64_t>(v));
                                      }});
    Register_Text("CommandLine", &CommandLine);
    Register_State("FormSize(#)", Array_Entry(&FormSize, "FormSize"));
    Register_Int("LastTick", &LastTick);
    Register_Int("MenuState", &MenuState);
    Register_Int("BattlePhase", &BattlePhase);
    Register_Int("SkillCursor", &SkillCursor);
    Register_Int("SkillCursorSaved", &SkillCursorSaved);
    Register_Int("WalkSpeed", &WalkSpeed);
    Register_Int("Busy", &Busy);
    Register_Int("ArrowKey", &ArrowKey);
    Register_Int("KeyCode", &KeyCode);
    Register_Int("ButtonOn", &ButtonOn);
    Register_Text("CrLf", &CrLf);
    Register_Int("BossEnemyNo", &BossEnemyNo);
    Register_Int("BossBattle", &BossBattle);
    Register_Int("SleepBlackout", &SleepBlackout);
    // Fields of the progress record, also without the record's name, as the game's texts use them.
    Register_Int("InputLock", &GameProgress.InputLock);
    Register_Int("EncounterLeft", &GameProgress.EncounterLeft);
    Register_Int("LastArrow", &GameProgress.LastArrow);
}

}  // namespace

void Register_Game_State_Names() { register_game_state(); }

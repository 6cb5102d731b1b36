// Every bound here follows from how play changes the field: where a new game starts it, what
// may add to it or take from it, and what keeps it in line (the caps of the growth rule and
// the shop, the repair at the end of every battle, the map's regeneration, which only runs
// with HP and WP cut back to their maxima).  The map saves only while it takes keys: between
// battles, with no scene or panel under way.
//
// Left unchecked, because nothing the game does reads them before writing them: the texts
// (the name, the skill and immune lists, the floor's enemy list, read afresh from the floor
// table), the heroine's stored skill record, LastAmount, ColorPic and Pic, the spare and
// reserved cells, and which enemies the defeat flags mark.
#include "persist/save_check.h"

#include <algorithm>

#include "core/floor_cells.h"
#include "core/growth.h"
#include "core/texts.h"
#include "core/auto_map.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "persist/save_image.h"
#include "platform/forms/forms.h"
#include "platform/resources.h"

namespace {

constexpr int64_t kPurseCap = 999999999;         // Exp and Money never pass it
constexpr int32_t kRegenEvery = 7;               // a new game's steps per regeneration tick
constexpr int32_t kGaugeBase = 5;                // the creation rule's gauge speed, hers for good
constexpr int32_t kHeroAttacks = 1;              // her attacks a turn, from a new game on
constexpr int32_t kLastSkillSlot = 21;           // the battle's skill list has slots 0..21
constexpr int kStages = 20;                      // FloorEventDone(1..20): one flag per stage
constexpr int32_t kLastRecord = 999;             // scenario records are numbered with three digits
constexpr int kMostFloors = kAutoMapFloors - 1;  // the auto-map keeps floors 1..10

// A new game's heroine, and the least one level-up adds to each stat (the growth rule adds
// 16..24 HP, 7..12 WP, 4..7 attack and 3..6 defence a level, up to the cap).
struct Stat {
    const char* field;
    int32_t StatusRecord::*value;
    int32_t start;
    int32_t least_gain;
};
constexpr Stat kGrowingStats[] = {
    {"Chara(0).MaxHP", &StatusRecord::MaxHP, 50, 16},
    {"Chara(0).MaxWP", &StatusRecord::MaxWP, 15, 7},
    {"Chara(0).Ofe", &StatusRecord::Ofe, 9, 4},
    {"Chara(0).Def", &StatusRecord::Def, 4, 3},
};

// The map view never changes from a new game's: 7 x 7 cells of 40 pixels from (-10, -10).
constexpr int32_t kTileSize = 40, kViewSpan = 6, kViewLeft = -10, kViewTop = -10;

constexpr int16_t kBeaten = -1;  // DefeatedFlags

// The experience ladder: what each level asks for, and all of it up to that level.  A
// heroine below the last level has collected exactly the sum of the levels she passed, less
// what the current one still asks for (no battle and no purchase gives experience any other
// way, and the caps only bite far above the ladder's top).
struct Ladder {
    std::array<int64_t, kTopLevel + 1> base{}, sum{};
    Ladder() {
        base[1] = sum[1] = kFirstExpBase;
        for (int level = 2; level <= kTopLevel; ++level) {
            base[size_t(level)] = Next_Exp_Base(int32_t(base[size_t(level) - 1]));
            sum[size_t(level)] = sum[size_t(level) - 1] + base[size_t(level)];
        }
    }
};
const Ladder& ladder() {
    static const Ladder l;
    return l;
}

// Collects the first broken rule.
class Checker {
public:
    bool ok() const { return !fault_; }
    SaveFault fault() const { return fault_; }

    // True when the value lies in lo..hi; otherwise the field is the fault.
    bool range(const std::string& field, int64_t value, int64_t lo, int64_t hi) {
        if (!ok() || (value >= lo && value <= hi)) return ok();
        return fail(field, value, "outside " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    bool equal(const std::string& field, int64_t value, int64_t wanted) {
        if (!ok() || value == wanted) return ok();
        return fail(field, value, "not " + std::to_string(wanted));
    }
    bool one_of(const std::string& field, int64_t value, std::initializer_list<int64_t> allowed) {
        if (!ok() || std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return ok();
        std::string list;
        for (int64_t v : allowed) list += (list.empty() ? "" : ", ") + std::to_string(v);
        return fail(field, value, "not one of " + list);
    }
    // A rule between fields: `why` says what should hold.
    bool holds(const std::string& field, int64_t value, bool rule, const std::string& why) {
        if (!ok() || rule) return ok();
        return fail(field, value, why);
    }

private:
    bool fail(const std::string& field, int64_t value, const std::string& why) {
        fault_ = {field, field + " is " + std::to_string(value) + ": " + why};
        return false;
    }
    SaveFault fault_;
};

// The least a stat can be at a level: its start plus the least gain of every level-up.
int64_t least_at(const Stat& stat, int32_t level) {
    return std::min<int64_t>(kStatCap, stat.start + int64_t(stat.least_gain) * (level - 1));
}

void check_experience(Checker& c, const StatusRecord& h) {
    const Ladder& l = ladder();
    const size_t level = size_t(h.Level);
    if (h.Level < kTopLevel) {
        // A level-up goes on while the experience carried over reaches another level, so
        // the level reached still asks for 1..all of its base.
        c.equal("Chara(0).NextExpBase", h.NextExpBase, l.base[level]);
        c.range("Chara(0).NextExp", h.NextExp, 1, l.base[level]);
        c.holds("Chara(0).Exp", h.Exp, h.Exp == l.sum[level] - h.NextExp,
                "not the " + std::to_string(l.sum[level]) + " that level " + std::to_string(h.Level) + " and NextExp " +
                    std::to_string(h.NextExp) + " make");
    } else {
        // The last level asks for nothing more; what it takes to get there was collected.
        c.equal("Chara(0).NextExpBase", h.NextExpBase, l.base[kTopLevel]);
        c.equal("Chara(0).NextExp", h.NextExp, 0);
        c.range("Chara(0).Exp", h.Exp, l.sum[kTopLevel - 1], kPurseCap);
    }
}

void check_hero(Checker& c, const StatusRecord& h) {
    c.equal("Chara(0).No", h.No, 0);
    if (!c.range("Chara(0).Level", h.Level, 1, kTopLevel)) return;
    for (const Stat& stat : kGrowingStats) c.range(stat.field, h.*stat.value, least_at(stat, h.Level), kStatCap);
    // The map cuts HP and WP back to their maxima, and every battle ends with HP 1 at least.
    c.range("Chara(0).HP", h.HP, 1, h.MaxHP);
    c.range("Chara(0).WP", h.WP, 0, h.MaxWP);
    check_experience(c, h);
    c.range("Chara(0).Money", h.Money, 0, kPurseCap);
    // What a battle leaves is undone when it ends: bonuses, gauge effects and ailments.
    c.equal("Chara(0).OfeBonus", h.OfeBonus, 0);
    c.equal("Chara(0).DefBonus", h.DefBonus, 0);
    c.equal("Chara(0).Burn", h.Burn, 0);
    c.equal("Chara(0).Freeze", h.Freeze, 0);
    c.equal("Chara(0).Sleep", h.Sleep, 0);
    c.equal("Chara(0).GaugeMod", h.GaugeMod, 0);
    c.equal("Chara(0).GaugeTurns", h.GaugeTurns, 0);
    // Set once by a new game, and never changed for her.
    c.equal("Chara(0).GaugeBase", h.GaugeBase, kGaugeBase);
    c.equal("Chara(0).Attacks", h.Attacks, kHeroAttacks);
    // What she chose in her last battle.
    c.range("Chara(0).Command", h.Command, kCommandAttack, kCommandEscape);
    c.range("Chara(0).SelSkill", h.SelSkill, 0, kLastSkillSlot);
}

int cell_kind(const FloorFacts& floors, int32_t floor, int32_t x, int32_t y) {
    return floors.kinds[size_t(floor) - 1][size_t(x) + size_t(FloorFacts::kCells) * size_t(y)];
}

void check_place(Checker& c, const GameProgressRecord& g, const FloorFacts& floors) {
    const int floor_count = int(floors.kinds.size());
    if (!c.range("GameProgress.Floor", g.Floor, 1, floor_count)) return;
    if (!c.range("GameProgress.Stage", g.Stage, 1, kStages)) return;
    if (floors.stairs_lead_to_stairs) c.equal("GameProgress.Stage", g.Stage, g.Floor);
    c.range("GameProgress.PosX", g.PosX, 0, FloorFacts::kCells - 1);
    c.range("GameProgress.PosY", g.PosY, 0, FloorFacts::kCells - 1);
    // She steps only onto cells that are not wall, arrives on stairs, and a warp's slide
    // stops on the first cell that is not wall.
    if (c.ok() && floors.stairs_lead_to_stairs)
        c.holds("GameProgress.PosX, GameProgress.PosY", g.PosX, cell_kind(floors, g.Floor, g.PosX, g.PosY) != kWall,
                "with PosY " + std::to_string(g.PosY) + ", a wall of floor " + std::to_string(g.Floor));
    c.equal("GameProgress.TileSize", g.TileSize, kTileSize);
    c.equal("GameProgress.ViewSpan", g.ViewSpan, kViewSpan);
    c.equal("GameProgress.ViewX", g.ViewX, kViewLeft);
    c.equal("GameProgress.ViewY", g.ViewY, kViewTop);
    // The arrow pressed last; a new game faces none until the first arrow.
    namespace keys = platform::keys;
    c.one_of("GameProgress.LastArrow", g.LastArrow, {0, keys::Left, keys::Up, keys::Right, keys::Down});
}

// A stage's flag is set by its guardian scene, which then climbs to the next stage; and she
// reaches a stage only by climbing from the one below.  So the flags set are those of
// stages 1..k, and she stands at most one stage above them.
void check_stages(Checker& c, const GameProgressRecord& g, const FloorFacts& floors) {
    int done = 0;
    for (int stage = 0; stage <= kStages; ++stage) {
        const std::string field = "GameProgress.FloorEventDone(" + std::to_string(stage) + ")";
        int32_t flag = g.FloorEventDone[size_t(stage)];
        if (!c.range(field, flag, 0, stage == 0 ? 0 : 1)) return;
        if (!c.holds(field, flag, flag == 0 || done == stage - 1, "set above an unfinished stage")) return;
        if (flag == 1) done = stage;
    }
    c.holds("GameProgress.Stage", g.Stage, g.Stage <= done + 1,
            "more than one stage above the " + std::to_string(done) + " finished");
    if (floors.stairs_lead_to_stairs)
        c.holds("GameProgress.FloorEventDone(" + std::to_string(done) + ")", 1, done < int(floors.kinds.size()),
                "the last floor's guardian would have climbed to a floor without a map");
}

void check_progress(Checker& c, const GameProgressRecord& g, const FloorFacts& floors) {
    check_place(c, g, floors);
    check_stages(c, g, floors);
    c.range("GameProgress.Steps", g.Steps, 0, kPurseCap);  // a billion steps take years of walking
    // The map takes keys only while a battle is not due; a battle sets 25..115 steps, the
    // shop adds 300 a purchase (to reach the cap she would spend more than a full purse).
    c.range("GameProgress.EncounterLeft", g.EncounterLeft, 1, kPurseCap);
    // A level-up that runs over several levels lowers the regeneration's 7 steps by 7 once.
    c.one_of("GameProgress.RegenEvery", g.RegenEvery, {kRegenEvery, 0});
    // Regeneration resets the count once it reaches RegenEvery, except on the step that
    // starts a battle.
    c.range("GameProgress.RegenSteps", g.RegenSteps, 0, kRegenEvery);
    // A lock kept from a save would refuse the map's keys for good.
    c.equal("GameProgress.InputLock", g.InputLock, 0);
    c.range("GameProgress.FloorEventNo", g.FloorEventNo, 0, kLastRecord);
    c.range("GameProgress.HPFuzzy", g.HPFuzzy, 0, 1);
    // A scene keeps the map's timer off until it is over, and its end clears the flag.
    c.equal("GameProgress.SceneActive", g.SceneActive, 0);
    c.range("GameProgress.BgmOn", g.BgmOn, 0, 1);
    c.range("GameProgress.SeOn", g.SeOn, 0, 1);
    auto flag =
        std::find_if(g.DefeatedFlags.begin(), g.DefeatedFlags.end(), [](int16_t f) { return f != 0 && f != kBeaten; });
    if (flag != g.DefeatedFlags.end())
        c.one_of("GameProgress.DefeatedFlags(" + std::to_string(flag - g.DefeatedFlags.begin()) + ")", *flag,
                 {0, kBeaten});
}

void check_map(Checker& c, const AutoMapArray& map) {
    auto seen = std::find_if(map.cells.begin(), map.cells.end(), [](uint8_t cell) { return cell > 1; });
    if (seen == map.cells.end()) return;
    const size_t at = size_t(seen - map.cells.begin());
    const size_t x = at % AutoMapArray::kRowStride, y = at / AutoMapArray::kRowStride % kAutoMapRows,
                 floor = at / AutoMapArray::kFloorStride;
    c.range("AutoMap(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(floor) + ")", *seen, 0, 1);
}

SaveFault check_parts(const StatusRecord& hero, const GameProgressRecord& progress, const AutoMapArray& map,
                      int32_t walk_speed, const FloorFacts& floors) {
    Checker c;
    check_hero(c, hero);
    check_progress(c, progress, floors);
    check_map(c, map);
    static_assert(kWalkSpeeds.size() == 3, "the check lists every walking speed");
    c.one_of("WalkSpeed", walk_speed, {kWalkSpeeds[0], kWalkSpeeds[1], kWalkSpeeds[2]});
    return c.fault();
}

}  // namespace

FloorFacts Floor_Facts_Of(const std::vector<platform::Surface>& pictures) {
    FloorFacts facts;
    for (const platform::Surface& picture : pictures) {
        auto& kinds = facts.kinds.emplace_back();
        bool up = false, down = false;
        for (int y = 0; y < FloorFacts::kCells; ++y)
            for (int x = 0; x < FloorFacts::kCells; ++x) {
                int kind = Kind_Of_Colour(picture.pixel(x, y));
                kinds[size_t(x) + size_t(FloorFacts::kCells) * size_t(y)] = uint8_t(kind);
                up = up || kind == kStairsUp;
                down = down || kind == kStairsDown;
                if (kind == kStairsUp2 || kind == kStairsDown2) facts.stairs_lead_to_stairs = false;
            }
        if (!up || !down) facts.stairs_lead_to_stairs = false;
    }
    return facts;
}

const FloorFacts& Game_Floor_Facts() {
    static const FloorFacts facts = [] {
        std::vector<platform::Surface> pictures;
        platform::Surface picture;
        while (int(pictures.size()) < kMostFloors &&
               platform::Resource_Bitmap(kFloorMapBase + int(pictures.size()) + 1, picture))
            pictures.push_back(picture);
        return Floor_Facts_Of(pictures);
    }();
    return facts;
}

SaveFault Check_Save(const SaveImage& image, const FloorFacts& floors) {
    return check_parts(image.hero, image.progress, *image.map, image.walk_speed, floors);
}

std::string Refusal_Text(const SaveFault& fault) {
    return Tr("読み込みエラーです！") + "\r\n" +
           Fmt(Tr("セーブデータの「{field}」がありえない値です。"), {{"field", fault.field}});
}

SaveFault Check_Current_Game() { return check_parts(Chara[0], GameProgress, AutoMap, WalkSpeed, Game_Floor_Facts()); }

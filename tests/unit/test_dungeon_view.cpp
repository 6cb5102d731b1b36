// The map view: cells and their tiles, the cut at the status column, the heroine's facing
// and frames, the scroll by walking speed, the field status text and the auto-map panel.
#include <set>

#include "platform/clock.h"
#include "platform/forms/caption.h"
#include "platform/forms/forms.h"
#include "platform/language.h"
#include "platform/settings/settings_state.h"
#include "platform/text.h"
#include "core/game_keys.h"
#include "test_dungeon_support.h"
#include "core/auto_map.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"

using test_support::MapTest;
using test_support::Use_Floor;

namespace {

// MapView's set-up fills the window with this colour, so a pixel that still reads 0x123456 after a
// draw counts as not drawn on.
constexpr platform::Colour kMarker = 0x123456;  // what the window held before a draw
constexpr platform::Colour kGrey = 0xC8C8C8;

platform::Colour window_at(int x, int y) { return Form1->Image.get(x, y); }
// The tiles stand side by side in one strip, 40 pixels apart: tile 8 starts at x 320, so
// tile_at(8, 5, 7) reads strip pixel (325, 7).
platform::Colour tile_at(int tile, int x, int y) { return CG[20]->Image.get(40 * tile + x, y); }

// Every pixel of the box left as it was.
bool untouched(int x, int y, int w, int h) {
    // The box is half open: untouched(232, 30, 38, 40) looks at x 232 to 269 and y 30 to 69, the
    // part of view column 6 beyond the cut. The first changed pixel ends the search.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (window_at(i, j) != kMarker) return false;
    return true;
}

}  // namespace

struct MapView : MapTest {
    // The base set-up has to come first, since it makes the fresh window that is then painted with
    // the marker colour.
    void SetUp() override {
        MapTest::SetUp();
        Form1->Image.clear(kMarker);
    }
};

TEST_F(MapView, TheRightmostColumnStopsAtTheStatusColumnExceptStairsAndWarps) {
    // View column 6 starts at x 230: only two pixels lie left of x 232.
    Draw_Cell(-10, -10, 6, 1, 40, 0xFFFFFF);
    EXPECT_EQ(window_at(230, 40), kGrey);
    EXPECT_EQ(window_at(231, 40), kGrey);
    EXPECT_TRUE(untouched(232, 30, 38, 40)) << "floor is cut at x 232";
    // Row 2 starts at y -10 + 2 x 40 = 70, so window pixel (231, 75) is pixel (1, 5) of the cell
    // and is compared with the same pixel of tile 8.
    Draw_Cell(-10, -10, 6, 2, 40, 0x000000);
    EXPECT_EQ(window_at(231, 75), tile_at(8, 1, 5)) << "wall: the brick tile, opaque";
    EXPECT_TRUE(untouched(232, 70, 38, 40)) << "wall is cut at x 232";
    // Stairs up, stairs down and warp share one cell of the window. It is repainted before each
    // draw, because pixels left by the previous tile would satisfy the check even if the new one
    // were cut.
    for (int64_t marked : {int64_t(0xFF0000), int64_t(0x0000FF), int64_t(0x00FF00)}) {
        Form1->Image.clear(kMarker);
        Draw_Cell(-10, -10, 6, 3, 40, marked);
        EXPECT_FALSE(untouched(232, 110, 38, 40)) << std::hex << marked << ": the tile is drawn whole";
    }
    // Column 7 starts at x -10 + 7 x 40 = 270, so a cell cut at x 232 has nothing left to show.
    // The box reaches to x 352, past the cell's right edge at 309.
    Form1->Image.clear(kMarker);
    Draw_Cell(-10, -10, 7, 3, 40, 0xFFFFFF);  // wholly right of the cut (scroll frames draw it)
    EXPECT_TRUE(untouched(232, 110, 121, 40));
}

TEST_F(MapView, ColoursWithoutARoleAndCellsOutsideTheFloorAreBrick) {
    // -1 stands for a cell outside the floor; the other two are colours inside it that have no
    // role. With the view at (0, 0), cell (1, 1) starts at (40, 40), so (45, 47) is tile pixel (5,
    // 7).
    for (int64_t colour : {int64_t(-1), int64_t(0x808080), int64_t(0x010000)}) {
        Draw_Cell(0, 0, 1, 1, 40, colour);
        EXPECT_EQ(window_at(45, 47), tile_at(8, 5, 7)) << std::hex << colour;
    }
}

TEST_F(MapView, TheHeroineFacesHerLastArrowAndAlternatesFrames) {
    struct Case { int arrow, tile; };
    // The arrows are key codes: 40 down, 38 up, 37 left, 39 right, and 0 when none has been
    // pressed, which looks like down. Each direction owns two neighbouring tiles, so 39 gives
    // tiles 6 and 7.
    const Case cases[] = {{0, 0}, {40, 0}, {38, 2}, {37, 4}, {39, 6}};
    // Seven rows of floor around position (3, 3) keep walls out of the view, so the ground under
    // her is plain grey.
    Use_Floor({"........", "........", "........", "........", "........", "........", "........"});
    GameProgress.PosX = GameProgress.PosY = 3;
    for (const Case& c : cases) {
        GameProgress.LastArrow = c.arrow;
        std::set<int> tiles;
        // Two draws are needed to see both frames. The set accepts them in either order, as the
        // frame a direction starts with depends on the draws before it.
        for (int draw = 0; draw < 2; ++draw) {
            Draw_View();
            // Asked after the draw, this gives the tile that was just drawn; the pixel comparison
            // below relies on that.
            int tile = Hero_Tile();
            tiles.insert(tile);
            // The heroine's cell: the grey floor with her tile laid over it by its mask.
            platform::Surface expected(40, 40, kGrey);
            Masked_Blit_Rect(expected, 0, 0, 40, 40, 20, 40 * tile, 0);
            bool same = true;
            // Her cell is view cell (3, 3), which starts at -10 + 3 x 40 = 110 both ways. Testing
            // `same` in both loops ends them at the first difference, so a mismatch is reported
            // once per draw.
            for (int y = 0; y < 40 && same; ++y)
                for (int x = 0; x < 40 && same; ++x) same = window_at(110 + x, 110 + y) == expected.get(x, y);
            EXPECT_TRUE(same) << "arrow " << c.arrow << " draw " << draw;
        }
        EXPECT_EQ(tiles, (std::set<int>{c.tile, c.tile + 1})) << "arrow " << c.arrow;
    }
}

TEST_F(MapView, TheViewShowsTheSevenBySevenCellsAroundHer) {
    Use_Floor({"#######", "#.....#", "#..U..#", "#.....#", "#######"});
    GameProgress.PosX = 2;
    GameProgress.PosY = 2;  // view cell (3, 3); cell (i, j) shows floor cell (i - 1, j - 1)
    Draw_View();
    // View cell (0, 0) shows floor cell (-1, -1), which lies outside the picture and is drawn with
    // the wall's tile 8.
    EXPECT_EQ(window_at(-10 + 40 * 0 + 20, -10 + 40 * 0 + 20), tile_at(8, 20, 20)) << "outside the floor: brick";
    EXPECT_EQ(window_at(-10 + 40 * 2 + 1, -10 + 40 * 2 + 1), kGrey) << "floor cell (1, 1)";
    EXPECT_EQ(window_at(-10 + 40 * 1 + 3, -10 + 40 * 3 + 3), tile_at(8, 3, 3)) << "wall cell (0, 2)";
    EXPECT_EQ(window_at(-10 + 40 * 6 - 20, -10 + 40 * 6 + 20), tile_at(8, 20, 20)) << "wall cell (5, 5)";
}

TEST_F(MapView, AStepScrollsInFramesSetByTheWalkingSpeed) {
    Use_Floor({"........"});
    struct Case { int speed, frames; std::set<int> view_x; };
    // The 40 pixels of a step are split into frames + 1 parts, starting from x 30. Four frames
    // move 8 pixels each: 22, 14, 6, -2, then rest at -10. Two frames move 13.33 each, rounded to
    // 17 and 3.
    const Case cases[] = {{5, 2, {17, 3}}, {10, 4, {22, 14, 6, -2}}, {15, 6, {24, 19, 13, 7, 1, -4}}};
    for (const Case& c : cases) {
        WalkSpeed = c.speed;
        std::set<int> seen;
        int lock = -1;
        platform::Timer watch("Watch");
        // The watch timer fires from inside the waits of Scroll_View, which is how the test sees
        // the positions between the start and the end. `lock` keeps the last sample.
        watch.handler = [&] {
            seen.insert(GameProgress.ViewX);
            lock = GameProgress.InputLock;
        };
        watch.Set_Interval(1);
        watch.Set_Enabled(true);
        uint32_t start = platform::Tick();
        Scroll_View(1, 0);
        watch.Set_Enabled(false);
        // A 40 ms wait takes 41 ticks, so the three speeds last 82, 164 and 246 ticks.
        EXPECT_EQ(platform::Tick() - start, uint32_t(41 * c.frames)) << "speed " << c.speed;
        EXPECT_EQ(seen, c.view_x) << "speed " << c.speed << ": the map slides into place";
        EXPECT_EQ(lock, c.frames) << "the map refuses input while it scrolls";
        // The resting position is in none of the expected sets: it has to be set after the last
        // wait, together with the release of the input.
        EXPECT_EQ(GameProgress.ViewX, -10);
        EXPECT_EQ(GameProgress.InputLock, 0);
    }
}

TEST_F(MapView, TheFieldStatusHasItsNineteenLines) {
    StatusRecord& h = Chara[0];
    // Values shorter than their fields show the padding: three characters for level, HP and WP,
    // nine for money and experience. 48 becomes " 48" and 1234 gets five blanks in front. The two
    // empty lines count towards the nineteen.
    h.Level = 1, h.HP = 48, h.MaxHP = 50, h.WP = 3, h.MaxWP = 15, h.Ofe = 9, h.Def = 4;
    h.Exp = 0, h.NextExp = 10, h.Money = 1234;
    GameProgress.Steps = 77;
    Draw_Field_Status();
    EXPECT_EQ(Fie_Status->Caption,
              "LV:  1 \r\nジャンヌ\r\nHP: 48/ 50\r\nWP:  3/ 15\r\nOFE   9\r\nDEF   4\r\n"
              "EXP         0\r\nつぎ       10\r\n\r\nお金     1234en\r\n歩数       77\r\n\r\n"
              "＊＊操作方法＊＊\r\n↓のキーを押す\r\nS:SAVE L:LOAD\r\nM:AUTO MAPPING\r\n"
              "Q:ステータス\r\nO:オプション\r\nI:アイテム屋");
}

TEST_F(MapView, TheKeyHelpNamesTheBoundKeysShortenedToFitTheColumn) {
    using platform::Action;
    struct Case {
        const char* what;
        std::vector<std::pair<Action, const char*>> keys;  // bound besides the defaults
        const char* help;                                  // the five lines below "↓のキーを押す"
    };
    // Keys sharing the SAVE and LOAD line have less room, three characters with the dot, so "Left
    // Ctrl" ends as "LC.". A key alone on its line keeps more: "Right Shift" fits as "RShift",
    // while "Backspace" is cut to "Backsp.".
    const Case cases[] = {
        {"nothing rebound", {}, "S:SAVE L:LOAD\r\nM:AUTO MAPPING\r\nQ:ステータス\r\nO:オプション\r\nI:アイテム屋"},
        {"short names as they are",
         {{actions::Status, "F"}, {actions::Save, "F5"}, {actions::Load, "F9"}},
         "F5:SAVE F9:LOAD\r\nM:AUTO MAPPING\r\nF:ステータス\r\nO:オプション\r\nI:アイテム屋"},
        {"SDL's long words shortened, then the names cut",
         {{actions::Status, "Right Shift"},
          {actions::Automap, "Keypad 8"},
          {actions::Shop, "Backspace"},
          {actions::Save, "Left Ctrl"},
          {actions::Load, "Keypad Enter"}},
         "LC.:SAVE KP.:LOAD\r\nKP8:AUTO MAPPING\r\nRShift:ステータス\r\nO:オプション\r\nBacksp.:アイテム屋"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the defaults again keeps the keys of one case out of the next. The names
        // must be ones Key_Named knows, because its result is dereferenced unchecked.
        platform::HostSettings s = platform::Default_Settings();
        for (const auto& [action, name] : c.keys) s.key(action) = *platform::Key_Named(name);
        platform::Use_Settings(s, s, "", "");
        Draw_Field_Status();
        const std::string& text = Fie_Status->Caption;
        // Comparing just the end of the caption makes the test independent of the heroine's values
        // in the lines above.
        EXPECT_TRUE(text.ends_with(std::string("↓のキーを押す\r\n") + c.help)) << text;
        // Every line fits the column: none wraps onto a twentieth line below the window.
        platform::Caption_Layout l = platform::Layout_Caption(*Fie_Status);
        EXPECT_EQ(l.lines.size(), 19u) << text;
        // The width is measured in the font the layout picked, the same one that decides whether a
        // line wraps.
        for (const std::string& line : l.lines)
            EXPECT_LE(platform::Text_Width(line, l.font), Fie_Status->Width) << line;
    }
    // Another language's lines keep the bound key in front of their own words.
    std::string error;
    ASSERT_TRUE(platform::Set_Language("en", error)) << error;
    platform::HostSettings s = platform::Default_Settings();
    s.key(actions::Status) = *platform::Key_Named("F");
    s.key(actions::Shop) = *platform::Key_Named("Backspace");
    platform::Use_Settings(s, s, "", "");
    Draw_Field_Status();
    const std::string& text = Fie_Status->Caption;
    // The search text stops in the middle of the shop key's name, which leaves open how that line
    // goes on in English.
    EXPECT_NE(text.find("\r\nS:SAVE L:LOAD\r\nM:AUTO MAPPING\r\nF:STATUS\r\nO:OPTIONS\r\nBacksp"), std::string::npos)
        << text;
    // Translated words differ in width from the Japanese ones, so the nineteen lines and the
    // column width are checked again.
    platform::Caption_Layout l = platform::Layout_Caption(*Fie_Status);
    EXPECT_EQ(l.lines.size(), 19u) << text;
    for (const std::string& line : l.lines) EXPECT_LE(platform::Text_Width(line, l.font), Fie_Status->Width) << line;
}

TEST_F(MapView, KeysBoundOnTheSettingsScreenAreNamedAtTheNextMapTick) {
    Draw_Field_Status();
    // A refresh with no key changed leaves the help as it was drawn.
    Refresh_Field_Help();
    EXPECT_NE(Fie_Status->Caption.find("Q:ステータス"), std::string::npos);
    // The copy is taken from the settings in use, not the defaults, so the status key is the
    // single difference passed on.
    platform::HostSettings s = platform::Settings();
    s.key(actions::Status) = *platform::Key_Named("F");
    platform::Change_Settings(s);
    // Changing the settings does not touch the caption; the old key stays on show until
    // Refresh_Field_Help compares and redraws.
    EXPECT_NE(Fie_Status->Caption.find("Q:ステータス"), std::string::npos) << "drawn when the map looks again";
    Refresh_Field_Help();
    EXPECT_NE(Fie_Status->Caption.find("\r\nF:ステータス\r\n"), std::string::npos) << Fie_Status->Caption;
}

TEST_F(MapView, FieldsShowOnlyTheLeadingDigitsOfLongValues) {
    // Too long a value loses its last digits, not its first: level 1000 shows as 100 and HP 4567
    // as 456. NextExp has exactly nine digits and just fits.
    Chara[0].Level = 1000;
    Chara[0].HP = 4567;
    Chara[0].Money = 1234567890;
    Chara[0].Exp = 2147483647;
    Chara[0].NextExp = 999999999;
    Draw_Field_Status();
    const std::string& text = Fie_Status->Caption;
    EXPECT_EQ(text.substr(0, 7), "LV:100 ");
    EXPECT_NE(text.find("HP:456/ 50"), std::string::npos);
    // The nine-character fields keep nine digits of a ten-digit value.
    EXPECT_NE(text.find("お金123456789en"), std::string::npos) << text;
    EXPECT_NE(text.find("EXP 214748364\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("つぎ999999999\r\n"), std::string::npos) << text;
}

struct AutoMapping : MapTest {
    int marked_on(int floor) {
        int n = 0;
        // Both loops include 100, because the auto-map's cells run from 0 to 100. Seen cells hold
        // 1, so the sum is their count.
        for (int x = 0; x <= 100; ++x)
            for (int y = 0; y <= 100; ++y) n += AutoMap(x, y, floor);
        return n;
    }
};

TEST_F(AutoMapping, MarksTheFiveByFiveCellsAroundHerWithinTheMap) {
    struct Case { int x, y, cells; };
    // Cells up to two away are marked, cut at the edges. At (0, 0) that leaves 0 to 2 both ways, 3
    // x 3 = 9; at (1, 50) it leaves x 0 to 3, 4 x 5 = 20.
    for (const Case& c : {Case{50, 50, 25}, Case{0, 0, 9}, Case{100, 100, 9}, Case{1, 50, 20}}) {
        // Marks stay until the array is replaced, so without this the counts of earlier cases
        // would add up.
        AutoMap = AutoMapArray();
        GameProgress.PosX = c.x;
        GameProgress.PosY = c.y;
        Mark_AutoMap();
        EXPECT_EQ(marked_on(1), c.cells) << c.x << ", " << c.y;
        EXPECT_EQ(marked_on(2), 0) << "only the current floor";
    }
}

TEST_F(AutoMapping, ThePanelShowsSeenCellsInTheirColoursAndTheMarker) {
    Use_Floor({"#####", "#.U.#", "#####"});
    GameProgress.PosX = 1;
    GameProgress.PosY = 1;
    // The cells are set by hand because Mark_AutoMap would also mark (3, 1), two cells from her,
    // and the test needs that one unseen.
    AutoMap(1, 1, 1) = AutoMap(2, 1, 1) = AutoMap(0, 0, 1) = 1;
    Draw_AutoMap();
    const platform::Surface& panel = Status->Image;
    EXPECT_EQ(panel.get(43, 43), 0xFF0000u) << "the marker starts on her own cell";
    // The pixels checked fit cells of 2 x 2 starting at (40, 40): cell (2, 1) covers x 44 to 45
    // and y 42 to 43, and the unseen cell (3, 1) covers x 46 to 47.
    EXPECT_EQ(panel.get(44, 42), 0xFF0000u) << "stairs up: red";
    EXPECT_EQ(panel.get(45, 43), 0xFF0000u);
    EXPECT_EQ(panel.get(41, 41), 0x000000u) << "a seen wall: black";
    EXPECT_EQ(panel.get(47, 43), 0x000080u) << "an unseen cell: the panel's navy";
    EXPECT_EQ(panel.get(42 + 30, 42 + 30), 0xFF0000u) << "the marker's slanted line";
    EXPECT_EQ(panel.get(42 + 89, 42 + 30), 0xFF0000u) << "the marker's level line";
    // The label is checked by the colours found in its box, so the test does not depend on the
    // shapes of the letters.
    std::set<platform::Colour> label;
    for (int y = 42 + 15; y < 42 + 32; ++y)
        for (int x = 42 + 32; x < 42 + 62; ++x) label.insert(panel.get(x, y));
    EXPECT_TRUE(label.count(0xFFFFFF) && label.count(0x000000)) << "\"自分\" in white over its black shadow";
}

TEST_F(AutoMapping, TheKeyMSlidesThePanelInAndTheNextKeyClosesIt) {
    Use_Floor({"#####", "#...#", "#####"});
    GameProgress.PosX = GameProgress.PosY = 1;
    std::vector<int> lefts;
    platform::Timer watch("Watch");
    watch.handler = [&] {
        // A position is noted once, when it differs from the last one noted, however many ticks
        // the panel stays there.
        if (Status->Visible && (lefts.empty() || lefts.back() != Status->Left)) lefts.push_back(Status->Left);
    };
    watch.Set_Interval(1);
    watch.Set_Enabled(true);
    Show_AutoMap();
    // From 188 on, the distance halves at each move, and 47 / 2 is rounded up to 24. The final 0
    // is not met during a wait, so it is checked on its own.
    EXPECT_EQ(lefts, (std::vector<int>{353, 188, 94, 47, 24}));
    EXPECT_EQ(Status->Left, 0);
    EXPECT_TRUE(Status->Visible);
    EXPECT_TRUE(Status->Has_Focus());
    EXPECT_EQ(Busy, 0);
    EXPECT_EQ(GameProgress.InputLock, 4) << "the map takes no input meanwhile";
    platform::InputEvent key;
    key.type = platform::InputEvent::Type::KeyDown;
    key.key = 'A';
    // The key goes through the normal input route and reaches the panel because the panel has the
    // focus. 'A' shows that closing does not need M again.
    platform::Route_Input(key);
    EXPECT_FALSE(Status->Visible);
    EXPECT_EQ(GameProgress.InputLock, 0);
    EXPECT_EQ(Busy, 0);
}

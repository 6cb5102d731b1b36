// The map view: 7 x 7 cells of 40 pixels around the heroine on the window's own surface,
// the one-cell smooth scroll after a step, and the field status column beside it.
#include "dungeon/dungeon.h"
#include "gfx/pictures.h"
#include "platform/resources.h"
#include "platform/settings/settings_state.h"
#include "core/texts.h"
#include "core/window.h"
#include "core/input_state.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "core/text_util.h"
#include "core/wait.h"

int32_t HeroFrame = 0;

namespace {

constexpr int kTileBuffer = 20;      // the tile strip: colours in CG[20], mask in CG[21]
constexpr int kTilePixels = 40;      // tile k sits at x 40k of the strip's first band
constexpr int kWallTile = 8, kUpTile = 9, kDownTile = 10, kWarpTile = 11;
constexpr platform::Colour kFloorGrey = platform::Rgb(200, 200, 200);

bool tiles_ready() { return CG[kTileBuffer] && CG[kTileBuffer + 1]; }

void masked_tile(int x, int y, int size, int tile) {
    if (tiles_ready()) Masked_Blit_Rect(Form1->Image, x, y, size, size, kTileBuffer, tile * kTilePixels, 0);
}

void floor_box(int x, int y, int w, int h) {
    if (w > 0) Form1->Image.fill_box(x, y, w, h, kFloorGrey);
}

// The stairs and warp tile of a colour, or -1.
int marked_tile(int64_t colour) {
    switch (colour) {
    case 0xFF0000: case 0xFFFF00: return kUpTile;
    case 0x0000FF: case 0x00FFFF: return kDownTile;
    case 0x00FF00: return kWarpTile;
    default: return -1;
    }
}

void draw_cells(int from, int to, int hero_x, int hero_y) {
    const GameProgressRecord& g = GameProgress;
    int h = g.ViewSpan / 2;
    for (int i = from; i <= to; ++i)
        for (int j = from; j <= to; ++j)
            Draw_Cell(g.ViewX, g.ViewY, i, j, g.TileSize, Cell_Colour(g.PosX - h + i, g.PosY - h + j));
    Draw_Cell(hero_x, hero_y, h, h, g.TileSize, kHeroineColour);
}

// R3 / R9 of the status column: the value's leading digits right-aligned in a field; a
// value with more digits than its field shows only as many as fit (a ten-digit Exp, nine).
std::string field(int64_t value, int width) { return Width_Field(Left(Plain_Text(value), width), width); }
std::string r3(int64_t value) { return field(value, 3); }
std::string r9(int64_t value) { return field(value, 9); }

}  // namespace

int Hero_Tile() {
    switch (GameProgress.LastArrow) {
    case platform::keys::Up: return 2 + HeroFrame;
    case platform::keys::Left: return 4 + HeroFrame;
    case platform::keys::Right: return 6 + HeroFrame;
    default: return HeroFrame;  // facing down, also before any arrow was pressed
    }
}

void Draw_Cell(int ox, int oy, int i, int j, int s, int64_t c) {
    if (!Form1) return;
    int x = ox + i * s, y = oy + j * s;
    // Floor and wall stop at the field status column; stairs and warp tiles are drawn whole.
    int cut = Form_Inner_Width() - (Fie_Status ? Fie_Status->Width : 121);
    int w = x + s >= cut ? s - (x + s - cut) : s;
    if (c == kHeroineColour) {
        HeroFrame = 1 - HeroFrame;
        masked_tile(x, y, s, Hero_Tile());
        return;
    }
    int tile = marked_tile(c);
    if (tile >= 0) {
        floor_box(x, y, w, s);
        masked_tile(x, y, s, tile);
    } else if (c == 0xFFFFFF) {
        floor_box(x, y, w, s);
    } else if (w > 0 && tiles_ready()) {
        platform::Bit_Blt(Form1->Image, x, y, w, s, CG[kTileBuffer]->Image, kWallTile * kTilePixels, 0);
    }
}

void Draw_View() { draw_cells(0, GameProgress.ViewSpan, GameProgress.ViewX, GameProgress.ViewY); }

void Draw_View_Shifted(int ox, int oy) { draw_cells(-1, GameProgress.ViewSpan + 1, ox, oy); }

void Scroll_View(int dx, int dy) {
    GameProgressRecord& g = GameProgress;
    int n = 2 * int(WalkSpeed / 5.0 - 1) + 2;  // 2 fast, 4 medium, 6 slow
    g.InputLock = n;
    int ox = g.ViewX, oy = g.ViewY;
    for (int k = n; k >= 0; --k) {
        // The map starts almost a whole cell behind and slides into place; she stays put.
        double d = double(k) / (n + 1) * g.TileSize;
        g.ViewX = int32_t(Round_Even(ox + dx * d));
        g.ViewY = int32_t(Round_Even(oy + dy * d));
        Draw_View_Shifted(ox, oy);
        if (k != 0) Wait(40);
    }
    g.ViewX = ox;
    g.ViewY = oy;
    g.InputLock = 0;
}

void Draw_Field_Status() {
    if (!Fie_Status) return;
    const StatusRecord& h = Chara[0];
    auto label = [](int id) { return platform::Resource_String(id); };
    const std::string lines[] = {
        label(201) + ":" + r3(h.Level) + " ",
        h.Name,
        label(202) + ":" + r3(h.HP) + "/" + r3(h.MaxHP),
        label(203) + ":" + r3(h.WP) + "/" + r3(h.MaxWP),
        label(204) + " " + r3(h.Ofe),
        label(205) + " " + r3(h.Def),
        label(206) + " " + r9(h.Exp),
        label(207) + r9(h.NextExp),
        "",
        label(209) + r9(h.Money) + Tr("en"),
        label(208) + r9(GameProgress.Steps),
        "",
        Tr("＊＊操作方法＊＊"),
        Tr("↓のキーを押す"),
    };
    Fie_Status->Font = platform::FontSpec{"ＭＳ ゴシック", 9.75, false};
    std::string text;
    for (const std::string& line : lines) text += line + CrLf;
    FieldHelpRevision = platform::Settings_Changes();
    Fie_Status->Caption = text + Field_Help_Text(Fie_Status->Font, Fie_Status->Width);
}

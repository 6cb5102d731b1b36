// The auto-map: every cell that came within two cells of a place she tried to step from,
// shown on the panel Status by the "M" key.
#include "gfx/slide.h"
#include "dungeon/dungeon.h"
#include "platform/text.h"
#include "core/texts.h"
#include "core/window.h"
#include "core/auto_map.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/text_util.h"
#include "core/wait.h"

namespace {

constexpr int kMapLeft = 40, kMapTop = 40;  // where cell (0, 0) is drawn on the panel
constexpr platform::Colour kMarker = 0xFF0000;
constexpr int32_t kAutoMapLock = 4;  // InputLock while the panel is up (any nonzero value locks the map)

platform::Colour kind_colour(int kind) {
    switch (kind) {
    case kFloor: return 0xFFFFFF;
    case kStairsUp: return 0xFF0000;
    case kStairsDown: return 0x0000FF;
    case kWarp: return 0x00FF00;
    case kStairsUp2: return 0xFFFF00;
    case kStairsDown2: return 0x00FFFF;
    default: return 0x000000;
    }
}

bool auto_map_shown = false;  // the panel Status shows the auto-map; its next key closes it

// The panel's keys while the auto-map is up.  They go through the panel's own handler;
// should the status screen's close leave the panel standing, the auto-map closes itself.
void auto_map_key(int key, int shift) {
    bool settled = Busy != 1;  // keys during a slide are ignored
    Raise_Status_KeyDown(key, shift);
    if (auto_map_shown && settled) {
        auto_map_shown = false;
        if (Status->Visible) Close_AutoMap();
    }
}

}  // namespace

void Mark_AutoMap() {
    const GameProgressRecord& g = GameProgress;
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j)
            if (AutoMapArray::In_Range(g.PosX + i, g.PosY + j, g.Floor)) AutoMap(g.PosX + i, g.PosY + j, g.Floor) = 1;
}

void Draw_AutoMap() {
    const GameProgressRecord& g = GameProgress;
    for (Control* c : Status_000) c->Caption.clear();
    for (Control* c : Command3) c->Hide();  // the shop's buttons show only while it asks
    Status->Cls();
    platform::Surface& panel = Status->Image;
    if (AutoMapArray::In_Range(0, 0, g.Floor))
        for (int x = 0; x < kAutoMapCols; ++x)
            for (int y = 0; y < kAutoMapRows; ++y)
                if (AutoMap(x, y, g.Floor) == 1)
                    panel.fill_box(kMapLeft + 2 * x, kMapTop + 2 * y, 2, 2, kind_colour(Cell_Kind(x, y)));
    int hx = kMapLeft + 2 * g.PosX, hy = kMapTop + 2 * g.PosY;
    panel.line(hx, hy, hx + 30, hy + 30, kMarker);
    panel.line(hx + 30, hy + 30, hx + 90, hy + 30, kMarker);
    // The label twice, black one pixel down and right of white: a shadow.
    const std::string me = Tr("自分");
    platform::Draw_Text(panel, hx + 33, hy + 16, me, Status->Font, 0x000000);
    platform::Draw_Text(panel, hx + 32, hy + 15, me, Status->Font, Status->ForeColor);
}

void Show_AutoMap() {
    int width = Form_Inner_Width();
    Open_Panel(
        *Status, Draw_AutoMap, [width](int b) { Status->Move(int(Round_Even(double(width) * b / 15)), 0); },
        kAutoMapLock);
    auto_map_shown = true;
    Status->on_key_down = auto_map_key;
}

void Close_AutoMap() {
    // As the status screen closes: accelerating to the right in four steps.
    int width = Status->Width;
    Close_Panel(*Status, [width](int k) { Status->Move(int(double(width) / 15 * k), 0); });
}

void Reset_AutoMap_Panel() { auto_map_shown = false; }

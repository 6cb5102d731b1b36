// The map's procedures and state by name, for the scenario runner; and its start values.
#include <algorithm>
#include <stdexcept>

#include "dungeon/dungeon.h"
#include "core/auto_map.h"
#include "core/progress_record.h"
#include "core/registry.h"

void Register_Dungeon_Names() {
    Register_Value("HeroFrame", &HeroFrame);
    Register_Value("FieldHelpRevision", &FieldHelpRevision);
    Register_Computed("Cell(#,#)", [](const Indexes& ix) {
        // Cells outside the floor read as walls, as the walk sees them.
        auto coordinate = [](int64_t v) { return int(std::clamp<int64_t>(v, -1, kAutoMapCols)); };
        return StateValue(int64_t(Cell_Kind(coordinate(ix[0]), coordinate(ix[1]))));
    });
    VELDRAN_PROC(Load_Floor);
    VELDRAN_PROC(Walk);
    VELDRAN_PROC(After_Step);
    VELDRAN_PROC(Warp_Slide);
    VELDRAN_PROC(Draw_View);
    VELDRAN_PROC(Draw_Field_Status);
    VELDRAN_PROC(Mark_AutoMap);
    VELDRAN_PROC(Show_AutoMap);
    VELDRAN_PROC(Cell_Kind);
    VELDRAN_PROC(Cell_Colour);
    VELDRAN_PROC(Find_Cell);
    VELDRAN_PROC(Take_Stairs);
    VELDRAN_PROC(Scroll_View);
    // Without arguments these take the current floor and view.
    Register_Proc("Pick_Floor_Enemy", 0, 1, [](const ProcArgs& a) {
        int floor = a.empty() ? GameProgress.Floor : Arg_As<int>(a[0], 1);
        return StateValue(int64_t(Pick_Floor_Enemy(floor)));
    });
    Register_Proc("Draw_View_Shifted", 0, 2, [](const ProcArgs& a) {
        int ox = a.size() > 0 ? Arg_As<int>(a[0], 1) : GameProgress.ViewX;
        int oy = a.size() > 1 ? Arg_As<int>(a[1], 2) : GameProgress.ViewY;
        Draw_View_Shifted(ox, oy);
        return StateValue(int64_t(0));
    });
}

void Reset_Dungeon() {
    HeroFrame = 0;
    FieldHelpRevision = 0;
}

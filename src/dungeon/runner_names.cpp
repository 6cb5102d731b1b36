// The map's procedures and state by name, for the scenario runner; and its reset.
#include <stdexcept>

#include "dungeon/dungeon.h"
#include "core/game_state.h"
#include "core/registry.h"

namespace {

StateValue none() { return StateValue(int64_t(0)); }

void register_dungeon() {
    Register_Int("HeroFrame", &HeroFrame);
    Register_State("Cell(#,#)", {[](const Indexes& ix) {
                                     if (ix.size() != 2) throw std::out_of_range("Cell needs x and y");
                                     return StateValue(int64_t(Cell_Kind(ix[0], ix[1])));
                                 },
                                 nullptr});
    Register_Proc("Load_Floor", Plain_Proc(Load_Floor));
    Register_Proc("Walk", Plain_Proc(Walk));
    Register_Proc("After_Step", Plain_Proc(After_Step));
    Register_Proc("Warp_Slide", Plain_Proc(Warp_Slide));
    Register_Proc("Draw_View", Plain_Proc(Draw_View));
    Register_Proc("Draw_Field_Status", Plain_Proc(Draw_Field_Status));
    Register_Proc("Mark_AutoMap", Plain_Proc(Mark_AutoMap));
    Register_Proc("Show_AutoMap", Plain_Proc(Show_AutoMap));
    Register_Proc("Cell_Kind", [](const ProcArgs& a) {
        return StateValue(int64_t(Cell_Kind(int(Arg_Int(a, 0)), int(Arg_Int(a, 1)))));
    });
    Register_Proc("Cell_Colour", [](const ProcArgs& a) {
        return StateValue(Cell_Colour(int(Arg_Int(a, 0)), int(Arg_Int(a, 1))));
    });
    Register_Proc("Find_Cell", [](const ProcArgs& a) { Find_Cell(int(Arg_Int(a, 0))); return none(); });
    Register_Proc("Take_Stairs", [](const ProcArgs& a) { Take_Stairs(Arg_Text(a, 0)); return none(); });
    Register_Proc("Pick_Floor_Enemy", [](const ProcArgs& a) {
        return StateValue(int64_t(Pick_Floor_Enemy(int(Arg_Int(a, 0, GameProgress.Floor)))));
    });
    Register_Proc("Scroll_View", [](const ProcArgs& a) {
        Scroll_View(int(Arg_Int(a, 0)), int(Arg_Int(a, 1)));
        return none();
    });
    Register_Proc("Draw_View_Shifted", [](const ProcArgs& a) {
        Draw_View_Shifted(int(Arg_Int(a, 0, GameProgress.ViewX)), int(Arg_Int(a, 1, GameProgress.ViewY)));
        return none();
    });
}

void reset_dungeon() { HeroFrame = 0; }

}  // namespace

void Register_Dungeon_Names() { register_dungeon(); }

void Reset_Dungeon() { reset_dungeon(); }

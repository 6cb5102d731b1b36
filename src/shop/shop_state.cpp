// The shop's globals, their start values and their names for the scenario runner.
#include <stdexcept>

#include "core/registry.h"
#include "shop/shop.h"

int32_t ShopMode = 0;
int32_t ShopBusy = 0;
int32_t ShopCursor = 0;
std::array<int32_t, kShopLines> ShopPrices{};
std::array<int32_t, 4> ShopConfirm{};
int32_t ShopHold = 0;
int32_t ShopLeave = 0;
int32_t ShopSavedBack = 0;

namespace {

void reset_shop() {
    ShopMode = ShopBusy = ShopCursor = ShopHold = ShopLeave = ShopSavedBack = 0;
    ShopPrices.fill(0);
    ShopConfirm.fill(0);
}

StateValue done() { return StateValue(int64_t(0)); }

void register_shop() {
    Register_Int("ShopMode", &ShopMode);
    Register_Int("ShopBusy", &ShopBusy);
    Register_Int("ShopCursor", &ShopCursor);
    Register_Int("ShopHold", &ShopHold);
    Register_Int("ShopLeave", &ShopLeave);
    Register_Int("ShopSavedBack", &ShopSavedBack);
    Register_State("ShopPrices(#)", Array_Entry(&ShopPrices, "ShopPrices"));
    Register_State("ShopConfirm(#)", Array_Entry(&ShopConfirm, "ShopConfirm"));
    Register_Proc("Shop_Open", [](const ProcArgs& a) { Shop_Open(int32_t(Arg_Int(a, 0))); return done(); });
    Register_Proc("Shop_Close", [](const ProcArgs&) { Shop_Close(); return done(); });
    Register_Proc("Shop_Menu", [](const ProcArgs& a) { Shop_Menu(int32_t(Arg_Int(a, 0))); return done(); });
    Register_Proc("Shop_Key", [](const ProcArgs& a) { Shop_Key(int(Arg_Int(a, 0))); return done(); });
    Register_Proc("Shop_Buy", [](const ProcArgs&) { Shop_Buy(); return done(); });
    Register_Proc("Shop_Level_Up", [](const ProcArgs&) { Shop_Level_Up(); return done(); });
    Register_Proc("Shop_Text", [](const ProcArgs& a) { Shop_Text(Arg_Text(a, 0)); return done(); });
    Register_Proc("Shop_Text_Hold", [](const ProcArgs& a) { Shop_Text_Hold(Arg_Text(a, 0)); return done(); });
    Register_Proc("Shop_Talk", [](const ProcArgs& a) { Shop_Talk(Arg_Text(a, 0)); return done(); });
    Register_Proc("Full_Width", [](const ProcArgs& a) { return StateValue(Full_Width(Arg_Text(a, 0))); });
}

}  // namespace

void Reset_Shop() { reset_shop(); }

void Register_Shop_Names() { register_shop(); }

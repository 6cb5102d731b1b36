// The shop's globals, their start values and their names for the scenario runner.
#include "core/registry.h"
#include "shop/shop.h"

// Holds the state that the shop's key handling, panel and typing share, sets it back to zero, and
// publishes it with the shop's procedures by name.
int32_t ShopMode = 0;
// A nesting count, not a flag: Shop_Open raises it and Shop_Text raises it again inside. Shop_Key
// drops keys while it is above 0.
int32_t ShopBusy = 0;
int32_t ShopCursor = 0;
std::array<int32_t, kShopLines> ShopPrices{};
// [0] is 1 while the buy question stands, [1] is the answer (1 no, 2 buy), and [3] is 1 while a
// talk page waits.
std::array<int32_t, 4> ShopConfirm{};
int32_t ShopHold = 0;
int32_t ShopLeave = 0;
int32_t ShopSavedBack = 0;

void Reset_Shop() {
    ShopMode = ShopBusy = ShopCursor = ShopHold = ShopLeave = ShopSavedBack = 0;
    ShopPrices.fill(0);
    ShopConfirm.fill(0);
}

void Register_Shop_Names() {
    Register_Value("ShopMode", &ShopMode);
    Register_Value("ShopBusy", &ShopBusy);
    Register_Value("ShopCursor", &ShopCursor);
    Register_Value("ShopHold", &ShopHold);
    Register_Value("ShopLeave", &ShopLeave);
    Register_Value("ShopSavedBack", &ShopSavedBack);
    Register_Array("ShopPrices(#)", &ShopPrices);
    Register_Array("ShopConfirm(#)", &ShopConfirm);
    VELDRAN_PROC(Shop_Open, 0);
    VELDRAN_PROC(Shop_Close);
    VELDRAN_PROC(Shop_Menu);
    VELDRAN_PROC(Shop_Key);
    VELDRAN_PROC(Shop_Buy);
    VELDRAN_PROC(Shop_Level_Up);
    VELDRAN_PROC(Shop_Text);
    VELDRAN_PROC(Shop_Text_Hold);
    VELDRAN_PROC(Shop_Talk);
    VELDRAN_PROC(Full_Width);
}

// The menu's lines as click targets: a transparent label over each line, where the line is
// drawn in the language of the moment, shown only while the shop's menu is on the panel.
#include <string>

#include "core/window.h"
#include "shop/shop.h"
#include "shop/shop_draw.h"

std::array<Control*, kShopLines> ShopLine{};

void Shop_Build_Controls() {
    for (int i = 0; i < kShopLines; ++i) {
        Control* c = Form1->Add(platform::Kind::Label, Status, "ShopLine(" + std::to_string(i) + ")");
        c->Transparent = true;
        c->Visible = false;
        ShopLine[size_t(i)] = c;
    }
}

void Shop_Place_Line(int line, int left, int top, int right, int bottom) {
    Control* c = ShopLine[size_t(line)];
    if (!c) return;  // a test of the shop alone, without Form1's layout
    c->Move(left, top, right - left, bottom - top);
    c->Show();
}

void Shop_Hide_Lines() {
    for (Control* c : ShopLine)
        if (c) c->Hide();
}

// The shop's keys and the clicks on its menu's lines: the cursor and descriptions, the offer
// with its two buttons, the held texts, the farewell, and the key that ends a talk page.
#include "platform/forms/forms.h"
#include "core/texts.h"
#include "core/window.h"
#include "core/status_record.h"
#include "core/game_keys.h"
#include "core/text_util.h"
#include "shop/shop.h"

namespace {

constexpr int kAnswerNo = 1, kAnswerBuy = 2;

void describe_cursor_line() { Shop_Text(Tr(Shop_Item(ShopCursor).description)); }

void hide_buttons() {
    for (Control* button : Command3) button->Hide();
    Status->Set_Focus();  // the panel takes the keys again once the buttons are gone
}

void answer_buttons() {
    if (ShopConfirm[1] == kAnswerNo) {
        Shop_Text_Hold(Tr("そう、まぁ、欲しくなったらまた言ってね。"));
        ShopConfirm[0] = 0;
        ShopConfirm[1] = 0;
        hide_buttons();
    } else if (ShopConfirm[1] == kAnswerBuy) {
        hide_buttons();
        ShopConfirm[0] = 0;
        Shop_Buy();
        Shop_Menu(0);
        describe_cursor_line();
    }
}

void offer(int32_t price) {
    std::string text = Fmt(Tr("この特典なら{price}enするわ。"), {{"price", Plain_Text(price)}}) + "\n";
    if (Chara[0].Money < price) {
        text += Tr("…でも、お金が足りないわね…また今度ね。");
    } else {
        text += Tr("お金なら足りるわね…どう？これ選んでみる？");
        ShopConfirm[0] = 1;
        for (Control* button : Command3) button->Show();
        Command3[0]->Set_Focus();
    }
    Shop_Text_Hold(text);
}

void say_farewell() {
    Shop_Text_Hold(Tr("また来てね、待ってるわ。"));
    ShopLeave = 1;
}

// Enter on the menu: the farewell on line 0, the offer on the others.
void choose_cursor_line() {
    if (ShopCursor == 0) {
        say_farewell();
    } else {
        offer(ShopPrices[size_t(ShopCursor)]);
    }
}

void menu_key(int key) {
    if (ShopHold == 1 && key >= 1) {
        ShopHold = 0;
        if (ShopLeave == 1) {
            ShopLeave = 0;
            Shop_Close();
        } else {
            describe_cursor_line();
        }
        return;
    }
    if (key == hot_keys::Shop) {
        Shop_Close();
        return;
    }
    if (key == platform::keys::Escape) {  // leaves as "いりません" does; the cursor stays where it is
        say_farewell();
        return;
    }
    if (key == platform::keys::Down) ++ShopCursor;
    if (key == platform::keys::Up) --ShopCursor;
    if (ShopCursor < 0) ShopCursor = kShopLines - 1;
    if (ShopCursor > kShopLines - 1) ShopCursor = 0;
    Shop_Menu(0);
    if (key != platform::keys::Enter) {
        describe_cursor_line();
        return;
    }
    choose_cursor_line();
}

}  // namespace

void Shop_Key(int key) {
    if (ShopBusy > 0) return;
    if (ShopConfirm[0] == 1) {
        answer_buttons();
    } else if (ShopConfirm[1] < kAnswerBuy) {
        menu_key(key);
    } else if (ShopConfirm[3] == 1 && key > 0) {
        ShopHold = 0;  // ends the key wait of the talk page
    }
}

void Shop_Menu_Click(int line) {
    if (ShopMode != 1 || ShopBusy > 0 || line < 0 || line >= kShopLines) return;
    // Only the menu itself: not her held text (the shell hands such a click to the panel), nor
    // the buy buttons' question, nor her talk.
    if (ShopHold == 1 || ShopConfirm[0] == 1 || ShopConfirm[1] >= kAnswerBuy) return;
    const bool on_the_cursor = line == ShopCursor;
    ShopCursor = line;
    Shop_Menu(0);  // as Enter redraws it too
    if (on_the_cursor) choose_cursor_line();
    else describe_cursor_line();
}

bool Shop_Waiting_For_Key() { return ShopMode == 1; }

// While she types, neither flag is up for the text being typed, and Shop_Key would drop the
// key anyway: a click then is lost as a key is.
bool Shop_Takes_Click() {
    if (ShopMode != 1) return false;
    const bool talk_page_waits = ShopConfirm[3] == 1;
    const bool held_text_waits = ShopHold == 1 && ShopConfirm[0] == 0;
    return talk_page_waits || held_text_waits;
}

void Shop_Set_Answer(int answer) { ShopConfirm[1] = answer; }

#include "shell/form1.h"

#include "battle/battle.h"
#include "options/options.h"
#include "platform/backend.h"
#include "platform/forms/caption.h"
#include "platform/resources.h"
#include "script/script.h"
#include "core/hand_over.h"
#include "core/texts.h"
#include "shop/shop.h"
#include "scenes/ending.h"
#include "scenes/opening.h"
#include "status/status_screen.h"

using platform::Kind;

int16_t StartupDone = 0;

namespace {

std::unique_ptr<platform::Form> g_form;  // owns Form1 and every control

Control* add(Kind kind, Control* parent, const std::string& name, int l, int t, int w, int h) {
    Control* c = g_form->Add(kind, parent, name);
    c->Move(l, t, w, h);
    return c;
}

Control* picture(Control* parent, const std::string& name, int l, int t, int w, int h, platform::Colour back) {
    Control* c = add(Kind::Picture, parent, name, l, t, w, h);
    c->BackColor = back;
    c->Cls();
    return c;
}

Control* label(Control* parent, const std::string& name, int l, int t, int w, int h, const std::string& caption,
               platform::Colour back, platform::Colour fore) {
    Control* c = add(Kind::Label, parent, name, l, t, w, h);
    platform::Set_Fixed_Caption(*c, caption);
    c->BackColor = back;
    c->ForeColor = fore;
    return c;
}

Control* button(Control* parent, const std::string& name, int l, int t, int w, int h, const std::string& caption) {
    Control* c = add(Kind::Button, parent, name, l, t, w, h);
    platform::Set_Fixed_Caption(*c, caption);
    return c;
}

std::string indexed(const char* name, int i) { return std::string(name) + "(" + std::to_string(i) + ")"; }

void build_controls() {
    constexpr platform::Colour white = 0xFFFFFF, dark_blue = 0x000040;
    Init_Dialog = picture(nullptr, "Init_Dialog", 8, 80, 337, 81, 0x404040);
    Now_Loading = label(Init_Dialog, "Now_Loading", 16, 0, 297, 81, Tr_Noop("現在初期化中です。"), 0x404040, white);
    Now_Loading->Transparent = true;
    waku = picture(nullptr, "waku", 8, 184, 337, 73, white);
    // Disabled until a battle's opening enables it, as it is again after every battle: a click
    // on its buttons before the first battle has opened would start a turn too early.
    waku->Enabled = false;
    const int button_x[4] = {8, 88, 176, 256};
    for (int i = 0; i < 4; ++i) {
        Command9[i] = button(waku, indexed("Command9", i), button_x[i], 40, 73, 25, "");
        Command9[i]->on_click = [i] { Command9_Click(i); };
    }
    Bun = label(waku, "Bun", 0, 0, 337, 41, "", dark_blue, white);
    Status = picture(nullptr, "Status", 320, 0, kWindowWidth, 265, 0x000080);
    Status->ForeColor = white;
    Status->TakesKeys = true;
    Status->on_key_down = Status_KeyDown;
    Command3[0] = button(Status, "Command3(0)", 48, 176, 121, 25, Tr_Noop("やめとく"));
    Command3[1] = button(Status, "Command3(1)", 192, 176, 121, 25, Tr_Noop("買う"));
    for (int i = 0; i < 2; ++i) Command3[i]->on_click = [i] { Command3_Click(i); };
    Command3[0]->Cancel = true;  // Escape says no thanks
    Status_000[0] = label(Status, "Status_000(0)", 16, 8, 80, 15, Tr_Noop("ステータス"), 0x000080, white);
    Status_000[1] = label(Status, "Status_000(1)", 264, 8, 65, 12, "", 0x000080, white);
    // The panel's labels hold the status screen's text over most of it: a click on them is one
    // on the panel.
    for (Control* c : {Status, Status_000[0], Status_000[1]}) c->on_click = Status_Click;
    // Over the start menu's two entries while it shows (the opening places them): a click or
    // a tap on one chooses it.
    for (int i = 0; i < 2; ++i) {
        MenuEntry[i] = label(Status, indexed("MenuEntry", i), 0, 0, 0, 0, "", 0, white);
        MenuEntry[i]->Transparent = true;
        MenuEntry[i]->Visible = false;
        MenuEntry[i]->on_click = [i] { Menu_Entry_Click(i); };
    }
    Shop_Build_Controls();
    for (int i = 0; i < kShopLines; ++i) ShopLine[size_t(i)]->on_click = [i] { Shop_Line_Click(i); };
    for (int i : {1, 3}) {
        TxtBox[i] = add(Kind::TextBox, nullptr, indexed("TxtBox", i), 0, 0, 10, 10);
        TxtBox[i]->Visible = false;
        TxtBox[i]->MultiLine = true;
    }
    // The layout carries the two data texts.
    TxtBox[1]->Text = platform::Resource_Text("floors");
    TxtBox[3]->Text = platform::Resource_Text("scenario");
    Map_Map = picture(nullptr, "Map_Map", 232, 88, 113, 65, 0x000000);
    Map_Map->Visible = false;
    Message = picture(nullptr, "Message", 0, 0, kWindowWidth, 185, 0x000000);
    Message->TakesKeys = true;
    Message->on_key_down = Message_KeyDown;
    Message->on_click = Label2_Click;  // a click anywhere on the window turns the page, as a key does
    CG[0] = picture(Message, "CG(0)", 144, 0, 105, 41, 0x000000);
    CG[0]->Visible = false;
    daun = picture(Message, "daun", 144, 40, 108, 33, 0xFFE0C0);
    daun->Visible = false;
    Command2[0] = button(Message, "Command2(0)", 32, 104, 121, 25, Tr_Noop("1番"));
    Command2[1] = button(Message, "Command2(1)", 192, 104, 121, 25, Tr_Noop("2番"));
    for (int i = 0; i < 2; ++i) Command2[i]->on_click = [i] { Command2_Click(i); };
    bunbun = label(Message, "bunbun", 8, 136, 337, 41, "", dark_blue, white);
    bunbun->on_click = Label2_Click;                                            // the text itself lies below Label2
    Label2 = label(Message, "Label2", -8, 0, kWindowWidth, 185, "", 0, white);  // over bunbun: takes the clicks
    Label2->Transparent = true;
    Label2->on_click = Label2_Click;
    ConfigWaku = picture(nullptr, "ConfigWaku", 0, 0, 121, 265, dark_blue);
    Options_Build_Controls();
    Command1->on_click = Command1_Click;  // the options' close button "閉じる"
    mess = label(nullptr, "mess", 16, 120, 313, 57, "", dark_blue, white);
    mess->ShowsNewest = true;  // a level-up's victory text is longer than the label: the newest lines show
    Fie_Status = label(nullptr, "Fie_Status", 232, 0, 121, 265, Tr_Noop("Status"), 0x000000, white);
    bunbun->Font = platform::FontSpec{"ＭＳ ゴシック", 9.75, true};
    Fie_Status->Font = platform::FontSpec{"ＭＳ ゴシック", 9.75, false};
    // Until a screen needs them, the panels and the choice and shop buttons are out of sight;
    // the start-up notice shows.
    for (Control* c : {waku, ConfigWaku, Status, Message, mess, Fie_Status, Command2[0], Command2[1], Command3[0], Command3[1]})
        c->Visible = false;
    Form1->Bring_To_Front(Init_Dialog);
}

}  // namespace

void Build_Form1() {
    g_form = std::make_unique<platform::Form>("Form1", kWindowWidth, kWindowHeight);
    Form1 = g_form.get();
    Form1->Caption = "VELDRAN";
    Form1->Font = platform::FontSpec{};
    platform::Set_Main_Form(Form1);
    CG.fill(nullptr);
    build_controls();
    Install_Language_Redo();
    Form1->on_key_down = Form_KeyDown;
    Form1->on_key_up = Form_KeyUp;
    Form1->on_resize = Form_Resize;
    Form1->on_close = [] { Form_Unload(); };
    Set_Window_Events({Form_Unload, Status_KeyDown, Show_Loaded_Game});
    Set_Hand_Overs({Enter_Battle, Start_Scene, Resume_Scene});
    struct { platform::Timer* t; int interval; void (*fn)(); } timers[] = {
        {&Timer1, 100, Timer1_Timer}, {&Timer2, 2000, Timer2_Timer}, {&Timer3, 40, Timer3_Timer},
        {&Timer4, 1, Timer4_Timer},   {&Timer5, 60, Timer5_Timer},   {&Timer6, 60, Timer6_Timer}};
    for (auto& t : timers) {
        t.t->Set_Enabled(false);
        t.t->Set_Interval(t.interval);
        t.t->handler = t.fn;
    }
}

void Reset_Form1() {
    StartupDone = 0;
    if (Form1) Build_Form1();
}

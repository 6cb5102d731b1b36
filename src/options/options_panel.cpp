// The options panel's controls and its two slides.
#include "options/options.h"

#include "core/texts.h"
#include "core/window.h"
#include "core/input_state.h"
#include "core/wait.h"
#include "platform/forms/caption.h"

using platform::Kind;

Control* Opt_Name = nullptr;
Control* HPHard = nullptr;
Control* Opt_BGM = nullptr;
Control* Opt_SE = nullptr;
std::array<Control*, 3> MsdSpd{};
Control* Command1 = nullptr;
std::array<Control*, 5> Label1{};

namespace {

constexpr platform::Colour kPanelBack = platform::Rgb(0, 0, 64), kWhite = 0xFFFFFF;
constexpr int kSlidePauseMs = 25;
constexpr int kStepGrowth = 5;     // the slide speeds up by 5 pixels every frame
constexpr int kNameLength = 8;

const platform::FontSpec kPanelFont{"ＭＳ ゴシック", 9, false};

// Creates a control inside ConfigWaku, with l and t as its Left and Top there. An empty caption is
// not set at all, and buttons and text boxes keep their own colours.
Control* add(Kind kind, const std::string& name, int l, int t, int w, int h, const std::string& caption) {
    Control* c = Form1->Add(kind, ConfigWaku, name);
    c->Move(l, t, w, h);
    if (!caption.empty()) platform::Set_Fixed_Caption(*c, caption);
    c->Font = kPanelFont;
    if (kind != Kind::Button && kind != Kind::TextBox) {  // white on the panel
        c->BackColor = kPanelBack;
        c->ForeColor = kWhite;
    }
    return c;
}

// The index must be 0 to 4. The label is returned so that the caller can go on to change it, as
// the bold heading does.
Control* label(int index, int l, int t, int w, int h, const std::string& caption) {
    Label1[size_t(index)] = add(Kind::Label, "Label1(" + std::to_string(index) + ")", l, t, w, h, caption);
    return Label1[size_t(index)];
}

}  // namespace

void Options_Build_Controls() {
    // Index 3 is never built and stays null, so a loop over Label1 has to check for that.
    Label1.fill(nullptr);
    label(2, 0, 0, 121, 17, Tr_Noop("現在のコンフィグ"))->Font.bold = true;
    label(0, 8, 16, 97, 33, Tr_Noop("キャラ名(8字)"));
    Opt_Name = add(Kind::TextBox, "Opt_Name", 8, 32, 105, 22, "");
    Opt_Name->Text = Tr("さくや");  // the box's first text, replaced by her name when the panel opens
    Opt_Name->MaxLength = kNameLength;
    label(4, 8, 56, 105, 17, Tr_Noop("HPあいまい判定"));
    HPHard = add(Kind::CheckBox, "HPHard", 8, 72, 105, 17, Tr_Noop("あり"));
    Opt_BGM = add(Kind::CheckBox, "Opt_BGM", 8, 96, 49, 17, Tr_Noop("BGM"));
    // To the panel's edge: a translation longer than "SE" has the room.
    Opt_SE = add(Kind::CheckBox, "Opt_SE", 64, 96, 56, 17, Tr_Noop("SE"));
    label(1, 8, 120, 89, 17, Tr_Noop("歩行速度"));
    const char* speeds[3] = {Tr_Noop("速い"), Tr_Noop("そこそこ"), Tr_Noop("おそめ")};
    // The buttons stand 24 pixels apart, at 136, 160 and 184. Their order must match kWalkSpeeds,
    // which is read with the same index.
    for (int i = 0; i < 3; ++i)
        MsdSpd[size_t(i)] = add(Kind::OptionButton, "MsdSpd(" + std::to_string(i) + ")", 8, 136 + 24 * i, 57, 17,
                                speeds[i]);
    Command1 = add(Kind::Button, "Command1", 80, 128, 25, 73, Tr_Noop("閉じる"));
    Command1->Cancel = true;   // Escape closes the panel
    Command1->Default = true;  // and so does Enter in the name box
}

void Options_Open() {
    Busy = 1;
    // The steps rarely land exactly on the resting place, so it is kept here and restored after
    // the loop.
    const int remembered = ConfigWaku->Left;
    int x = -ConfigWaku->Width, step = 0;
    // Moved out before it is shown, so the panel does not flash up at its resting place.
    ConfigWaku->Left = x;
    ConfigWaku->Show();
    // The first step is 0, so the start position lasts two frames. With a width of 100, Left runs
    // -100, -100, -95, -85, -70, -50, -25; the next x is 5, which ends the loop.
    for (;;) {
        ConfigWaku->Left = x;
        x += step;
        step += kStepGrowth;
        if (x >= 0) break;
        Wait(kSlidePauseMs);
    }
    ConfigWaku->Left = remembered;
    Options_Show();
    Busy = 0;
}

void Options_Close() {
    Busy = 1;
    // Options_Apply catches standard exceptions itself, so a setting that fails that way still
    // lets the panel slide out and Busy return to 0.
    Options_Apply();
    int x = 0, step = 0;
    ConfigWaku->Left = 0;
    ConfigWaku->Show();
    for (;;) {
        ConfigWaku->Left = x;
        x -= step;
        step += kStepGrowth;
        if (x <= -ConfigWaku->Width) break;
        Wait(kSlidePauseMs);
    }
    ConfigWaku->Hide();
    // The next Options_Open takes this Left as the resting place, so it must not stay at the last
    // slide position.
    ConfigWaku->Left = 0;
    Busy = 0;
}

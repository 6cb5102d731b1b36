// The message window of scenes: it slides down over the view, types the current record's
// text into bunbun character by character and waits for a key or click after every page.
#include "gfx/pictures.h"
#include "platform/forms/events.h"
#include "platform/utf8.h"
#include "script/script.h"
#include "core/window.h"
#include "core/game_state.h"
#include "core/text_util.h"
#include "core/wait.h"
#include "sound/sound.h"

int32_t AdvanceFlag = 0;
int32_t PageWait = 0;
int32_t MessageDesignHeight = 0;

namespace {

constexpr int kSlideSteps = 20;  // 21 positions, 10 ms apart

void slide_to(int k) { Message->Top = int(Round_Even(double(k) / kSlideSteps * -Message->Height)); }

void wait_for_advance() {
    AdvanceFlag = 0;  // a key pressed while the page was typed does not count
    PageWait = 1;
    while (AdvanceFlag != 1 && !platform::Program_Ended()) Wait(0);
    PageWait = 0;
    AdvanceFlag = 0;
}

void load_black_picture() {
    Create_Picture_Buffers();
    int16_t size = 360, code = 2;
    Load_Picture(size, 30, "1000", code, 1);
}

}  // namespace

void Open_Message() {
    if (MessageDesignHeight == 0) MessageDesignHeight = Message->Height;
    bunbun->Top = MessageDesignHeight + 30;
    bunbun->Font = platform::FontSpec{"ＭＳ ゴシック", 9.75, true};
    Message->Resize(Message->Width, Status->Height);  // the whole game view
    Message->BackColor = 0x000000;
    Message->Cls();
    for (Control* button : Command2) button->Hide();  // they show only while a choice waits
    int top = Message->Top;
    Message->Top = -Message->Height;
    Message->Show();
    Message->Set_Focus();  // its keys advance the text
    for (int k = kSlideSteps; k >= 0; --k) {
        slide_to(k);
        if (k != 0) Wait(10);
    }
    Message->Top = top;
}

void Close_Message() {
    load_black_picture();
    int top = Message->Top;
    Message->Top = 0;
    for (int k = 0; k <= kSlideSteps; ++k) {
        slide_to(k);
        if (k != kSlideSteps) Wait(10);
    }
    Message->Hide();  // the focus goes back to the window: the map's keys work at once
    Message->Top = top;
    bunbun->Caption.clear();
}

void Show_Text(int position) {
    const std::u32string text = platform::Utf8_Decode(Record.Text);
    const int length = int(text.size());
    auto at = [&](int p) -> char32_t { return p >= 1 && p <= length ? text[size_t(p - 1)] : U'\0'; };
    int p = position;
    for (;;) {
        bunbun->Caption.clear();  // a new page
        for (;;) {
            if (p > length) {
                ++p;
                break;
            }
            std::string piece;
            char32_t escape = at(p) == U'\\' ? at(p + 1) : U'\0';
            if (escape == U'g') {
                std::string digits = platform::Utf8_Encode(std::u32string{at(p + 2), at(p + 3)});
                p += 3;
                Show_CG(int(Leading_Number(digits)));
            } else if (escape == U'n') {
                piece = CrLf;
                ++p;
            } else if (escape == U'c') {
                ++p;
                break;
            } else if (escape == U's') {
                piece = Chara[0].Name;  // the whole name in one step
                ++p;
            } else if (escape == U'k') {
                Chara[0].HP = Chara[0].MaxHP;
                Chara[0].WP = Chara[0].MaxWP;
                ++p;
            } else {
                piece = platform::Utf8_Encode(at(p));
            }
            ++p;
            bunbun->Caption += piece;
            Play_Se(13);
            Wait(50);
        }
        wait_for_advance();
        ++p;
        if (platform::Program_Ended() || at(p) == U'\0' || at(p) == U',') return;
    }
}

void Message_Advance() { AdvanceFlag = 1; }

// The message window of scenes: it slides down over the view, types the current record's
// text into bunbun character by character and waits for a key or click after every page.
#include <algorithm>

#include "gfx/pictures.h"
#include "platform/forms/events.h"
#include "platform/text.h"
#include "platform/utf8.h"
#include "script/scene_text.h"
#include "script/script.h"
#include "core/texts.h"
#include "core/window.h"
#include "core/program_state.h"
#include "core/status_record.h"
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

// The page's steps: the Japanese as it is written, another language's translation laid out
// for the window (its lines broken at blanks, its pages as many as its lines need).
std::vector<SceneStep> page_steps(const std::string& page) {
    if (platform::Is_Japanese()) return Scene_Steps(page, Chara[0].Name);
    std::string translated = Page_From_Key(Tr(Page_Key(page)));
    int lines = std::max(1, bunbun->Height / std::max(1, platform::Line_Height(bunbun->Font)));
    return Lay_Out_Steps(Scene_Steps(translated, Chara[0].Name), bunbun->Font, bunbun->Width, lines,
                         platform::Breaks_Between_Words());
}

// Every step shows its piece with one sound and one 50 ms wait, an escape that shows nothing
// included; a page break waits for the player and starts the label afresh.
void type_steps(const std::vector<SceneStep>& steps) {
    for (const SceneStep& s : steps) {
        std::string piece;
        switch (s.kind) {
        case SceneStep::Picture: Show_CG(s.picture); break;
        case SceneStep::LineBreak: piece = CrLf; break;
        case SceneStep::Restore:
            Chara[0].HP = Chara[0].MaxHP;
            Chara[0].WP = Chara[0].MaxWP;
            break;
        case SceneStep::PageBreak:
            wait_for_advance();
            bunbun->Caption.clear();
            continue;
        case SceneStep::Character:
        case SceneStep::Name: piece = s.text; break;  // a name in one step, whatever its length
        }
        bunbun->Caption += piece;
        Play_Se(13);
        Wait(50);
    }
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
    size_t p = size_t(std::clamp(position - 1, 0, int(text.size())));
    for (;;) {
        size_t end = text.find(U"\\c", p);
        if (end == std::u32string::npos) end = text.size();
        bunbun->Caption.clear();  // a new page
        type_steps(page_steps(platform::Utf8_Encode(text.substr(p, end - p))));
        wait_for_advance();
        p = end + 2;
        if (platform::Program_Ended() || p >= text.size() || text[p] == U',') return;
    }
}

void Message_Advance() { AdvanceFlag = 1; }

std::string Record_Text_Shown() {
    if (platform::Is_Japanese()) return Record.Text;
    // Page by page as Show_Text splits it: at each page end, up to the comma that ends it.
    const std::u32string text = platform::Utf8_Decode(Record.Text);
    std::string shown;
    for (size_t p = 0; p < text.size();) {
        size_t end = std::min(text.find(U"\\c", p), text.size());
        shown += Page_From_Key(Tr(Page_Key(platform::Utf8_Encode(text.substr(p, end - p)))));
        if (end == text.size()) break;
        shown += "\\c";
        p = end + 2;
        if (p < text.size() && text[p] == U',') {
            shown += platform::Utf8_Encode(text.substr(p));
            break;
        }
    }
    return shown;
}

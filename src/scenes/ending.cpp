// The ending's course: the map fades to black, the sky scene with the procession and the
// staff roll runs one step per Timer6 tick, and the final screen then stays for good.
#include "scenes/ending.h"

#include "gfx/pictures.h"
#include "scenes/opening.h"
#include "core/window.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "core/texts.h"
#include "core/registry.h"
#include "core/text_util.h"
#include "core/wait.h"
#include "sound/sound.h"

int32_t EndingState = kEndingNotRunning;
int32_t EndingTicks = 0;
std::string RollText;
int32_t RollStart = 1;
int32_t RollX = 0;
std::string RollLine;
std::array<int32_t, 3> EndScroll{};

namespace {

constexpr platform::Colour kSky = platform::Rgb(180, 255, 255);
constexpr int kRowBuffer = 24;          // picture 701 (96 x 216), its mask in buffer 25
constexpr int kRowW = 96, kRowH = 216, kRowTop = 80;
constexpr int kEndPictureBuffer = 30;   // event pictures go to buffers 30/31
constexpr int kEndPictureW = 360, kEndPictureH = 185;
constexpr int kFadeInSteps = 100;
constexpr int kBandHeight = 25;

platform::Colour grey(int g) { return platform::Rgb(g, g, g); }

// Darkens (or, rising, brings back) everything on the panel by AND with a grey.
void and_panel(int g) { Status->Image.fill_box(0, 0, Status->Width, Status->Height, grey(g), platform::Rop::And); }

// Each AND works on the already darkened form, so a cleared bit stays cleared unless the form is
// redrawn. The grey runs from 252 at e = 2 down to 0 at e = 240.
void fade_map_out() {
    for (int e = 2; e <= 240; ++e) {
        int g = int(255 - e / 240.0 * 255);  // the whole part
        Form1->Image.fill_box(0, 0, Form1->Image.width(), Form1->Image.height(), grey(g), platform::Rop::And);
        Fie_Status->ForeColor = grey(g);
        Wait(25);
    }
}

void advance_counters() {
    // EndScroll[1] runs from -1 to -96 and then back to -1: 96 values, the same as kRowW, so the
    // picture row wraps without a jump.
    if (--EndScroll[0] < -140) EndScroll[0] = -1;
    if (--EndScroll[1] < -96) EndScroll[1] = -1;
    if (--EndScroll[2] < -20) EndScroll[2] = 0;
}

void print_at(int x, int y, const std::string& text) {
    Status->CurrentX = x;
    Status->CurrentY = y;
    Status->Print(text);
}

}  // namespace

void Ending_Start() {
    Bgm_Command(kMusicTitle, kBgmCloseAll);  // closing ignores the piece
    for (Control* c : Status_000) {
        c->Caption.clear();
        c->Transparent = true;
    }
    for (Control* c : Command3) c->Hide();
    RollText = Build_Roll_Text(Chara[0].Name);
    RollStart = 1;
    RollX = -10 * Len(RollText);  // far enough left that the first step fetches the first entry
    RollLine.clear();
    EndingTicks = 0;
    EndScroll.fill(0);
    // Must be read before the panel turns black below, or the old colour is lost.
    SavedBackColor = int32_t(Status->BackColor);
    EndingState = kEndingRoll;
    Status->BackColor = 0x000000;
    Status->Cls();
    Busy = 1;
    GameProgress.InputLock = 1;  // never released: the ending does not return to play
    Status->Move(Form_Inner_Width(), 0);
    fade_map_out();
    Status->Move(0, 0);
    Status->Show();
    Status->Set_Focus();
    Busy = 0;
    Timer6.Set_Enabled(true);
    // One figure is enough: at tick 300 it spawns the second, and the second and third each spawn
    // the next at their tick 500.
    Spawn_Walker(0, 60, 60);
}

void Draw_Ending_Background() {
    EndingTicks += 1;
    Status->BackColor = kSky;
    Status->Cls();
    Draw_Procession();
    // The counter is zero or negative, so the row starts at or past the right edge and drifts
    // right one pixel per step. Going down to x = -96 keeps the left edge covered.
    for (int x = Status->Width - EndScroll[1]; x >= -kRowW; x -= kRowW)
        Masked_Blit_Rect(Status->Image, x, kRowTop, kRowW, kRowH, kRowBuffer, 0, 0);
    advance_counters();
}

// Step_Roll sets kEndingRollOver when no entry is left; the next step then plays Final_Screen to
// its end before the state moves on.
void Ending_Step() {
    if (EndingState == kEndingFinalScreen || EndingState == kEndingNotRunning) return;
    if (EndingState == kEndingRollOver) {
        Final_Screen();
        EndingState = kEndingFinalScreen;
        return;
    }
    Draw_Ending_Background();
    Step_Roll();
    // Comes last so that the roll is dimmed too. The panel is redrawn every step, so the greys do
    // not add up: tick 1 gives 2, tick 99 gives 252.
    if (EndingTicks < kFadeInSteps) and_panel(int(EndingTicks / double(kFadeInSteps) * 255));
}

void Final_Screen() {
    const int h = Status->Height;
    // The figures walk on, but Step_Roll is not called, so the band stays empty. The grey falls
    // from 249 to 127, about half brightness.
    for (int frame = 1; frame <= 25; ++frame) {
        Draw_Ending_Background();
        Status->Image.fill_box(0, h - kBandHeight, Status->Width, kBandHeight, 0x000000);
        and_panel(int(255 - frame * 255 / 50.0));
        Wait(60);
    }
    int16_t size = kEndPictureW, code = 2;
    Load_Picture(size, kEndPictureBuffer, "1019", code, 1);
    const std::string credit = Final_Credit_Line();
    // Frame 0 has grey 0 and blackens the whole panel; whatever is not redrawn stays black, since
    // AND cannot brighten. Picture and text are redrawn because the previous AND cleared their
    // bits.
    for (int frame = 0; frame <= 20; ++frame) {
        platform::Bit_Blt(Status->Image, 0, 15, kEndPictureW, kEndPictureH, CG[kEndPictureBuffer]->Image, 0, 0);
        print_at(20, h - 60, Tr("The End..."));
        print_at(20, h - 40, credit);
        and_panel(int(frame * 255 / 20.0));
        Wait(50);
    }
    Status->ForeColor = 0xFFFFFF;
}

// Stays true on the final screen too.
bool Ending_Running() { return EndingState > kEndingNotRunning; }

// Resets the ending's own variables only; Timer6, InputLock and the walkers in the effect table
// are left alone.
void Reset_Ending() {
    EndingState = EndingTicks = RollX = 0;
    RollStart = 1;
    RollText.clear();
    RollLine.clear();
    EndScroll.fill(0);
}

void Register_Ending_Names() {
    Register_Value("EndingState", &EndingState);
    Register_Value("EndingTicks", &EndingTicks);
    Register_Value("RollStart", &RollStart);
    Register_Value("RollX", &RollX);
    Register_Value("RollText", &RollText);
    Register_Value("RollLine", &RollLine);
    Register_Array("EndScroll(#)", &EndScroll);
    VELDRAN_PROC(Ending_Start);
    VELDRAN_PROC(Ending_Step);
    VELDRAN_PROC(Spawn_Walker);
}

#pragma once
// Message boxes drawn inside the window as modal dialogs.  While one is open the event
// loop keeps running (timers tick); the caller gets the answer when it closes.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/surface.h"

namespace platform {

enum class MsgButtons { Ok, YesNo };
enum MsgAnswer { Msg_Ok = 1, Msg_Yes = 6, Msg_No = 7 };

int Msg_Box(const std::string& text, MsgButtons buttons = MsgButtons::Ok);

// On the headless host nobody sits in front of a box: whoever drives the game (a script, a
// player, a test's timer) answers it.  A box still open after a virtual hour there has nobody
// to answer it, and this ends the wait with the box's text instead of hanging.
constexpr uint32_t kHeadlessBoxPatienceMs = 3600000;
struct Unanswered_Box : std::runtime_error {
    explicit Unanswered_Box(const std::string& text)
        : std::runtime_error("a message box waited a virtual hour with nobody to answer it: \"" + text + "\"") {}
};

bool Msg_Open();
std::string Msg_Text();        // text of the open box, "" when none
int Msg_Last();                // answer of the last closed box (0 before any)
int Msg_Focus();               // answer the open box's focused button gives (0 when none is open)
int Msg_Count();               // boxes shown so far
void Msg_Answer(int answer);   // answer the open box (runner clicks, keys)
// A key while a box is open; true when it was used.  The arrows and Tab move the focus
// between the buttons; a held key's repeat presses nothing.
bool Msg_Key(int key, int shift = 0, bool repeat = false);
bool Msg_Click(int x, int y);  // a click while a box is open
void Msg_Render(Surface& out); // draw the open box over the window picture
void Msg_Reset();
void Msg_Close_All();         // forget the open boxes (the program has ended)

// The buttons a box shows, left to right, as button controls of their size, font and caption
// (in no window), named as the runner clicks them: "MsgBox.Yes".  The box draws each caption
// where the caption layout puts it in such a button (platform/forms/caption.h).
std::vector<std::unique_ptr<Control>> Msg_Buttons(MsgButtons buttons);

}  // namespace platform

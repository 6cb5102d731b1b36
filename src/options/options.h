#pragma once
// The options panel ConfigWaku: the heroine's name, the walking speed, the fuzzy HP
// judgement of battles, music and sound effects.  It slides in from the left; its button
// "閉じる" applies the settings and slides it out.
#include <array>

#include "platform/forms/forms.h"

extern platform::Control* Opt_Name;                  // the heroine's name, at most 8 characters
extern platform::Control* HPHard;                    // "あり": HPあいまい判定 on
extern platform::Control* Opt_BGM;                   // background music on
extern platform::Control* Opt_SE;                    // sound effects on
extern std::array<platform::Control*, 3> MsdSpd;     // walking speed "速い", "そこそこ", "おそめ"
extern platform::Control* Command1;                  // "閉じる"
extern std::array<platform::Control*, 5> Label1;     // the panel's labels (Label1(3) is not used)

void Options_Build_Controls();  // the panel's controls (called while Form1 is built)
void Options_Open();            // slide in, accelerating, and show the settings
void Options_Close();           // apply the settings and slide out, accelerating
void Options_Show();            // settings to controls
void Options_Apply();           // controls to settings
// Whether the name box holds only characters the save (code page 932) can keep; when not,
// a message box names the others and the name box gets the focus back.
bool Options_Name_Keepable();

// kWalkSpeeds (core/input_state.h) is the walking speed of each MsdSpd button.

void Register_Options_Names();

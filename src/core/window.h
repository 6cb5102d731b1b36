#pragma once
// The main window Form1: its controls, its six timers and its event handlers.
#include <array>

#include "platform/events.h"
#include "platform/forms.h"

using platform::Control;

extern platform::Form* Form1;                 // the main window (353 x 261 client area)
extern Control* Init_Dialog;                  // start-up notice panel
extern Control* Now_Loading;                  // "現在初期化中です。"
extern Control* waku;                         // battle command frame
extern std::array<Control*, 4> Command9;      // battle menu buttons
extern Control* Bun;                          // battle message line
extern Control* ConfigWaku;                   // options panel
extern Control* Status;                       // status screen and item shop panel
extern std::array<Control*, 2> Command3;      // shop buttons "やめとく", "買う"
extern std::array<Control*, 2> Status_000;    // panel labels
extern std::array<Control*, 4> TxtBox;        // TxtBox[1] floor table, TxtBox[3] scenario script
extern Control* Map_Map;                      // the current floor's map picture (never shown)
extern Control* Message;                      // the scene message window
extern std::array<Control*, 51> CG;           // off-screen picture buffers (CG[1..50] made at the new game)
extern Control* daun;                         // staging picture area
extern std::array<Control*, 2> Command2;      // scene choice buttons "1番", "2番"
extern Control* Label2;                       // a click advances scene text
extern Control* bunbun;                       // scene text
extern Control* mess;                         // battle and panel messages
extern Control* Fie_Status;                   // field status column beside the map

extern platform::Timer Timer1;  // 100 ms battle tick
extern platform::Timer Timer2;  // 2000 ms music keep-alive
extern platform::Timer Timer3;  // 40 ms map input and walking
extern platform::Timer Timer4;  // 1 ms one-shot: start the map
extern platform::Timer Timer5;  // 60 ms start-up and opening
extern platform::Timer Timer6;  // 60 ms ending

extern int16_t StartupDone;     // 0 until the first Timer5 tick has run the game setting; -1 after

// Builds Form1 with every control at its start position and look (also used by tests).
void Build_Form1();
// Creates CG[1..50] (run by the new-game setting).
void Create_Picture_Buffers();

void Form_Load();
void Form_Resize();
[[noreturn]] void Form_Unload();
void Form_KeyDown(int key, int shift);
void Form_KeyUp(int key, int shift);
void Message_KeyDown(int key, int shift);
void Label2_Click();
void Status_KeyDown(int key, int shift);
void Command1_Click();
void Command2_Click(int index);
void Command3_Click(int index);
void Timer1_Timer();
void Timer2_Timer();
void Timer3_Timer();
void Timer4_Timer();
void Timer5_Timer();
void Timer6_Timer();

// The window's inner width (the panels slide in from it).
int Form_Inner_Width();

#pragma once
// The main window Form1: its layout, its event handlers and its timers' handlers.  The
// controls and timers themselves are in core/window.h, for every module.
#include <cstdint>

#include "core/window.h"

extern int16_t StartupDone;     // 0 until the first Timer5 tick has run the game setting; -1 after

// Builds Form1 with every control at its start position and look, and installs its handlers
// (also used by tests).
void Build_Form1();

void Form_Load();
void Form_Resize();
[[noreturn]] void Form_Unload();
void Form_KeyDown(int key, int shift);
void Form_KeyUp(int key, int shift);
void Message_KeyDown(int key, int shift);
void Label2_Click();
void Status_KeyDown(int key, int shift);
void Status_Click();
void Menu_Entry_Click(int index);
void Shop_Line_Click(int index);  // a menu line of the shop (ShopLine)
void Command1_Click();
void Show_Loaded_Game();  // after a load: her floor, the options with "ろ～どかんりょう！", closed again
void Command2_Click(int index);
void Command3_Click(int index);
void Timer1_Timer();
void Timer2_Timer();
void Timer3_Timer();
void Timer4_Timer();
void Timer5_Timer();
void Timer6_Timer();

// language_redo.cpp: a change of language redraws the window's texts in the new one.
void Install_Language_Redo();

// Rebuilds Form1 when it exists (a fresh test); StartupDone back to 0.
void Reset_Form1();

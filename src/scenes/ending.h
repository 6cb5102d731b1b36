#pragma once
// The ending: the map fades out, a sky-coloured scene with a small procession and a
// one-line staff roll runs on the panel Status (Timer6), then the final screen stays.
#include <array>
#include <cstdint>
#include <string>

// EndingState: where the ending is.
constexpr int32_t kEndingNotRunning = 0;
constexpr int32_t kEndingRoll = 1;          // the ending scene and the staff roll
constexpr int32_t kEndingRollOver = 5;      // the roll is over: the next step shows the final screen
constexpr int32_t kEndingFinalScreen = 6;   // the final screen stays until the window is closed

extern int32_t EndingState;               // kEnding*
extern int32_t EndingTicks;               // steps since the ending began
extern std::string RollText;              // the whole roll, entries each followed by "\m"
extern int32_t RollStart;                 // 1-based position in RollText where the next entry begins
extern int32_t RollX;                     // x of the entry now scrolling
extern std::string RollLine;              // the entry now scrolling
extern std::array<int32_t, 3> EndScroll;  // background animation counters (EndScroll(1) moves the picture row)

void Ending_Start();
void Ending_Step();
bool Ending_Running();

// ending.cpp: the scene behind the roll, and the last screen.
void Draw_Ending_Background();
void Final_Screen();

// roll.cpp: the roll's text (cast built here, staff from the "credits" data text) and its steps.
struct Credits {
    std::string staff;        // the staff entries, each followed by "\m"
    std::string final_line;   // the credit line under "The End..."
    std::string problem;      // why the credits text could not be used as a whole; empty when fine
};
Credits Parse_Credits(const std::string& text);
std::string Build_Roll_Text(const std::string& heroine_name);
std::string Final_Credit_Line();
void Step_Roll();

// procession.cpp: the figures walking through the ending (effect objects of kinds 80..83).
int Spawn_Walker(int k, int x, int y);  // the slot taken, -1 when the table is full
void Draw_Procession();

void Reset_Ending();
void Register_Ending_Names();

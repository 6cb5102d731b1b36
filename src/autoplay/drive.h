#pragma once
// How the headless players (the autoplayer and the monkey) drive the game: they read what a
// person could see through the runner's state paths and send input through the headless host.
#include <cstdint>
#include <string>

#include "platform/forms/forms.h"

int64_t Read_Number(const std::string& path);  // a path's value as a number (texts: their leading number); 0 if unknown
std::string Read_Text(const std::string& path);  // a path's value as a text; "" if unknown
bool Shown(const platform::Control* c);          // the control exists and is visible along its parent chain

void Send_Key_Down(int key);
void Send_Key_Up(int key);
void Send_Click_Named(const std::string& control);  // a click on a control by its layout name
void Send_Mouse_Click(int x, int y);                // mouse down and up at a window point
void Send_Text(const std::string& utf8);            // committed text, as an input method sends it

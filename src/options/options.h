#pragma once
// The options panel ConfigWaku.

void Options_Build_Controls();  // the panel's controls (called while Form1 is built)
void Options_Open();
void Options_Close();

#pragma once
// The host's settings for the scenario runner (the settings in force, the settings screen's
// state, what the window and the mixer were given) and their start values.
void Register_Host_Settings_Names();
void Reset_Host_Settings();

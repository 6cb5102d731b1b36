#pragma once
// Every module of the game, in one fixed order: their names for the scenario runner and
// their start values.

// Hands the platform the game's actions (core/game_keys.h), then registers every module's state
// names and procedures (the tables are emptied first); a name registered twice throws
// std::logic_error.  The program calls it once at start.
void Register_All_Names();

// Puts every module's globals back to their start values (program start, or a fresh test).
void Reset_All();

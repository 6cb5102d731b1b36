#pragma once
// Play handed up from one subsystem to another above it.  The map, the battle and the scenes
// take turns: a step on the map starts a battle or the floor's scene, and a won scripted
// battle gives its scene back.  The one that hands over calls here; what runs is installed by
// the shell, which sees both sides, when it builds Form1.  So every include still runs down
// the layers: no subsystem includes one above it.
#include <string>

struct HandOvers {
    void (*battle)(const std::string& kind) = nullptr;  // Enter_Battle: "Nor", "Bos", "LBos" or "Cha"
    void (*scene)(int record) = nullptr;                // Start_Scene: the message window, then the record's scene
    void (*scene_after_battle)() = nullptr;             // Resume_Scene: the scene that started the battle goes on
};
void Set_Hand_Overs(const HandOvers& hand_overs);
// Without a shell (a test of one module) a hand-over does nothing.
void Hand_Over_To_Battle(const std::string& kind);
void Hand_Over_To_Scene(int record);
void Hand_Back_To_Scene();

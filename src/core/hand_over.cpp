/*
 * Forwards each hand-over through one shared table of function pointers; a null entry makes its
 * call do nothing.
 */
#include "core/hand_over.h"

namespace {
HandOvers g_hand_overs;  // installed by the shell with Form1
}

// Replaces the whole table, so an entry left unset becomes null again.
void Set_Hand_Overs(const HandOvers& hand_overs) { g_hand_overs = hand_overs; }

void Hand_Over_To_Battle(const std::string& kind) {
    if (g_hand_overs.battle) g_hand_overs.battle(kind);
}

void Hand_Over_To_Scene(int record) {
    if (g_hand_overs.scene) g_hand_overs.scene(record);
}

void Hand_Back_To_Scene() {
    if (g_hand_overs.scene_after_battle) g_hand_overs.scene_after_battle();
}

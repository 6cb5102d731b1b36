#pragma once
// The keys the game reads and the actions a player may bind to other keys and to controller
// buttons.  The platform knows no action of its own: the game hands it this table at start,
// and the settings file, the settings screen and every controller play by it.
#include "platform/settings/host_settings.h"

// The map's hot keys: the letters' own codes, which the game reads whatever key the player
// bound to them.
namespace hot_keys {
constexpr int Status = 'Q', Shop = 'I', AutoMap = 'M', Options = 'O', Save = 'S', Load = 'L';
}  // namespace hot_keys

// The actions of the table, by their place in it: the order of the settings screen's rows and
// of a new settings file.
namespace actions {
constexpr platform::Action Up{0}, Down{1}, Left{2}, Right{3}, Status{4}, Shop{5}, Automap{6}, Options{7}, Save{8},
    Load{9}, Confirm{10}, Cancel{11}, FastForward{12}, Next{13}, Settings{14};
}  // namespace actions

// Hands the platform the table (once at start, before the settings are read).
void Install_Game_Actions();

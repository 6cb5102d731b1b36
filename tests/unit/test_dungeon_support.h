#pragma once
// Shared set-up for the map and scene tests: small hand-drawn floors, a small script,
// and a "player" that answers page waits and choices from inside the waits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game_test.h"
#include "dungeon/dungeon.h"
#include "gfx/pictures.h"
#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "platform/text.h"
#include "script/script.h"
#include "shell/form1.h"
#include "core/random.h"
#include "shell/modules.h"

namespace test_support {

// A floor picture from rows of characters at its top-left corner; the rest is wall.
// '.' floor, 'r' the floor colour (1, 0, 0), 'U' up, 'D' down, 'W' warp, 'u' up 2,
// 'd' down 2, anything else wall.
inline void Use_Floor(const std::vector<std::string>& rows) {
    platform::Surface floor(100, 100, 0x000000);
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            platform::Colour c = 0x000000;
            switch (rows[y][x]) {
            case '.': c = 0xFFFFFF; break;
            case 'r': c = 0x010000; break;
            case 'U': c = 0xFF0000; break;
            case 'D': c = 0x0000FF; break;
            case 'W': c = 0x00FF00; break;
            case 'u': c = 0xFFFF00; break;
            case 'd': c = 0x00FFFF; break;
            default: break;
            }
            floor.set(int(x), int(y), c);
        }
    Map_Map->Set_Picture(floor);
}

// The scenario text of a test: records joined with CR LF, as the layout carries them.
inline void Use_Script(const std::vector<std::string>& records) {
    std::string text;
    for (const std::string& r : records) text += r + "\r\n";
    ScriptStore[1] = text;
}

// Answers every page wait after `delay` ms and every choice with the next of `choices`;
// remembers what the text label showed at each page wait.
struct Player {
    platform::Timer timer{"Player"};
    std::vector<std::string> pages;
    std::vector<uint32_t> wait_started;  // tick at which each page wait began
    std::vector<uint32_t> wait_lasted;   // how long each page wait polled
    std::vector<int> choices;
    size_t next_choice = 0;
    int delay = 5;
    int waited = 0;

    explicit Player(std::vector<int> picks = {}) : choices(std::move(picks)) {
        timer.handler = [this] { tick(); };
        timer.Set_Interval(1);
        timer.Set_Enabled(true);
    }
    void tick() {
        if (PageWait == 1) {
            if (waited == 0) {
                pages.push_back(bunbun->Caption);
                wait_started.push_back(platform::Tick());
            }
            if (++waited >= delay) {
                waited = 0;
                wait_lasted.push_back(platform::Tick() - wait_started.back());
                Message_Advance();
            }
        } else if (Command2[0]->Visible && ChoiceNo == 0 && next_choice < choices.size()) {
            Choice_Clicked(choices[next_choice++]);
        }
    }
};

// Every test starts from a fresh game state, window and picture buffers, with the
// new-game view settings.
struct MapTest : GameDataTest {
    void SetUp() override;  // test_fixtures.cpp
};

}  // namespace test_support

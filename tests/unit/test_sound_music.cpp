// The music commands and sound effects on the headless host: the media layer's devices,
// Bgm_Command's modes and guards, the keep-alive loop, and Play_Se.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game_test.h"
#include "fixtures/sound/smf_builder.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/media/media.h"
#include "platform/resources.h"
#include "shell/form1.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "shell/modules.h"
#include "core/wait.h"
#include "sound/sound.h"

namespace fs = std::filesystem;
using platform::Mci_Send;
using platform::Media_Log;

namespace {

// Piece i lasts (i + 1) seconds; piece 7 is missing and piece 8 is not a MIDI file.
fs::path make_program_folder() {
    // The process id keeps test runs that go on at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("veldran_sound_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (int i = 0; i < 10; ++i) {
        fs::path file = dir / ("bgm" + std::to_string(i) + ".mid");
        // Removed before the skip below, so piece 7 is missing even when the folder is left from
        // an earlier run with the same process id.
        fs::remove(file);
        if (i == 7) continue;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read.
        std::ofstream(file, std::ios::binary) << (i == 8 ? std::string("not music") : fixture::piece_of(uint32_t(i + 1) * 1000));
    }
    return dir;
}

// Searching backwards from position 0 matches only at the start, which makes this a prefix test.
// It counts the commands logged, including those that fail: opening all pieces counts ten although
// only eight devices open.
int count_commands(const std::string& prefix) {
    const auto& all = Media_Log().commands;
    return int(std::count_if(all.begin(), all.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

// Sets up the program folder with its ten piece names, both sound switches on and an empty command
// line, so that each test starts with nothing muted.
struct Music : test_support::GameTest {
    fs::path dir;
    void SetUp() override {
        GameTest::SetUp();
        dir = make_program_folder();
        // The folder must be set before Init_Sound, which builds the BgmFile paths from it.
        platform::Set_Program_Folder(dir.string());
        GameProgress.BgmOn = 1;
        GameProgress.SeOn = 1;
        CommandLine.clear();
        Init_Sound();
    }
    void TearDown() override {
        Reset_All();
        fs::remove_all(dir);
    }
    void open_all() {
        // Pieces 7 and 8 each cause a warning on stderr. It is captured to keep the test output
        // quiet and to let a test look at the text.
        testing::internal::CaptureStderr();
        // Mode 0 opens the whole table, not just the piece passed.
        Bgm_Command(5, 0);
        warnings = testing::internal::GetCapturedStderr();
    }
    std::string warnings;
};

}  // namespace

TEST_F(Music, TheFileTableNamesEachPieceInTheProgramFolder) {
    EXPECT_EQ(BgmFile[5], (dir / "bgm5.mid").string());
    // The trailing slash must not be doubled in the paths. The table follows the new folder only
    // after Init_Sound has run again.
    platform::Set_Program_Folder("/games/veldran/");
    Init_Sound();
    EXPECT_EQ(BgmFile[0], "/games/veldran/bgm0.mid");
    EXPECT_EQ(BgmFile[9], "/games/veldran/bgm9.mid");
}

TEST_F(Music, OpenAllOpensEveryPieceThatCanPlayAndNamesTheOthersOnce) {
    open_all();
    EXPECT_EQ(platform::Media_Open_Devices(), 8);
    EXPECT_EQ(count_commands("open \""), 10);
    EXPECT_EQ(Media_Log().commands[0], "open \"" + BgmFile[0] + "\" alias bgm0");
    // The caption shows one path at a time and is left with the last, even though two pieces
    // before it failed.
    EXPECT_EQ(Now_Loading->Caption, "現在初期化中です。\r\n" + BgmFile[9]);
    EXPECT_NE(warnings.find(BgmFile[7] + " is missing"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find(BgmFile[8] + " cannot be played"), std::string::npos) << warnings;
    // Two line ends mean one line for the missing file and one for the file that is not music.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 2) << warnings;
    EXPECT_EQ(Mci_Send("status bgm3 mode"), "stopped");  // a fresh device has not played yet
    EXPECT_EQ(Mci_Send("status bgm3 length"), "4000");
}

TEST_F(Music, CommandsToUnknownOrUnopenedDevicesFailSilently) {
    open_all();
    // Besides unknown aliases, the list holds a verb that is not supported, a quote that is not
    // closed, a status without an item and a start other than 0. Each must give an empty answer.
    for (const char* command : {"status bgm7 mode", "play bgm7 from 0", "status bgm42 mode", "seek bgm1 to start",
                                "", "open \"unterminated alias bgm1", "status bgm1", "play bgm1 from 500"}) {
        EXPECT_EQ(Mci_Send(command), "") << command;
    }
    // This looks at the devices and not at the answers: neither play command in the list has
    // started a piece.
    EXPECT_EQ(platform::Media_Playing(), "");
    EXPECT_EQ(Mci_Send(std::string("open \"") + BgmFile[1] + "\" alias bgm1"), "");  // the alias is taken
    EXPECT_EQ(platform::Media_Open_Devices(), 8);
    EXPECT_EQ(Mci_Send("STATUS BGM1 MODE"), "stopped");  // aliases and verbs ignore case
}

TEST_F(Music, APiecePlaysForItsLengthAndOnlyOnePlaysAtATime) {
    open_all();
    Mci_Send("play bgm1 from 0");
    Wait(1000);
    EXPECT_EQ(Mci_Send("status bgm1 mode"), "playing");
    // Starting a piece stops the one before it, although piece 1 still has about half of its two
    // seconds to go.
    Mci_Send("play bgm0 from 0");
    EXPECT_EQ(Mci_Send("status bgm1 mode"), "stopped");
    EXPECT_EQ(platform::Media_Playing(), "bgm0");
    Wait(999);
    EXPECT_EQ(Mci_Send("status bgm0 mode"), "stopped");  // 1001 ms: piece 0 has played its second
    Mci_Send("play bgm2 from 0");
    Mci_Send("stop bgm2");
    EXPECT_EQ(Mci_Send("status bgm2 mode"), "stopped");
    // A stopped device still answers to its alias; a closed one is unknown, so the answer changes
    // from "stopped" to empty.
    Mci_Send("close bgm2");
    EXPECT_EQ(Mci_Send("status bgm2 mode"), "");
}

TEST_F(Music, ModesAsTabled) {
    open_all();
    Bgm_Command(3, 1);  // play: starts the stopped piece, makes it current, starts the loop timer
    EXPECT_EQ(BgmNo, 3);
    EXPECT_EQ(platform::Media_Playing(), "bgm3");
    EXPECT_TRUE(Timer2.Enabled());

    Bgm_Command(3, 2);  // stop all
    EXPECT_EQ(platform::Media_Playing(), "");
    EXPECT_FALSE(Timer2.Enabled());
    // Stop goes to all ten aliases, including the two whose devices never opened.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(count_commands("stop bgm" + std::to_string(i)), 1) << i;

    Bgm_Command(4, 3);  // keep looping: plays the piece asked for, leaves BgmNo alone
    EXPECT_EQ(platform::Media_Playing(), "bgm4");
    EXPECT_EQ(BgmNo, 3);
    EXPECT_FALSE(Timer2.Enabled());

    Bgm_Command(6, 4);  // switch
    EXPECT_EQ(platform::Media_Playing(), "bgm6");
    EXPECT_EQ(BgmNo, 6);
    EXPECT_TRUE(Timer2.Enabled());

    // The count of commands sent must stay the same, which shows that an unknown mode does nothing
    // at all.
    int sent = Media_Log().commands_sent;
    Bgm_Command(1, 5);  // no such mode
    Bgm_Command(1, -1);
    EXPECT_EQ(Media_Log().commands_sent, sent);

    Bgm_Command(0, 10);  // close all
    EXPECT_EQ(platform::Media_Open_Devices(), 0);
    // Close, too, is sent for all ten pieces while only eight devices were open.
    EXPECT_EQ(count_commands("close bgm"), 10);
}

// Modes 1 and 3 leave a piece alone while it is playing, so its position runs on past 2000 ms.
// Mode 4 plays from 0 even when the same piece is already running, which is the second play
// command.
TEST_F(Music, PlayContinuesTheCurrentPieceWhileSwitchRestartsIt) {
    open_all();
    Bgm_Command(5, 1);
    Wait(2000);
    Bgm_Command(5, 1);
    EXPECT_GE(platform::Media_Position(), 2000);
    Bgm_Command(5, 3);
    EXPECT_GE(platform::Media_Position(), 2000);
    EXPECT_EQ(count_commands("play bgm5"), 1);
    Bgm_Command(5, 4);
    EXPECT_EQ(platform::Media_Position(), 0);
    EXPECT_EQ(count_commands("play bgm5"), 2);
}

TEST_F(Music, TheLoopTimerRestartsAFinishedPieceWithinTwoSeconds) {
    open_all();
    // These pieces last 1, 3 and 7 seconds. None is a multiple of the two-second beat, so when the
    // beat starts with the piece, its end and its restart do not fall on the same moment and the
    // loop below can see the gap.
    for (int piece : {0, 2, 6}) {
        Bgm_Command(piece, 4);
        uint32_t started = platform::Tick(), ended = 0, restarted = 0;
        uint32_t length = uint32_t(piece + 1) * 1000;
        // Zero means not seen yet. The limit of five seconds past the piece's length ends the loop
        // when no restart comes, and the check after it then fails.
        while (!restarted && platform::Tick() - started < length + 5000) {
            Wait(9);  // 10 ms steps
            bool on = platform::Media_Playing() == "bgm" + std::to_string(piece);
            if (!on && !ended) ended = platform::Tick();
            if (on && ended) restarted = platform::Tick();
        }
        ASSERT_NE(ended, 0u) << piece;
        ASSERT_NE(restarted, 0u) << "piece " << piece << " was not restarted";
        EXPECT_GE(ended - started, length) << piece;
        // The end is noticed at the next poll, so it may appear up to one 10 ms step late.
        EXPECT_LE(ended - started, length + 10) << piece;
        EXPECT_LE(restarted - ended, 2000u) << piece;
    }
}

// The switch is found anywhere in the command line and case matters: "x-mx" mutes the music, "-M"
// does not. With BgmOn at 0 only modes 0, 1 and 2 get through; 3, 4 and 10 send nothing.
TEST_F(Music, GuardsOfTheMusicSwitches) {
    struct Case {
        const char* command_line;
        int bgm_on;
        int mode;
        bool sends;
    } cases[] = {
        {"-m", 1, 0, false}, {"-m", 1, 1, false}, {"-m", 1, 2, false}, {"-m", 1, 3, false}, {"-m", 1, 4, false},
        {"-m", 1, 10, false}, {"x-mx", 1, 0, false}, {"-M", 1, 1, true}, {"-w", 1, 1, true},
        {"", 0, 0, true}, {"", 0, 1, true}, {"", 0, 2, true}, {"", 0, 3, false}, {"", 0, 4, false}, {"", 0, 10, false},
        {"", 1, 3, true}, {"", 1, 4, true}, {"", 1, 10, true},
    };
    for (const Case& c : cases) {
        // The reset returns the command count to zero, so each case is judged by its own command.
        // The form and the file table are then set up again, as mode 0 writes to the Now_Loading
        // caption.
        Reset_All();
        Build_Form1();
        Init_Sound();
        CommandLine = c.command_line;
        GameProgress.BgmOn = c.bgm_on;
        // A value other than the piece asked for, so that a change of the current piece shows.
        BgmNo = 2;
        testing::internal::CaptureStderr();
        Bgm_Command(1, c.mode);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(Media_Log().commands_sent > 0, c.sends) << "'" << c.command_line << "' BgmOn " << c.bgm_on << " mode " << c.mode;
        // The condition covers both parts before the question mark: only mode 1 or 4, and only
        // when it gets through, makes piece 1 current.
        EXPECT_EQ(BgmNo, c.sends && (c.mode == 1 || c.mode == 4) ? 1 : 2) << c.command_line << " mode " << c.mode;
    }
}

TEST_F(Music, TheKeepAliveRestartsAFinishedPieceEveryTwoSeconds) {
    open_all();
    Bgm_Command(0, 1);  // piece 0 lasts a second; playing it starts the keep-alive from now
    const uint32_t start = platform::Tick();
    // A Wait(n) lasts n + 1 ms of ticks, so 1997 and then 1 add up to 1998 + 2 = 2000.
    Wait(1997);  // to 1998 ms: the piece ended at 1000 and waits for the keep-alive
    EXPECT_EQ(Mci_Send("status bgm0 mode"), "stopped");
    Wait(1);  // to 2000 ms
    EXPECT_EQ(platform::Tick_Diff(platform::Tick(), start), 2000);
    EXPECT_EQ(Mci_Send("status bgm0 mode"), "playing");
    EXPECT_EQ(count_commands("play bgm0 from 0"), 2);
    Wait(1999);  // to 4000 ms: once more, on the beat
    EXPECT_EQ(count_commands("play bgm0 from 0"), 3);
}

// With BgmOn at 0 mode 2 still gets through, but modes 4 and 3 are held back, so the switch to
// piece 6 leaves no trace of its own. The piece is remembered only because the caller sets BgmNo
// itself; mode 1 then starts it once music is on.
TEST_F(Music, WithMusicOffABattleStillChangesThePieceThatPlaysLater) {
    open_all();
    GameProgress.BgmOn = 0;
    Bgm_Command(BgmNo, 2);  // a normal battle starts
    BgmNo = 6;
    Bgm_Command(6, 4);
    Bgm_Command(BgmNo, 3);  // the battle timer's keep-alive
    EXPECT_EQ(platform::Media_Playing(), "");
    GameProgress.BgmOn = 1;  // the options panel switches music on
    Bgm_Command(BgmNo, 1);
    EXPECT_EQ(platform::Media_Playing(), "bgm6");
}

// Uses the set-up of Music under a suite name of its own; SeOn is 1 there, so effects play unless
// a test says otherwise.
struct Effects : Music {};

// Effect n is resource 101 + n, so effect 3 is 104 and effect 14 would be 115. A number without a
// resource changes neither the count nor the last effect.
TEST_F(Effects, PlaySeHandsTheResourceToThePlayer) {
    Play_Se(3);
    EXPECT_EQ(SeCount, 1);
    EXPECT_EQ(LastSe, 3);
    EXPECT_EQ(SeBuffer, std::string(platform::Resource_Wave(104)));
    EXPECT_EQ(Media_Log().effects_played, 1);
    Play_Se(14);  // there is no resource 115: nothing happens
    Play_Se(-200);
    EXPECT_EQ(SeCount, 1);
    EXPECT_EQ(LastSe, 3);
}

// The switch "-w" is searched for like "-m": anywhere in the line and with case. The two are
// independent, so "-m" alone leaves the effects on.
TEST_F(Effects, GuardsOfTheEffectSwitches) {
    struct Case {
        const char* command_line;
        int se_on;
        bool plays;
    } cases[] = {{"", 1, true}, {"-w", 1, false}, {"-m -w", 1, false}, {"a-wb", 1, false}, {"-W", 1, true},
                 {"-m", 1, true}, {"", 0, false}};
    for (const Case& c : cases) {
        // Sets the counters back to zero, so each case expects 1 or 0 and not a running total.
        Reset_All();
        CommandLine = c.command_line;
        GameProgress.SeOn = c.se_on;
        Play_Se(12);
        EXPECT_EQ(Media_Log().effects_played, c.plays ? 1 : 0) << "'" << c.command_line << "' SeOn " << c.se_on;
        EXPECT_EQ(SeCount, c.plays ? 1 : 0) << c.command_line;
    }
}

// An effect counts as cut only if it is still sounding when the next one starts. It also stays in
// the count of played effects, so four calls give four played and two cut.
TEST_F(Effects, TheNextEffectCutsOffTheOneStillPlaying) {
    Play_Se(0);      // the longest effect, about two seconds
    Wait(100);
    Play_Se(13);     // a tick of 22 ms cuts it off
    EXPECT_EQ(Media_Log().effects_cut, 1);
    Wait(200);
    Play_Se(12);     // the tick had ended: nothing is cut
    EXPECT_EQ(Media_Log().effects_cut, 1);
    // No time passes since the call before, so that effect is still sounding and is cut.
    Play_Se(12);
    EXPECT_EQ(Media_Log().effects_cut, 2);
    EXPECT_EQ(Media_Log().effects_played, 4);
}

TEST_F(Effects, ABrokenImageIsNamedOnceAndPlaysNothing) {
    testing::internal::CaptureStderr();
    // The image goes straight to the player, without the resource lookup of Play_Se. It has the
    // RIFF and WAVE marks but no usable chunks. Three attempts must give only one warning line.
    for (int i = 0; i < 3; ++i) platform::Play_Wave("RIFF....WAVEjunk");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Media_Log().effects_played, 0);
    EXPECT_NE(err.find("sound effect cannot be played"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// The beep has its own counter and also appears in the log's list of events.
TEST_F(Effects, TheBeepIsLogged) {
    platform::Beep();
    EXPECT_EQ(Media_Log().beeps, 1);
    EXPECT_EQ(Media_Log().events.back(), "beep");
}

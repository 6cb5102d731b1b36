// The monkey: random input at random virtual times, and a watch on the game while it plays.
// It runs inside the event pump of the headless host, like the autoplayer, and sends only
// input (keys, clicks, typed text); message boxes are answered with keys and clicks too.
#include "autoplay/monkey.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/drive.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/files.h"
#include "platform/forms/msgbox.h"
#include "persist/save_check.h"
#include "persist/save_load.h"
#include "scenes/ending.h"
#include "scenes/opening.h"
#include "script/script.h"
#include "shell/form1.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/input_state.h"
#include "core/program_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "core/game_keys.h"
#include "shell/modules.h"
#include "runner/runner.h"

namespace fs = std::filesystem;
using platform::Control;
using platform::Kind;

namespace {

constexpr uint32_t kHour = 3600u * 1000u;
constexpr int32_t kHangLimit = 10 * 60 * 1000;       // input must be taken again within this
constexpr uint64_t kStillTurnLimit = 2'000'000;      // turns in one virtual millisecond: a spin

struct Restart { std::string why; };  // back to the title (the ending's final screen)
struct Stop { int code; };            // the hours are over, or something is broken

double rss_mb() {  // resident memory now
    std::ifstream statm("/proc/self/statm");
    long pages_total = 0, pages_resident = 0;
    statm >> pages_total >> pages_resident;
    return double(pages_resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peak_rss_mb() {  // the kernel's high-water mark, which lags the page count a little
    struct rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    return std::max(double(u.ru_maxrss) / 1024.0, rss_mb());
}

// Every control a click could reach now: shown, enabled, and either a kind that takes clicks
// or one with a click handler.
void collect_clickable(Control* c, std::vector<Control*>& out) {
    for (Control* child : c->children) {
        if (!child->Visible) continue;
        bool takes = child->kind == Kind::Button || child->kind == Kind::CheckBox || child->kind == Kind::OptionButton ||
                     child->kind == Kind::ListBox || child->kind == Kind::TextBox || child->on_click;
        if (takes && child->Enabled && child->Width > 0 && child->Height > 0) out.push_back(child);
        collect_clickable(child, out);
    }
}

bool Map_Takes_Keys() {
    return Timer3.Enabled() && !Timer3.Running() && Busy == 0 && GameProgress.InputLock == 0 &&
           GameProgress.EncounterLeft > 0 && ConfigWaku->Left == 0;
}

class Monkey {
public:
    Monkey(uint64_t seed, double hours)
        : seed_(seed), rng_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull),
          end_(uint32_t(hours * kHour)) {}

    void turn() {
        uint32_t now = platform::Host_Tick();  // the turn hook keeps the host's time
        watch_the_clock(now);
        release_keys(now);
        watch(now);
        if (platform::Tick_Diff(now, next_) < 0) return;
        act(now);
    }

    std::optional<uint32_t> next_due() const {
        uint32_t due = next_;
        auto sooner = [&](uint32_t t) { if (platform::Tick_Diff(t, due) < 0) due = t; };
        for (auto& k : key_ups_) sooner(k.first);
        sooner(end_);
        sooner(next_hour_);
        return due;
    }

    // The game has ended or is sent back to the title: the watch starts again with it.
    void restarted(const std::string& why, uint32_t now) {
        ++restarts_;
        if (restarts_ <= 20 || restarts_ % 100 == 0)
            std::printf("monkey: restart %d at %.3f virtual hours: %s\n", restarts_, hours(now), why.c_str());
        key_ups_.clear();
        in_battle_ = leaving_ = false;
        last_ready_ = now;
        final_screen_since_.reset();
    }

    void summary(uint32_t now) const {
        std::printf(
            "monkey: seed %llu: %.2f virtual hours, %d battles, %d keys, %d clicks, %d texts, %d restarts, "
            "RSS %.1f MB, peak RSS %.1f MB\n",
            static_cast<unsigned long long>(seed_), hours(now), battles_, keys_, clicks_, texts_, restarts_, rss_mb(),
            peak_rss_mb());
        std::fflush(stdout);
    }

private:
    static double hours(uint32_t now) { return now / double(kHour); }

    [[noreturn]] void violation(uint32_t now, const std::string& what) const {
        std::printf("monkey: seed %llu: VIOLATION at %.3f virtual hours (tick %u, after %d battles): %s\n",
                    static_cast<unsigned long long>(seed_), hours(now), now, battles_, what.c_str());
        summary(now);
        throw Stop{1};
    }

    // ------------------------------------------------------------ the watch
    void watch_the_clock(uint32_t now) {
        if (now != last_tick_) {
            last_tick_ = now;
            still_turns_ = 0;
        } else if (++still_turns_ > kStillTurnLimit) {
            violation(now, "the virtual clock stands still: the event pump spins without waiting (" + state() + ")");
        }
    }

    void watch(uint32_t now) {
        if (platform::Tick_Diff(now, end_) >= 0) {
            summary(now);
            throw Stop{0};
        }
        if (platform::Tick_Diff(now, next_hour_) >= 0) {
            next_hour_ += kHour;
            std::printf("monkey: hour %.0f: %d battles, %d keys, %d clicks, RSS %.1f MB\n", hours(now), battles_, keys_,
                        clicks_, rss_mb());
            std::fflush(stdout);
        }
        watch_battles(now);
        watch_input(now);
        if (EndingState == kEndingFinalScreen) {  // the final screen stays for good: start again from the title
            if (!final_screen_since_) final_screen_since_ = now;
            if (platform::Tick_Diff(now, *final_screen_since_) > 5000) throw Restart{"the final screen"};
        }
    }

    void watch_battles(uint32_t now) {
        bool fighting = Shown(waku) && Timer1.Enabled();
        if (fighting && !in_battle_) {
            in_battle_ = true;
            leaving_ = false;
            ++battles_;
        }
        if (!in_battle_) return;
        if (!Timer1.Enabled()) leaving_ = true;
        // Left: the exit animation is over (the panels are gone, the message line emptied)
        // and the count-down to the next encounter has been set right after.
        if (leaving_ && !Shown(waku) && BattlePhase == kPhaseSetUp && mess->Caption.empty()) {
            in_battle_ = leaving_ = false;
            check_after_battle(now);
        }
    }

    void check_after_battle(uint32_t now) {
        std::string fault = After_Battle_Fault();
        if (!fault.empty()) violation(now, "after battle " + std::to_string(battles_) + ": " + fault + " (" + state() + ")");
    }

    void watch_input(uint32_t now) {
        if (In_Long_Scene() || Input_Taken()) {
            last_ready_ = now;
        } else if (platform::Tick_Diff(now, last_ready_) > kHangLimit) {
            violation(now, "no input taken for ten virtual minutes (" + state() + ")");
        }
        bool on_map = Map_Takes_Keys();
        if (on_map && (Chara[0].HP > Chara[0].MaxHP || Chara[0].WP > Chara[0].MaxWP))
            violation(now, "on the map: HP " + std::to_string(Chara[0].HP) + "/" + std::to_string(Chara[0].MaxHP) + ", WP " +
                               std::to_string(Chara[0].WP) + "/" + std::to_string(Chara[0].MaxWP));
        // Whenever the map takes keys again, a save of the moment must be one a load accepts.
        if (on_map && !on_map_)
            if (SaveFault fault = Check_Current_Game())
                violation(now, "on the map: a load would refuse this save: " + fault.why);
        on_map_ = on_map;
    }

    static std::string state() {
        auto n = [](const char* name, int64_t v) { return std::string(name) + " " + std::to_string(v) + " "; };
        return n("OpeningState", OpeningState) + n("EndingState", EndingState) + n("Busy", Busy) +
               n("InputLock", GameProgress.InputLock) + n("EncounterLeft", GameProgress.EncounterLeft) +
               n("BattlePhase", BattlePhase) + n("MenuState", MenuState) + n("Timer1", Timer1.Enabled()) +
               n("Timer3", Timer3.Enabled()) + n("Timer3.Running", Timer3.Running()) + n("Timer4", Timer4.Enabled()) +
               n("SceneActive", GameProgress.SceneActive) + n("PageWait", PageWait) +
               n("Message", Shown(Message)) + n("Status", Shown(Status)) + n("ConfigWaku.Left", ConfigWaku->Left) +
               n("ShopMode", Read_Number("ShopMode")) + n("ShopBusy", Read_Number("ShopBusy")) + "MsgBox \"" +
               platform::Msg_Text() + "\"";
    }

    // ------------------------------------------------------------ the dice
    uint64_t next_random() {  // xorshift64*, apart from the game's own generator
        rng_ ^= rng_ >> 12;
        rng_ ^= rng_ << 25;
        rng_ ^= rng_ >> 27;
        return rng_ * 0x2545F4914F6CDD1Dull;
    }
    double rnd() { return double(next_random() >> 11) / 9007199254740992.0; }
    int between(int low, int high) { return low + int(rnd() * (high - low + 1)); }
    template <size_t N>
    int pick(const int (&from)[N]) { return from[size_t(rnd() * N)]; }

    // ------------------------------------------------------------ input
    void press(int key, uint32_t now, int hold) {
        Send_Key_Down(key);
        ++keys_;
        uint32_t up = now + uint32_t(hold);
        auto at = key_ups_.begin();
        while (at != key_ups_.end() && platform::Tick_Diff(at->first, up) <= 0) ++at;
        key_ups_.insert(at, {up, key});
    }

    void release_keys(uint32_t now) {
        while (!key_ups_.empty() && platform::Tick_Diff(now, key_ups_.front().first) >= 0) {
            Send_Key_Up(key_ups_.front().second);
            key_ups_.pop_front();
        }
    }

    // The game's key set: mostly arrows (so she walks and meets enemies), Enter and Escape,
    // the map's hot keys, and now and then any other key (not F1: it opens the host's settings,
    // which hold the game still, and the monkey plays the game).
    int random_key() {
        static const int arrows[] = {37, 38, 39, 40};
        static const int hot[] = {hot_keys::Status,  hot_keys::Shop, hot_keys::AutoMap,
                                  hot_keys::Options, hot_keys::Save, hot_keys::Load};
        static const int other[] = {8, 9, 32, 113, 114, 116, 121, 123, '0', '5', '9', 'A', 'Y', 'N', 'Z', 'X'};
        double r = rnd();
        if (r < 0.55) return pick(arrows);
        if (r < 0.70) return 13;
        if (r < 0.77) return 27;
        if (r < 0.88) return pick(hot);
        if (r < 0.94) return 'A' + between(0, 25);
        return pick(other);
    }

    void press_random_key(uint32_t now) {
        int key = random_key();
        bool arrow = key >= 37 && key <= 40;
        press(key, now, arrow ? between(20, 2500) : between(15, 200));
    }

    void click_random_control() {
        std::vector<Control*> targets;
        collect_clickable(Form1, targets);
        if (targets.empty() || rnd() < 0.1) {  // anywhere in the window
            Send_Mouse_Click(between(0, 352), between(0, 260));
        } else {
            Control* c = targets[size_t(rnd() * targets.size())];
            Send_Mouse_Click(c->Screen_X() + between(0, c->Width - 1), c->Screen_Y() + between(0, c->Height - 1));
        }
        ++clicks_;
    }

    void type_random_text() {
        static const char* pieces[] = {"a", "Z", "9", " ", "ジ", "ャ", "ン", "ヌ", "漢", "字", "ｶﾅ", "～", "！", "\\", "\"", "%s"};
        std::string text;
        for (int i = between(1, 12); i > 0; --i) text += pieces[size_t(rnd() * 16)];
        Send_Text(text);
        ++texts_;
    }

    // A message box: the keys it knows, a click on or near its buttons, or anything at all.
    void answer_box(uint32_t now) {
        static const int box_keys[] = {13, 13, 32, 27, 'Y', 'N', 'Y', 37, 39, 9};
        double r = rnd();
        if (r < 0.6) return press(pick(box_keys), now, between(15, 120));
        if (r < 0.85) {
            Send_Mouse_Click(between(90, 260), between(130, 170));  // where the buttons sit
            ++clicks_;
            return;
        }
        press_random_key(now);
    }

    void act(uint32_t now) {
        if (platform::Msg_Open()) {
            answer_box(now);
        } else {
            double r = rnd();
            Control* focus = Form1->focus;
            if (r < 0.55) press_random_key(now);
            else if (r < 0.93) click_random_control();
            else if (focus && focus->kind == Kind::TextBox && focus->Shown()) type_random_text();
            else press_random_key(now);
        }
        // Mostly a person's pace; now and then a long look at the screen.
        next_ = now + uint32_t(rnd() < 0.03 ? between(2000, 20000) : between(20, 600));
    }

    uint64_t seed_;
    uint64_t rng_;
    uint32_t end_;
    uint32_t next_ = 0;
    uint32_t next_hour_ = kHour;
    uint32_t last_tick_ = 0;
    uint64_t still_turns_ = 0;
    uint32_t last_ready_ = 0;
    std::optional<uint32_t> final_screen_since_;
    std::deque<std::pair<uint32_t, int>> key_ups_;  // key releases due, earliest first
    bool in_battle_ = false;
    bool leaving_ = false;
    bool on_map_ = false;  // the map took keys at the last look
    int battles_ = 0, keys_ = 0, clicks_ = 0, texts_ = 0, restarts_ = 0;
};

// The monkey saves and loads at random: it plays in a copy of the program folder's data and
// music files, so the real folder's save is never touched.
std::optional<fs::path> scratch_program_folder() {
    std::error_code ec;
    fs::path from = platform::Program_Folder();
    fs::path to = fs::temp_directory_path(ec) / ("veldran-monkey-" + std::to_string(::getpid()));
    fs::remove_all(to, ec);
    if (!fs::create_directories(to, ec)) {
        std::cerr << "veldran: --monkey: cannot create " << to << ": " << ec.message() << "\n";
        return std::nullopt;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
        std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".dat" && ext != ".mid" && ext != ".csv")) continue;
        if (!fs::copy_file(e.path(), to / e.path().filename(), ec)) {
            std::cerr << "veldran: --monkey: cannot copy " << e.path() << ": " << ec.message() << "\n";
            return std::nullopt;
        }
    }
    if (ec) {
        std::cerr << "veldran: --monkey: cannot read the program folder " << from << ": " << ec.message() << "\n";
        return std::nullopt;
    }
    return to;
}

// Ends the running game as closing the window would (its music and timers stop).
void close_game() {
    try {
        Form_Unload();
    } catch (const platform::Program_End&) {
    }
}

// A fresh main window and start values, as at program start; the virtual clock goes on.
void start_again(const std::string& command_line) {
    platform::Msg_Reset();
    platform::Set_Program_Ended(false);
    Reset_All();
    Build_Form1();
    CommandLine = command_line;
}

}  // namespace

int Run_Monkey(const MonkeyOptions& options) {
    std::optional<fs::path> folder = scratch_program_folder();
    if (!folder) return 2;
    platform::Set_Program_Folder(folder->string());
    Set_Save_Folder(folder->string());
    const std::string command_line = CommandLine;
    Monkey monkey(options.seed, options.hours);
    platform::Set_Turn_Hook([&] { monkey.turn(); }, [&] { return monkey.next_due(); });
    int code = 0;
    for (;;) {
        try {
            Form_Load();
            for (;;) platform::Do_Events_Until(platform::Tick() + 60000);
        } catch (const Stop& stop) {
            code = stop.code;
            break;
        } catch (const Restart& restart) {
            close_game();
            monkey.restarted(restart.why, platform::Host_Tick());
        } catch (const platform::Program_End&) {
            monkey.restarted("the game ended itself", platform::Host_Tick());
        }
        start_again(command_line);
    }
    platform::Set_Turn_Hook(nullptr, nullptr);
    close_game();
    std::error_code ec;
    fs::remove_all(*folder, ec);
    return code;
}

std::string After_Battle_Fault() {
    for (int i = 0; i < 2; ++i) {
        const StatusRecord& c = Chara[size_t(i)];
        std::string who = "Chara(" + std::to_string(i) + ")";
        struct Rule { bool broken; std::string what; } rules[] = {
            {c.HP > c.MaxHP, ".HP " + std::to_string(c.HP) + " > MaxHP " + std::to_string(c.MaxHP)},
            {c.WP > c.MaxWP, ".WP " + std::to_string(c.WP) + " > MaxWP " + std::to_string(c.MaxWP)},
            {c.HP < 1, ".HP " + std::to_string(c.HP) + " < 1"},
            {c.OfeBonus != 0, ".OfeBonus " + std::to_string(c.OfeBonus) + " survived the battle"},
            {c.DefBonus != 0, ".DefBonus " + std::to_string(c.DefBonus) + " survived the battle"},
            {c.GaugeMod != 0 || c.GaugeTurns != 0, ".GaugeMod/GaugeTurns survived the battle"},
            {c.Burn != 0 || c.Freeze != 0 || c.Sleep != 0, " has an ailment after the battle"},
        };
        for (const Rule& r : rules)
            if (r.broken) return who + r.what;
    }
    int left = GameProgress.EncounterLeft;
    if (left < 25 || left > 115) return "EncounterLeft " + std::to_string(left) + " is outside 25..115";
    return {};
}

// Where nobody may press anything for a while: the start-up, the title's wipe, the menu
// closing, and the ending's scene, roll and final screen.  The watch does not count those.
bool In_Long_Scene() {
    return StartupDone == 0 || OpeningState == kOpeningWipeDue || OpeningState == kOpeningFinished || (EndingState >= kEndingRoll && EndingState <= kEndingFinalScreen);
}

bool Input_Taken() {
    if (platform::Msg_Open()) return true;
    if (OpeningState == kOpeningTitle || OpeningState == kOpeningMenu) return true;
    if (Shown(ConfigWaku) && ConfigWaku->Left == 0) return true;
    if (Shown(Message) && (PageWait == 1 || Shown(Command2[0]))) return true;
    if (Shown(waku) && Timer1.Enabled()) {
        if (BattlePhase == kPhaseWaitCommand && (MenuState == kMenuCommands || MenuState == kMenuSkills)) return true;
        if (MenuState == kMenuGauge || MenuState == kMenuBattleOver || MenuState == kMenuNextPage) return true;
    }
    if (Read_Number("ShopMode") == 1 && Read_Number("ShopBusy") == 0) return true;
    if (Shown(Status) && Busy == 0 && OpeningState == kOpeningNotRunning) return true;
    return Map_Takes_Keys();
}

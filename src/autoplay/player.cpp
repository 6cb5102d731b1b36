// The autoplayer's decisions: one look at the screen, one action, then a pause as a person
// would take.  It runs inside the event pump of the headless host, like the scenario runner.
#include <cmath>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>

#include "autoplay/autoplay.h"
#include "autoplay/drive.h"
#include "autoplay/map_planner.h"
#include "autoplay/report.h"
#include "persist/save_check.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/forms/events.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/pad.h"
#include "shell/form1.h"
#include "core/battle_menu.h"
#include "core/battle_phase.h"
#include "core/input_state.h"
#include "core/progress_record.h"
#include "core/status_record.h"
#include "core/game_keys.h"
#include "runner/runner.h"
#include "core/text_util.h"
#include "core/texts.h"
#include "script/script.h"
#include "scenes/ending.h"
#include "scenes/opening.h"

namespace {

struct AutoplayStop { int code; std::string why; };

int64_t num(const std::string& path) { return Read_Number(path); }
std::string text(const std::string& path) { return Read_Text(path); }
bool visible(Control* c) { return Shown(c); }

// The player's own rule for when she is strong enough for a floor's guardian: a level per
// floor, raised after every lost guardian fight.
std::array<int, 10> ready_levels() {
    std::array<int, 10> levels{0, 3, 7, 17, 31, 38, 44, 47, 50, 52};
    // VELDRAN_AUTOPLAY_READY="5,11,18,..." replaces them, for whoever tunes the balance.
    if (const char* env = std::getenv("VELDRAN_AUTOPLAY_READY")) {
        std::string list = env;
        size_t floor = 1, pos = 0;
        while (floor < levels.size() && pos < list.size()) {
            levels[floor++] = int(Leading_Number(list.substr(pos)));
            size_t comma = list.find(',', pos);
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
    }
    return levels;
}
const std::array<int, 10> kReadyLevel = ready_levels();

// VELDRAN_AUTOPLAY_TRACE=1 prints every action on stderr (for whoever tunes the player).
const bool kTrace = std::getenv("VELDRAN_AUTOPLAY_TRACE") != nullptr;

void trace(const std::string& what) {
    if (kTrace) std::cerr << platform::Tick() << " " << what << "\n";
}

class Player {
public:
    Player(uint64_t seed, AutoplayInput input) : input_(input), rng_state_(seed * 2654435761u + 12345) {
        report_.seed = seed;
    }

    void turn() {
        uint32_t now = platform::Host_Tick();  // the turn hook keeps the host's time
        release_keys(now);
        observe(now);
        if (platform::Tick_Diff(now, next_) < 0) return;
        act(now);
    }

    std::optional<uint32_t> next_due() const {
        std::optional<uint32_t> due = next_;
        for (auto& k : key_ups_)
            if (platform::Tick_Diff(k.first, *due) < 0) due = k.first;
        return due;
    }

    AutoplayReport& report() { return report_; }

private:
    // ------------------------------------------------------------ input
    // A key pressed and let go `hold` ms later; with a controller, the button that sends it.
    void press(int key, uint32_t now, int hold = 50) {
        trace("press " + std::to_string(key));
        if (input_ == AutoplayInput::Pad) platform::Headless()->pad(pad_button_for(key), true);
        else Send_Key_Down(key);
        key_ups_.push_back({now + uint32_t(hold), key});
    }

    // The controller button whose binding sends `key`, as a player holding a pad would find it.
    static platform::PadButton pad_button_for(int key) {
        for (int b = 0; b < platform::kPadButtonCount; ++b)
            if (platform::Pad_Key(platform::PadButton(b)) == key) return platform::PadButton(b);
        throw AutoplayStop{1, "no controller button sends the key " + std::to_string(key)};
    }

    void click(const std::string& name) {
        if (input_ != AutoplayInput::KeysAndClicks) throw AutoplayStop{1, "a click on " + name + " without a mouse"};
        trace("click " + name);
        Send_Click_Named(name);
    }

    void release_keys(uint32_t now) {
        while (!key_ups_.empty() && platform::Tick_Diff(now, key_ups_.front().first) >= 0) {
            int key = key_ups_.front().second;
            if (input_ == AutoplayInput::Pad) platform::Headless()->pad(pad_button_for(key), false);
            else Send_Key_Up(key);
            key_ups_.pop_front();
        }
    }

    // Presses a button: a click, or with keys alone Enter once the focus is on it.  Until then
    // each call moves the focus one step towards it (an arrow along its row or column, else Tab)
    // and returns false; true once the button was pressed.
    bool activate(const std::string& name, uint32_t now, int after_ms) {
        if (input_ == AutoplayInput::KeysAndClicks) {
            click(name);
            pause(now, after_ms);
            return true;
        }
        Control* target = Form1->Find(name);
        if (!target) throw AutoplayStop{1, "no control " + name};
        Control* focus = Form1->focus;
        if (focus == target) {
            press(platform::keys::Enter, now);
            pause(now, after_ms);
            return true;
        }
        press(focus_step(focus, *target), now);
        pause(now, 60);
        return false;
    }

    static bool overlap(int a0, int a_len, int b0, int b_len) { return a0 < b0 + b_len && b0 < a0 + a_len; }

    static int focus_step(const Control* focus, const Control& target) {
        namespace keys = platform::keys;
        if (focus && focus->parent == target.parent && focus->kind == target.kind) {
            if (overlap(focus->Top, focus->Height, target.Top, target.Height))
                return target.Left < focus->Left ? keys::Left : keys::Right;
            if (overlap(focus->Left, focus->Width, target.Left, target.Width))
                return target.Top < focus->Top ? keys::Up : keys::Down;
        }
        return keys::Tab;
    }

    void pause(uint32_t now, int ms) { next_ = now + uint32_t(ms); }

    double rnd() {  // the player's own dice, apart from the game's generator
        rng_state_ ^= rng_state_ << 13;
        rng_state_ ^= rng_state_ >> 7;
        rng_state_ ^= rng_state_ << 17;
        return double(rng_state_ >> 11) / 9007199254740992.0;
    }

    // ------------------------------------------------------------ bookkeeping
    void observe(uint32_t now) {
        if (platform::Program_Ended()) throw AutoplayStop{1, "the program ended (a scene closed the game)"};
        int floor = GameProgress.Floor;
        if (floor >= 1 && floor <= 9) {
            FloorReport& f = report_.floors[size_t(floor)];
            if (!f.reached) {
                f.reached = true;
                f.level_on_arrival = Chara[0].Level;
                progress(now);
            }
            if (platform::Tick_Diff(now, last_minute_tick_) > 0) {
                f.minutes += platform::Tick_Diff(now, last_minute_tick_) / 60000.0;
            }
        }
        last_minute_tick_ = now;
        if (Chara[0].Level > best_level_) { best_level_ = Chara[0].Level; progress(now); }
        bool in_battle = visible(waku) && Timer1.Enabled();
        if (in_battle && !was_in_battle_) battle_started();
        if (!in_battle && was_in_battle_) battle_ended(now);
        was_in_battle_ = in_battle;
        if (EndingState == kEndingFinalScreen) finish(now);
        check_save_would_load();
        if (platform::Tick_Diff(now, last_progress_) > 2 * 3600 * 1000)
            throw AutoplayStop{1, "no progress for two virtual hours on floor " + std::to_string(floor)};
    }

    void progress(uint32_t now) { last_progress_ = now; }

    // Whenever the map takes keys again, a save of the moment must be one a load accepts.
    void check_save_would_load() {
        bool on_map = Timer3.Enabled() && !Timer3.Running() && Busy == 0 && GameProgress.InputLock == 0 &&
                      GameProgress.EncounterLeft > 0 && ConfigWaku->Left == 0 && !platform::Msg_Open();
        if (on_map && !on_map_)
            if (SaveFault fault = Check_Current_Game())
                throw AutoplayStop{1, "a load would refuse a save made here: " + fault.why};
        on_map_ = on_map;
    }

    void battle_started() {
        FloorReport& f = current_floor();
        ++f.battles;
        money_before_battle_ = Chara[0].Money;
        guardian_fight_ = GameProgress.SceneActive == 1;
        if (guardian_fight_ && f.level_at_guardian == 0) f.level_at_guardian = Chara[0].Level;
        battle_log_.clear();
        enemy_name_ = Chara[1].Name;
    }

    // The longest fixed piece of a battle line in the language the game speaks, to find the
    // line in the battle's log.
    static std::string line_mark(const std::string& translated) {
        std::string longest, piece;
        for (size_t i = 0; i <= translated.size(); ++i) {
            if (i == translated.size() || translated[i] == '{') {
                if (piece.size() > longest.size()) longest = piece;
                piece.clear();
                size_t close = i < translated.size() ? translated.find('}', i) : std::string::npos;
                if (close == std::string::npos) break;
                i = close;
                continue;
            }
            piece += translated[i];
        }
        return longest;
    }

    void battle_ended(uint32_t now) {
        FloorReport& f = current_floor();
        const std::string& log = battle_log_;
        const bool lost = log.find(line_mark(Tr("{name}は　力尽きた……"))) != std::string::npos;
        const bool escaped = log.find(line_mark(Tr("とうそうせいこう！！"))) != std::string::npos;
        const bool won = log.find(line_mark(Tr("{enemy}をやっつけた！！"))) != std::string::npos;
        const char* outcome = lost ? "lost" : escaped ? "escaped" : won ? "won" : "unknown";
        trace(std::string("battle over") + (guardian_fight_ ? " (guardian)" : "") + " after " +
              std::to_string(last_turns_) + " turns: " + outcome + " at level " + std::to_string(Chara[0].Level) +
              " on floor " + std::to_string(GameProgress.Floor));
        if (lost) {
            ++f.defeats;
            if (guardian_fight_) ++ready_bonus_[size_t(GameProgress.Floor)];
        } else if (escaped) {
            ++f.escapes;
        } else if (won) {
            f.money_earned += Chara[0].Money - money_before_battle_;
            progress(now);
            if (guardian_fight_) {
                int turns = last_turns_;
                if (report_.boss_turns_min == 0 || turns < report_.boss_turns_min) report_.boss_turns_min = turns;
                if (turns > report_.boss_turns_max) report_.boss_turns_max = turns;
                report_.guardian_fights.push_back({GameProgress.Floor, enemy_name_, Chara[0].Level, turns});
            }
        }
    }

    FloorReport& current_floor() {
        int floor = std::clamp(GameProgress.Floor, 1, 9);
        return report_.floors[size_t(floor)];
    }

    [[noreturn]] void finish(uint32_t now) {
        report_.final_level = Chara[0].Level;
        double hours = now / 3600000.0;
        char line[200];
        std::snprintf(line, sizeof line, "autoplay: reached the final screen at level %d after %d battles in %.1f virtual hours",
                      Chara[0].Level, report_.total_battles(), hours);
        throw AutoplayStop{0, line};
    }

    // ------------------------------------------------------------ decisions
    void act(uint32_t now) {
        if (kTrace && platform::Tick_Diff(now, last_idle_trace_) > 5000) {
            last_idle_trace_ = now;
            trace("look: Timer3 " + std::to_string(Timer3.Enabled()) + " running " + std::to_string(Timer3.Running()) +
                  " Busy " + std::to_string(Busy) + " InputLock " + std::to_string(GameProgress.InputLock) +
                  " EncounterLeft " + std::to_string(GameProgress.EncounterLeft) + " Message " +
                  std::to_string(visible(Message)) + " Status " + std::to_string(visible(Status)) + " PageWait " + std::to_string(num("PageWait")) + " AdvanceFlag " + std::to_string(num("AdvanceFlag")) + " focus " + (Form1->focus ? Form1->focus->Name : std::string("-")) + " floor " + std::to_string(GameProgress.Floor) + " stage " + std::to_string(GameProgress.Stage) + " level " + std::to_string(Chara[0].Level) + " HP " + std::to_string(Chara[0].HP) + "/" + std::to_string(Chara[0].MaxHP) + " money " + std::to_string(Chara[0].Money) + " at " + std::to_string(GameProgress.PosX) + "," + std::to_string(GameProgress.PosY) + " up-seen " + std::to_string(Stairs_Up_Seen()));
        }
        if (platform::Msg_Open()) return answer_message_box(now);
        if (EndingState > kEndingNotRunning) return pause(now, 200);
        int64_t opening = OpeningState;
        if (opening == kOpeningTitle || opening == kOpeningMenu) {  // the title, then the start menu: Enter on "はじめから"
            press(13, now);
            return pause(now, 300);
        }
        if (visible(ConfigWaku) && ConfigWaku->Left == 0 && Busy == 0) return options(now);
        if (visible(Message)) return scene(now);
        if (visible(waku) && Timer1.Enabled()) return battle(now);
        if (num("ShopMode") == 1) return shop(now);
        if (visible(Status) && Busy == 0) {  // status screen or auto-map: any key closes it
            press(27, now);
            return pause(now, 200);
        }
        if (Timer3.Enabled() && !Timer3.Running() && Busy == 0 && GameProgress.InputLock == 0 &&
            GameProgress.EncounterLeft > 0)
            return map(now);
        pause(now, 20);
    }

    void answer_message_box(uint32_t now) {
        std::string t = platform::Msg_Text();
        if (input_ == AutoplayInput::KeysAndClicks)
            platform::Msg_Answer(platform::Msg_Focus() == platform::Msg_Yes ? platform::Msg_Yes : platform::Msg_Ok);
        else
            press(platform::keys::Enter, now);  // "はい" and "OK" have the focus when a box opens
        pause(now, 100);
    }

    // Walking fast: the default name, and "速い"; then "閉じる".
    void options(uint32_t now) {
        Control* fast = Form1->Find("MsdSpd(0)");
        if (input_ == AutoplayInput::KeysAndClicks) {
            if (!speed_chosen_) {
                speed_chosen_ = true;
                click("MsdSpd(0)");
                return pause(now, 200);
            }
            click("Command1");
            return pause(now, 300);
        }
        // By keys: Tab to the group of walking speeds; an arrow there moves and selects.
        if (!speed_chosen_ && fast && !fast->Value) {
            Control* focus = Form1->focus;
            bool in_group = focus && focus->kind == platform::Kind::OptionButton && focus->parent == fast->parent;
            press(in_group ? platform::keys::Up : platform::keys::Tab, now);
            return pause(now, 120);
        }
        speed_chosen_ = true;
        press(platform::keys::Escape, now);  // Escape presses "閉じる"
        pause(now, 300);
    }

    void scene(uint32_t now) {
        if (visible(Command2[0]) && visible(Command2[1])) {
            activate(choose_option(Record.Command) == 1 ? "Command2(0)" : "Command2(1)", now, 300);
            return;
        }
        if (num("PageWait") == 1) {
            press(13, now);
            return pause(now, 150);
        }
        pause(now, 50);
    }

    // Takes the choice that goes on with the adventure, by where each leads (whatever the
    // language): a record that ends the game least, back to the map next, a battle or the
    // story going on best; between two alike, the second.
    static int choose_option(const std::string& command) {
        auto worth = [](int record) {
            char first = Left(Find_Data_Record(ScriptStore[1], record).Third, 1)[0];
            return first == 'D' ? 0 : first == 'O' ? 1 : 2;
        };
        int one = int(Leading_Number(Mid(command, 2, 3))), two = int(Leading_Number(Mid(command, 6, 3)));
        return worth(one) > worth(two) ? 1 : 2;
    }

    // ------------------------------------------------------------ battle
    void battle(uint32_t now) {
        battle_log_ = text("BattleLog");
        last_turns_ = int(num("TurnCount"));
        int64_t menu = MenuState;
        if (menu == kMenuGauge) return gauge(now);
        if (menu == kMenuBattleOver || menu == kMenuNextPage) {
            activate("Command9(0)", now, 300);  // "つづき": the next page of the victory, or the map
            return;
        }
        if (BattlePhase != kPhaseWaitCommand) return pause(now, 5);
        if (menu == kMenuCommands) return choose_command(now);
        if (menu == kMenuSkills) return skill_list(now);
        pause(now, 20);
    }

    void choose_command(uint32_t now) {
        const StatusRecord& h = Chara[0];
        bool low = h.HP * 100 < h.MaxHP * 40;
        bool heal_search = low && !heal_search_failed_ && h.WP >= 4;
        bool flee = !heal_search && low && BossBattle == 0 && h.HP * 100 < h.MaxHP * 20;
        // "とくぎ" to look for a heal, "にげる", or "こうげき"
        if (!activate(heal_search ? "Command9(1)" : flee ? "Command9(3)" : "Command9(0)", now, 150)) return;
        gauge_late_ = rnd() < 0.7 ? 0 : rnd() < 0.67 ? 1 : 2;
        gauge_seen_high_ = -1;
        if (heal_search) {
            skill_steps_ = 0;
            skills_seen_.clear();
            skill_goal_.clear();
        } else {
            heal_search_failed_ = false;
        }
    }

    // The skill list shows one usable skill at a time.  She steps once round the list to see
    // which heals she has, then steps to the best one she can pay for and takes it.
    void skill_list(uint32_t now) {
        // The skill under the cursor, as the band shows it (its name as the data file keeps it).
        std::string name = WorkStatus.Waza.Name;
        int cost = WorkStatus.Waza.WpCost;
        if (skill_goal_.empty()) {
            if (!skills_seen_.count(name) && skill_steps_ < 22) {
                if (activate("Command9(2)", now, 120)) {  // "まえへ"
                    skills_seen_[name] = cost;
                    ++skill_steps_;
                }
                return;
            }
            skill_goal_ = best_heal();
            skill_steps_ = 0;
            if (skill_goal_.empty()) {
                heal_search_failed_ = true;
                activate("Command9(3)", now, 120);  // "やめる": no heal she can pay for
                return;
            }
        }
        if (name == skill_goal_ && cost <= Chara[0].WP) {
            activate("Command9(0)", now, 120);  // "これにする"
        } else if (skill_steps_ < 22) {
            if (activate("Command9(2)", now, 120)) ++skill_steps_;
        } else {
            heal_search_failed_ = true;
            activate("Command9(3)", now, 120);
        }
    }

    std::string best_heal() const {
        const StatusRecord& h = Chara[0];
        int missing = h.MaxHP - h.HP;
        struct Heal { const char* name; int amount; };
        const Heal heals[] = {{"フルヒール", 999}, {"ハイヒール", 220}, {"ヒール", 40}};
        std::string best;
        for (const Heal& heal : heals) {
            auto it = skills_seen_.find(heal.name);
            if (it == skills_seen_.end() || it->second > h.WP) continue;
            if (best.empty()) best = heal.name;
            // a smaller heal that still covers what is missing saves WP
            if (heal.amount >= missing) best = heal.name;
        }
        return best;
    }

    // The gauge rises pass by pass; she stops it in 95..110 % with a small timing error of a pass or two.
    void gauge(uint32_t now) {
        int64_t power = num("GaugePower");
        if (power != gauge_last_) {
            gauge_last_ = power;
            if (gauge_seen_high_ >= 0) ++gauge_seen_high_;
            else if (power >= 95) gauge_seen_high_ = 0;
        }
        if (gauge_seen_high_ >= gauge_late_) {
            if (activate("Command9(0)", now, 100)) gauge_seen_high_ = -1;  // "とめる！！"
            return;
        }
        pause(now, 1);
    }

    // ------------------------------------------------------------ shop
    void shop(uint32_t now) {
        if (num("ShopBusy") > 0) return pause(now, 20);
        if (num("ShopConfirm(3)") == 1) {  // a page of her talk waits for a key
            press(13, now);
            return pause(now, 150);
        }
        if (num("ShopConfirm(0)") == 1) {  // the buy buttons
            if (!activate("Command3(1)", now, 200)) return;  // "買う"
            if (shop_goal_ == 3) map_bought_.insert(GameProgress.Floor);
            current_floor().purchases++;
            current_floor().money_spent += num("ShopPrices(" + std::to_string(shop_goal_) + ")");
            shop_goal_ = 0;
            return;
        }
        if (num("ShopHold") == 1) {
            press(13, now);
            if (shop_goal_ > 0 && num("ShopCursor") == shop_goal_) shop_goal_ = 0;  // could not pay
            return pause(now, 150);
        }
        int cursor = int(num("ShopCursor"));
        if (shop_goal_ == 0) {
            press(hot_keys::Shop, now);  // done: leave
            return pause(now, 300);
        }
        if (cursor != shop_goal_) {
            press(cursor < shop_goal_ ? 40 : 38, now);
            return pause(now, 80);
        }
        press(13, now);
        pause(now, 200);
    }

    int shop_wish() const {
        const StatusRecord& h = Chara[0];
        int64_t money = h.Money;
        bool hurt = h.HP * 100 < h.MaxHP * 60 || h.WP * 100 < h.MaxWP * 30;
        if (hurt && money >= 20) return 1;
        int floor = GameProgress.Floor;
        if (floor >= 3 && !map_bought_.count(floor) && money >= 1000 + 100) return 3;
        if (money >= 7000 + 600 && h.Level < 99) return 8;
        if (money >= 2000 + 600) return (shop_visits_ % 2) ? 7 : 6;
        return 0;
    }

    // ------------------------------------------------------------ map
    void map(uint32_t now) {
        int floor = GameProgress.Floor;
        if (floor != planned_floor_) {
            planned_floor_ = floor;
            tried_warps_.clear();
        }
        if (int wish = shop_wish()) {
            shop_goal_ = wish;
            ++shop_visits_;
            press(hot_keys::Shop, now);
            return pause(now, 400);
        }
        Plan plan;
        bool ready = Chara[0].Level >= kReadyLevel[std::clamp(floor, 1, 9)] + 2 * ready_bonus_[size_t(std::clamp(floor, 1, 9))];
        bool stairs_known = Stairs_Up_Seen();
        if (stairs_known && ready) plan = Plan_To_Stairs_Up();
        if (!plan.key && !(stairs_known && !ready)) plan = Plan_Explore(tried_warps_);
        if (!plan.key && !stairs_known) {
            plan = Plan_To_Warp(tried_warps_);
            if (!plan.key && !tried_warps_.empty()) {  // every warp tried: try them again from here
                tried_warps_.clear();
                plan = Plan_To_Warp(tried_warps_);
            }
            if (plan.key && std::abs(plan.target.first - GameProgress.PosX) + std::abs(plan.target.second - GameProgress.PosY) == 1)
                tried_warps_.insert(plan.target);
        }
        if (kTrace && plan.key)
            trace("plan from " + std::to_string(GameProgress.PosX) + "," + std::to_string(GameProgress.PosY) + " " + std::string(ready ? "ready " : "") + "to " + std::to_string(plan.target.first) + "," +
                  std::to_string(plan.target.second) + " warps tried " + std::to_string(tried_warps_.size()));
        int key = plan.key ? plan.key : Random_Step(rnd());
        if (!key) key = 37 + int(rnd() * 4);  // nothing seen around her yet: just try a way
        press(key, now, 45);  // held past one map tick, released before the step ends
        pause(now, 60);
    }

    AutoplayInput input_;
    std::deque<std::pair<uint32_t, int>> key_ups_;  // when each held key (or its button) is let go
    uint32_t next_ = 0;
    uint32_t last_idle_trace_ = 0;
    uint64_t rng_state_;
    AutoplayReport report_;
    uint32_t last_minute_tick_ = 0;
    uint32_t last_progress_ = 0;
    int best_level_ = 0;
    bool was_in_battle_ = false;
    bool on_map_ = false;  // the map took keys at the last look
    bool guardian_fight_ = false;
    int64_t money_before_battle_ = 0;
    std::string battle_log_;
    std::string enemy_name_;  // the enemy of the battle under way, as its data file names it
    int last_turns_ = 0;
    std::array<int, 10> ready_bonus_{};
    int gauge_late_ = 0;
    int gauge_seen_high_ = -1;
    int64_t gauge_last_ = -1;
    int skill_steps_ = 0;
    std::map<std::string, int> skills_seen_;  // skill name -> WP cost, as the list showed them
    std::string skill_goal_;
    bool heal_search_failed_ = false;
    int shop_goal_ = 0;
    int shop_visits_ = 0;
    int planned_floor_ = 0;
    bool speed_chosen_ = false;
    std::set<int> map_bought_;  // floors whose whole map she bought
    std::set<CellPos> tried_warps_;
};

}  // namespace

int Run_Autoplay(const AutoplayOptions& options) {
    std::string why;
    if (!options.report.empty() && !Prepare_Report_Files(options.report, why)) {
        std::cerr << "veldran: --report: " << why << "\n";
        return 2;
    }
    Player player(options.seed, options.input);
    platform::Set_Turn_Hook([&] { player.turn(); }, [&] { return player.next_due(); });
    int code = 1;
    try {
        Form_Load();
        for (;;) platform::Do_Events_Until(platform::Tick() + 0x40000000u);
    } catch (const AutoplayStop& stop) {
        code = stop.code;
        why = stop.why;
    } catch (const platform::Program_End&) {
        why = "the program ended (a scene closed the game)";
    }
    platform::Set_Turn_Hook(nullptr, nullptr);
    std::string write_error;
    if (!options.report.empty() && !Write_Report_Files(options.report, player.report(), write_error)) {
        std::cerr << "veldran: --report: " << write_error << "\n";
        code = 1;
    }
    if (code == 0) {
        std::cout << player.report().text() << why << std::endl;
    } else {
        std::cout << player.report().text();
        std::cout << "autoplay: stopped on floor " << GameProgress.Floor << " at level " << Chara[0].Level << ": " << why
                  << std::endl;
    }
    return code;
}

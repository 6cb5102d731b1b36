// The headless host: no window and no audio device.  Its clock is virtual: it starts at
// 0 ms and jumps straight to whatever is due next, so time never really passes.
#include <deque>

#include "platform/backend.h"
#include "platform/forms/forms.h"
#include "platform/forms/pad.h"
#include "platform/settings/key_bindings.h"
#include "platform/settings/settings_screen.h"
#include "platform/settings/settings_state.h"

namespace platform {

namespace {

class HeadlessImpl final : public HeadlessHost {
public:
    bool headless() const override { return true; }
    uint32_t now() override { return clock_; }
    void poll(std::vector<InputEvent>& out) override {
        pad_repeats();
        while (!queue_.empty()) {
            out.push_back(queue_.front());
            queue_.pop_front();
        }
    }
    void sleep_until(uint32_t until) override {
        if (!queue_.empty()) return;
        // A held direction's next repeat comes on time.
        if (auto due = keys_.next_repeat(); due && int32_t(*due - clock_) > 0 && int32_t(until - *due) > 0) until = *due;
        if (int32_t(until - clock_) > 0) clock_ = until;
    }
    void present(const Surface&) override {}
    void text_input(bool, int, int, int, int) override {}
    void snap_window_size() override {}
    // A key injected by its code is the key that gives that code, as a player would press it:
    // the player's bindings apply, as they do to the window's keys.
    void inject(const InputEvent& e) override {
        InputEvent in = e;
        bool key = in.type == InputEvent::Type::KeyDown || in.type == InputEvent::Type::KeyUp;
        if (key && in.pad < 0 && in.sym == 0) {
            in.sym = Key_Of_Code(in.key);
            if (in.sym) in.key = Bound_Key_Code(Settings(), in.sym, Text_Input_On());
        }
        queue_.push_back(in);
    }
    void pad(PadButton b, bool down) override {
        std::vector<InputEvent> out;
        keys_.button(b, down, clock_, out);
        queue_events(out);
    }

private:
    void pad_repeats() {
        std::vector<InputEvent> out;
        keys_.repeat(clock_, out);
        queue_events(out);
    }
    // Fast-forward belongs to the real window's clock; the virtual clock has nothing to speed.
    // The open settings screen still sees its button: it may be the new button of an action.
    void queue_events(const std::vector<InputEvent>& events) {
        for (const InputEvent& e : events)
            if (e.key != kFastForwardKey || Settings_Screen().open) queue_.push_back(e);
    }

    uint32_t clock_ = 0;
    std::deque<InputEvent> queue_;
    PadKeys keys_;
};

}  // namespace

std::unique_ptr<Backend> Make_Headless_Host() { return std::make_unique<HeadlessImpl>(); }

}  // namespace platform

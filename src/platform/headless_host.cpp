// The headless host: no window and no audio device.  Its clock is virtual: it starts at
// 0 ms and jumps straight to whatever is due next, so time never really passes.
#include <deque>

#include "platform/backend.h"
#include "platform/forms.h"
#include "platform/key_bindings.h"
#include "platform/settings_state.h"

namespace platform {

namespace {

class HeadlessImpl final : public HeadlessHost {
public:
    bool headless() const override { return true; }
    uint32_t now() override { return clock_; }
    void poll(std::vector<InputEvent>& out) override {
        while (!queue_.empty()) {
            out.push_back(queue_.front());
            queue_.pop_front();
        }
    }
    void sleep_until(uint32_t until) override {
        if (queue_.empty() && int32_t(until - clock_) > 0) clock_ = until;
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

private:
    uint32_t clock_ = 0;
    std::deque<InputEvent> queue_;
};

}  // namespace

std::unique_ptr<Backend> Make_Headless_Host() { return std::make_unique<HeadlessImpl>(); }

}  // namespace platform

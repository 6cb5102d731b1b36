// The headless host: no window and no audio device.  Its clock is virtual: it starts at
// 0 ms and jumps straight to whatever is due next, so time never really passes.
#include <deque>

#include "platform/backend.h"
#include "platform/forms/pad.h"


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
    void inject(const InputEvent& e) override { queue_.push_back(e); }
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
    void queue_events(const std::vector<InputEvent>& events) {
        for (const InputEvent& e : events)
            if (e.key != kFastForwardKey) queue_.push_back(e);
    }

    uint32_t clock_ = 0;
    std::deque<InputEvent> queue_;
    PadKeys keys_;
};

}  // namespace

std::unique_ptr<Backend> Make_Headless_Host() { return std::make_unique<HeadlessImpl>(); }

}  // namespace platform

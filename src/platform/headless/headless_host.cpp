// The headless host: no window and no audio device.  Its clock is virtual: it starts at
// 0 ms and jumps straight to whatever is due next, so time never really passes.
#include <deque>

#include "platform/backend.h"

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
    void inject(const InputEvent& e) override { queue_.push_back(e); }

private:
    uint32_t clock_ = 0;
    std::deque<InputEvent> queue_;
};

}  // namespace

std::unique_ptr<Backend> Make_Headless_Host() { return std::make_unique<HeadlessImpl>(); }

}  // namespace platform

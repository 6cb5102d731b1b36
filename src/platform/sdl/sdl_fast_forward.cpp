/*
 * Stands between the game and the host it wraps: time read from the inner host is scaled on the
 * way out, and a wake-up time in scaled milliseconds is turned back into a real one on the way in.
 * Fast-forward key events met while polling switch the rate. Both directions share one clock, and
 * each reading of it moves its stored pair of times forward.
 */
#include "platform/sdl/sdl_fast_forward.h"

#include "platform/settings/settings_screen.h"

namespace platform {

uint32_t ScaledClock::now(uint32_t real) {
    // Unsigned differences stay right across the 32-bit wrap; folding every reading in keeps
    // the products small and the result exact, because the rate is a whole number.
    scaled_ += (real - real_) * uint32_t(rate_);
    real_ = real;
    return scaled_;
}

void ScaledClock::set_rate(uint32_t real, int rate) {
    // Settles the time up to `real` at the old rate; without this the new rate would also count
    // for the stretch already passed, and the clock would jump.
    now(real);
    rate_ = rate < 1 ? 1 : rate;
}

uint32_t ScaledClock::real_when(uint32_t real, uint32_t scaled) {
    // Signed, so a target already passed comes out negative even across the wrap.
    int32_t ahead = int32_t(scaled - now(real));
    if (ahead <= 0) return real;
    // At rate 4 a target 10 ms ahead gives (10 + 3) / 4 = 3 real ms, or 12 scaled.
    return real + (uint32_t(ahead) + uint32_t(rate_) - 1) / uint32_t(rate_);
}

namespace {

class FastForwardHost final : public Backend {
public:
    explicit FastForwardHost(std::unique_ptr<Backend> inner) : inner_(std::move(inner)), clock_(inner_->now()) {}

    bool headless() const override { return inner_->headless(); }
    uint32_t now() override { return clock_.now(inner_->now()); }

    void poll(std::vector<InputEvent>& out) override {
        std::vector<InputEvent> input;
        inner_->poll(input);
        for (InputEvent& e : input) {
            bool key = e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::KeyUp;
            if (key && e.key == kFastForwardKey) {
                // A repeated press sets the same rate again, which leaves the clock's course
                // unchanged.
                clock_.set_rate(inner_->now(), e.type == InputEvent::Type::KeyDown ? kFastForwardRate : 1);
                // The open settings screen sees the key too: it may be the new key of an action.
                if (Settings_Screen().open) out.push_back(std::move(e));
            } else {
                out.push_back(std::move(e));
            }
        }
    }

    void sleep_until(uint32_t until) override { inner_->sleep_until(clock_.real_when(inner_->now(), until)); }
    void present(const Surface& frame) override { inner_->present(frame); }
    void present_part(const Surface& frame, const PictureRect& changed) override {
        inner_->present_part(frame, changed);
    }
    void text_input(bool on, int x, int y, int w, int h) override { inner_->text_input(on, x, y, w, h); }
    void snap_window_size() override { inner_->snap_window_size(); }
    void set_window(int scale, bool fullscreen) override { inner_->set_window(scale, fullscreen); }
    int window_scale() const override { return inner_->window_scale(); }
    bool window_fullscreen() const override { return inner_->window_fullscreen(); }
    bool plug_test_pad() override { return inner_->plug_test_pad(); }
    void test_pad(PadButton button, bool down) override { inner_->test_pad(button, down); }

private:
    // Must stay declared before clock_, whose starting time is read through it.
    std::unique_ptr<Backend> inner_;
    ScaledClock clock_;
};

}  // namespace

std::unique_ptr<Backend> With_Fast_Forward(std::unique_ptr<Backend> inner) {
    return std::make_unique<FastForwardHost>(std::move(inner));
}

}  // namespace platform

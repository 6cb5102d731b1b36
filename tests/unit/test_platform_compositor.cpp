// The window's compositor against a host that records what it is handed: a frame only when
// the picture changed, and with it the rectangle that changed; a picture area that covers
// others hides them, and the window's own picture shows only where nothing covers it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/forms/events.h"
#include "platform/forms/forms.h"

using platform::Control;
using platform::Form;
using platform::Kind;
using platform::PictureRect;
using platform::Surface;

namespace {

// A window host with a clock the test moves on, which keeps each frame it is given.
class RecordingHost final : public platform::Backend {
public:
    struct Frame {
        Surface picture;
        PictureRect changed;
    };
    std::vector<Frame> frames;
    uint32_t clock = 1000;

    bool headless() const override { return false; }
    uint32_t now() override { return clock; }
    void poll(std::vector<platform::InputEvent>&) override {}
    void sleep_until(uint32_t until) override { clock = until; }
    void present(const Surface& frame) override { present_part(frame, {0, 0, frame.width(), frame.height()}); }
    void present_part(const Surface& frame, const PictureRect& changed) override { frames.push_back({frame, changed}); }
    void text_input(bool, int, int, int, int) override {}
    void snap_window_size() override {}
};

struct Compositor : ::testing::Test {
    RecordingHost* host = nullptr;
    std::unique_ptr<Form> form;

    void SetUp() override {
        auto owned = std::make_unique<RecordingHost>();
        host = owned.get();
        platform::Set_Host(std::move(owned));
        form = std::make_unique<Form>("Test", 353, 261);
        form->Image.clear(0x102030);
        platform::Set_Main_Form(form.get());
    }
    void TearDown() override {
        platform::Set_Main_Form(nullptr);
        platform::Set_Host(platform::Make_Headless_Host());
    }

    Control* add(Kind kind, Control* parent, const char* name, int l, int t, int w, int h) {
        Control* c = form->Add(kind, parent, name);
        c->Move(l, t, w, h);
        return c;
    }
    // One turn of the pump, far enough after the last frame to be shown at once.
    void turn() {
        host->clock += 100;
        platform::Present_Frame();
    }
};

}  // namespace

TEST_F(Compositor, OnlyAChangedPictureGoesToTheHostWithTheRectangleThatChanged) {
    Control* label = add(Kind::Label, nullptr, "label", 40, 50, 120, 30);
    label->Caption = "まえ";
    label->ForeColor = 0xFFFFFF;
    label->BackColor = 0x000080;
    turn();
    ASSERT_FALSE(host->frames.empty());
    size_t shown = host->frames.size();
    turn();
    EXPECT_EQ(host->frames.size(), shown) << "nothing changed: no frame";

    Surface before = host->frames.back().picture;
    label->Caption = "あと";
    turn();
    ASSERT_EQ(host->frames.size(), shown + 1);
    const RecordingHost::Frame& f = host->frames.back();
    // The rectangle holds every pixel that differs, lies within the label, and touches a
    // difference on each of its four sides.
    int left = 353, top = 261, right = -1, bottom = -1;
    for (int y = 0; y < 261; ++y)
        for (int x = 0; x < 353; ++x)
            if (f.picture.get(x, y) != before.get(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "the caption changed no pixel";
    EXPECT_EQ(f.changed.x, left);
    EXPECT_EQ(f.changed.y, top);
    EXPECT_EQ(f.changed.x + f.changed.w - 1, right);
    EXPECT_EQ(f.changed.y + f.changed.h - 1, bottom);
    EXPECT_GE(f.changed.x, 40);
    EXPECT_LE(f.changed.x + f.changed.w, 160);
    EXPECT_GE(f.changed.y, 50);
    EXPECT_LE(f.changed.y + f.changed.h, 80);
}

TEST_F(Compositor, APictureThatCoversHidesWhatLiesBeneathAndOnlyThat) {
    Control* below = add(Kind::Label, nullptr, "below", 0, 0, 353, 261);
    below->BackColor = 0x00FF00;
    below->Caption = "したのじ";
    Control* cover = add(Kind::Picture, nullptr, "cover", 0, 0, 353, 261);
    cover->Image.resize(353, 261, 0xFF0000);
    Control* on_top = add(Kind::Label, cover, "on_top", 10, 10, 40, 20);
    on_top->BackColor = 0x0000FF;
    struct Case {
        const char* what;
        int image_w, image_h;  // the covering picture's own size
        uint32_t at_corner;    // the window picture at (352, 260)
    };
    const Case cases[] = {
        {"a picture as large as its area", 353, 261, 0xFF0000},
        {"a picture smaller than its area (the label beneath shows)", 300, 200, 0x00FF00},
    };
    for (const Case& c : cases) {
        cover->Image.resize(c.image_w, c.image_h, 0xFF0000);
        const Surface& picture = platform::Window_Picture();
        EXPECT_EQ(picture.get(352, 260), c.at_corner) << c.what;
        EXPECT_EQ(picture.get(5, 5), 0xFF0000u) << c.what;
        EXPECT_EQ(picture.get(20, 20), 0x0000FFu) << c.what << ": what lies on the cover is drawn";
    }
    cover->Hide();
    below->Hide();
    EXPECT_EQ(platform::Window_Picture().get(352, 260), 0x102030u) << "nothing covers: the window's own picture";
}

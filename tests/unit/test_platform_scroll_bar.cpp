// The toolkit's horizontal scroll bar: Left and Right move it by its small step within its
// range while it has the focus, the mouse steps on its arrows and pages on its track, and the
// focus mark runs round its track.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/forms/draw.h"
#include "platform/forms/forms.h"
#include "platform/forms/scroll_bar.h"

using platform::Control;
using platform::Form;
using platform::InputEvent;
using platform::Kind;
namespace keys = platform::keys;

namespace {

// Drives a scroll bar with routed input events and checks its value, the changes it reports, its
// geometry and its pixels. The fixture builds a main form with a button above the bar, so that a
// focus move has somewhere to go, and events are sent without naming a form, which takes them to
// the main form. Each reported change appends the bar's value to one string, so that string shows
// both the order and the number of reports. The form has to be registered before input is sent and
// unregistered before the fixture destroys it.
struct Bar : ::testing::Test {
    void SetUp() override {
        form = std::make_unique<Form>("Bar", 353, 261);
        platform::Set_Main_Form(form.get());
        above = form->Add(Kind::Button, nullptr, "above");
        above->Move(20, 10, 100, 20);
        bar = form->Add(Kind::ScrollBar, nullptr, "bar");
        bar->Move(20, 50, 120, 16);
        bar->Max = 100;
        bar->Value = 50;
        bar->SmallChange = 10;
        bar->LargeChange = 30;
        // The handler is attached after the starting value is set, so the record begins empty and
        // holds what the test itself causes.
        bar->on_change = [this] { changes += std::to_string(bar->Value) + " "; };
    }
    void TearDown() override { platform::Set_Main_Form(nullptr); }
    static void send(InputEvent::Type type, int key = 0, int x = 0, int y = 0) {
        InputEvent e;
        e.type = type;
        e.key = key;
        e.x = x;
        e.y = y;
        platform::Route_Input(e);
    }
    void click_at(int x) {  // from the bar's left edge, halfway down
        // Events carry form coordinates, so the offset is added to the bar's own place; 8 is half
        // its height of 16.
        send(InputEvent::Type::MouseDown, 0, bar->Screen_X() + x, bar->Screen_Y() + 8);
        send(InputEvent::Type::MouseUp, 0, bar->Screen_X() + x, bar->Screen_Y() + 8);
    }
    std::unique_ptr<Form> form;
    Control *above, *bar;
    std::string changes;
};

TEST_F(Bar, LeftAndRightMoveItWithinItsRangeAndUpAndDownMoveTheFocus) {
    bar->Set_Focus();
    // Five steps of 10 take 50 to 100, and the last two presses meet the end of the range without
    // a report. The Left after them gives 90.
    for (int i = 0; i < 7; ++i) send(InputEvent::Type::KeyDown, keys::Right);
    send(InputEvent::Type::KeyDown, keys::Left);
    EXPECT_EQ(bar->Value, 90);
    EXPECT_EQ(changes, "60 70 80 90 100 90 ") << "stopped at its end: no change reported there";
    send(InputEvent::Type::KeyDown, keys::Up);
    EXPECT_TRUE(above->Has_Focus()) << "Up goes along the column, as from a button";
    send(InputEvent::Type::KeyDown, keys::Left);
    EXPECT_EQ(bar->Value, 90) << "without the focus the bar does not move";
}

TEST_F(Bar, TheMouseStepsOnTheArrowsAndPagesOnTheTrack) {
    platform::ScrollBarParts p = platform::Scroll_Bar_Parts(*bar);
    ASSERT_EQ(p.arrow, 16);
    ASSERT_EQ(p.thumb_x, p.track_x + (p.track_w - p.thumb_w) / 2) << "the thumb stands halfway for 50 of 100";
    struct Case {
        int x;
        int value;
    } cases[] = {
        {2, 40},                          // the left arrow
        {120 - 2, 50},                    // the right arrow
        {p.track_x + 2, 20},              // the track left of the thumb
        {p.track_x + p.track_w - 2, 50},  // right of it
    };
    // The clicks build on each other, so their order matters: 50 goes to 40, back to 50, down a
    // page of 30 to 20, and up a page to 50 again.
    for (const Case& c : cases) {
        click_at(c.x);
        EXPECT_EQ(bar->Value, c.value) << "a click at " << c.x;
    }
    EXPECT_TRUE(bar->Has_Focus()) << "a click gives it the focus";
    // The geometry follows the current value, so it is read again before aiming at the middle of
    // the thumb.
    p = platform::Scroll_Bar_Parts(*bar);
    click_at(p.thumb_x + p.thumb_w / 2);
    EXPECT_EQ(bar->Value, 50) << "on the thumb nothing moves";
    // At 0 and at 100 the thumb lies flush with the ends of the track, so its travel is track_w -
    // thumb_w, and 50 stands at half of that.
    bar->Value = 0;
    EXPECT_EQ(platform::Scroll_Bar_Parts(*bar).thumb_x, p.track_x);
    bar->Value = 100;
    p = platform::Scroll_Bar_Parts(*bar);
    EXPECT_EQ(p.thumb_x + p.thumb_w, p.track_x + p.track_w);
}

TEST_F(Bar, TheFocusMarkRunsRoundTheTrack) {
    platform::Surface out;
    auto dots_along_the_top = [&] {
        form->Render(out);
        platform::ScrollBarParts p = platform::Scroll_Bar_Parts(*bar);
        int count = 0;
        for (int x = p.track_x + 1; x < p.track_x + p.track_w - 1; ++x)
            count += out.get(bar->Screen_X() + x, bar->Screen_Y() + 1) == platform::kDark;
        return count;
    };
    // Dark pixels the row has without the focus are counted first, so the difference leaves what
    // the mark adds.
    int without = dots_along_the_top();
    bar->Set_Focus();
    int with = dots_along_the_top();
    platform::ScrollBarParts p = platform::Scroll_Bar_Parts(*bar);
    // This is a lower bound, not an exact count: half the scanned pixels, less a whole thumb width
    // for dots that the thumb may hide.
    EXPECT_GE(with - without, (p.track_w - 2) / 2 - p.thumb_w) << "a dot on every other pixel beside the thumb";
    bar->TabStop = false;
    EXPECT_EQ(dots_along_the_top(), without) << "no mark where it cannot take the focus";
}

}  // namespace

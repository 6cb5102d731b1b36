/*
 * Reads convert a looked-up state value to the type the caller wants, and each input helper
 * reduces to one or two events injected into the headless host.
 */
#include "autoplay/drive.h"

#include <variant>

#include "platform/backend.h"
#include "runner/runner.h"
#include "core/text_util.h"

using platform::InputEvent;

int64_t Read_Number(const std::string& path) {
    StateValue v;
    std::string error;
    // The error text is dropped, so a caller cannot tell an unknown path from a stored 0.
    if (!Read_Path(path, v, error)) return 0;
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    return Leading_Number(std::get<std::string>(v));
}

std::string Read_Text(const std::string& path) {
    StateValue v;
    std::string error;
    if (!Read_Path(path, v, error)) return {};
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return std::to_string(std::get<int64_t>(v));
}

bool Shown(const platform::Control* c) { return c && c->Shown(); }

namespace {

// Needs the headless host to be running; arguments a caller leaves out reach the event as zero or
// empty text.
void send(InputEvent::Type type, int key = 0, std::string text = {}, int x = 0, int y = 0) {
    InputEvent e;
    e.type = type;
    e.key = key;
    e.text = std::move(text);
    e.x = x;
    e.y = y;
    platform::Headless()->inject(e);
}

}  // namespace

void Send_Key_Down(int key) { send(InputEvent::Type::KeyDown, key); }
void Send_Key_Up(int key) { send(InputEvent::Type::KeyUp, key); }
void Send_Click_Named(const std::string& control) { send(InputEvent::Type::ClickNamed, 0, control); }
void Send_Text(const std::string& utf8) { send(InputEvent::Type::Text, 0, utf8); }

void Send_Mouse_Click(int x, int y) {
    // Press and release share one point, and the press must be injected first.
    send(InputEvent::Type::MouseDown, 0, {}, x, y);
    send(InputEvent::Type::MouseUp, 0, {}, x, y);
}

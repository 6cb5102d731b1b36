#include "script/scene_text.h"

#include "core/text_util.h"
#include "platform/forms/caption.h"
#include "platform/utf8.h"

namespace {

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
    return s;
}

// What a step shows (a line break as a line feed).
std::string shown(const SceneStep& s) {
    switch (s.kind) {
    case SceneStep::Character:
    case SceneStep::Name: return s.text;
    case SceneStep::LineBreak: return "\n";
    default: return {};
    }
}

}  // namespace

std::vector<SceneStep> Scene_Steps(const std::string& page, const std::string& name) {
    const std::u32string t = platform::Utf8_Decode(page);
    auto at = [&](size_t i) -> char32_t { return i < t.size() ? t[i] : U'\0'; };
    std::vector<SceneStep> steps;
    for (size_t i = 0; i < t.size(); ++i) {
        char32_t escape = at(i) == U'\\' ? at(i + 1) : U'\0';
        SceneStep s;
        if (escape == U'g') {
            s.kind = SceneStep::Picture;
            s.picture = int(Leading_Number(platform::Utf8_Encode(std::u32string{at(i + 2), at(i + 3)})));
            i += 3;
        } else if (escape == U'n' || at(i) == U'\n') {
            s.kind = SceneStep::LineBreak;
            i += at(i) == U'\n' ? 0 : 1;
        } else if (escape == U'c') {
            s.kind = SceneStep::PageBreak;
            ++i;
        } else if (escape == U's') {
            s.kind = SceneStep::Name;
            s.text = name;
            ++i;
        } else if (escape == U'k') {
            s.kind = SceneStep::Restore;
            ++i;
        } else {
            s.text = platform::Utf8_Encode(at(i));
        }
        steps.push_back(s);
    }
    return steps;
}

std::vector<SceneStep> Lay_Out_Steps(const std::vector<SceneStep>& steps, const platform::FontSpec& font, int width,
                                     int lines, bool words) {
    // The window's own wrapping of the whole page says where each line ends.
    std::string text;
    for (const SceneStep& s : steps) text += shown(s);
    std::vector<std::u32string> wrapped;
    for (const std::string& line : platform::Wrap_Text(text, font, width, true, words))
        wrapped.push_back(platform::Utf8_Decode(line));
    // Walk the steps along the wrapped lines: a step that starts a new line gets a break before
    // it, or becomes the break when it is the blank the wrapping dropped.
    std::vector<SceneStep> out;
    size_t line = 0, column = 0;
    int lines_on_page = 1;
    auto next_line = [&](bool drop_step, const SceneStep& step) {
        ++line;
        column = 0;
        SceneStep brk;
        brk.kind = lines_on_page >= lines ? SceneStep::PageBreak : SceneStep::LineBreak;
        lines_on_page = brk.kind == SceneStep::PageBreak ? 1 : lines_on_page + 1;
        out.push_back(brk);
        if (!drop_step) out.push_back(step);
    };
    for (const SceneStep& s : steps) {
        if (s.kind == SceneStep::PageBreak) {
            out.push_back(s);
            ++line;
            column = 0;
            lines_on_page = 1;
            continue;
        }
        std::u32string chars = platform::Utf8_Decode(shown(s));
        if (s.kind == SceneStep::LineBreak) {
            next_line(true, s);
            continue;
        }
        if (chars.empty() || line >= wrapped.size()) {
            out.push_back(s);
            continue;
        }
        if (column >= wrapped[line].size() && line + 1 < wrapped.size()) {
            // The line is full: this step is the blank dropped at the break, or starts the next line.
            next_line(chars == U" ", s);
            if (chars == U" ") continue;
        }
        out.push_back(s);
        column += chars.size();
    }
    return out;
}

std::string Page_Key(const std::string& page) { return replace_all(page, "\\n", "\n"); }
std::string Page_From_Key(const std::string& key) { return replace_all(key, "\n", "\\n"); }

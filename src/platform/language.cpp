// The current language and its catalogue; Japanese needs none.
#include "platform/language.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/catalogue.h"
#include "platform/files.h"

namespace platform {

namespace {

constexpr const char* kCatalogueName = "veldran.mo";
constexpr const char* kNameContext = "language name";
constexpr const char* kJapaneseName = "日本語";
// A catalogue whose language breaks lines between any two characters says so in its header.
constexpr const char* kLineBreakField = "X-Line-Break";

// As default-made it stands for Japanese: lookup then hands every text back untranslated, which is
// why it also serves as the fallback for a catalogue that cannot be read.
struct Loaded {
    std::string code = kJapanese;
    Catalogue catalogue;  // empty for Japanese
    bool words = false;   // lines break at blanks
};

Loaded g_current;                                   // the language the game speaks now
Loaded g_previous;                                  // the one before the last change
std::vector<std::function<void()>> g_redo;          // run after every change
// Filled in step with g_missing_seen and cleared with it; this one keeps the order in which the
// texts were first asked for.
std::vector<std::string> g_missing;                 // texts the catalogue lacks, each once
std::set<std::string, std::less<>> g_missing_seen;  // the same, to find them fast

std::string catalogue_path(const std::string& code) {
    return Program_Path("locale/" + code + "/LC_MESSAGES/" + kCatalogueName);
}

// Fills the catalogue and the line-break rule but not the code, which the caller sets. On failure
// `out` may be half filled, so callers pass a Loaded that is not in use yet. Any header value but
// "characters" means breaks at blanks.
bool read_catalogue(const std::string& path, Loaded& out, std::string& error) {
    std::optional<std::string> bytes = Read_File(path);
    if (!bytes) {
        error = path + ": cannot be read";
        return false;
    }
    std::string why;
    if (!out.catalogue.Read(*bytes, why)) {
        error = path + ": " + why;
        return false;
    }
    out.words = out.catalogue.Header(kLineBreakField) != "characters";
    return true;
}

// The order matters: the redo functions run last, so they see the new texts through Tr and the old
// ones through Tr_Previous, and what they find missing is noted for the new language. They must
// not call On_Language_Change, as g_redo is being walked. Choosing the current language again
// counts as a change too, and makes both languages the same.
bool become(Loaded next) {
    g_previous = std::move(g_current);
    g_current = std::move(next);
    g_missing.clear();
    g_missing_seen.clear();
    for (const auto& redo : g_redo) redo();
    return true;
}

// "en_GB.UTF-8@euro" and "en-GB" name "en".
std::string language_part(std::string_view locale) {
    // Without a separator `end` is npos and the whole string is taken.
    size_t end = locale.find_first_of("_-.@");
    std::string code(locale.substr(0, end));
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    return code;
}

// The order of `wanted` decides, not that of `available`: fr_FR then en_GB, with only "ja" and
// "en" available, gives "en".
std::string find_in(const std::vector<std::string>& wanted, const std::vector<std::string>& available) {
    for (const std::string& w : wanted) {
        if (w.empty() || w == "C" || w == "POSIX") continue;
        std::string code = language_part(w);
        if (std::find(available.begin(), available.end(), code) != available.end()) return code;
    }
    return kJapanese;
}

std::string lookup(const Loaded& in, std::string_view context, std::string_view text, bool note_missing) {
    if (in.code == kJapanese || text.empty()) return std::string(text);
    if (std::optional<std::string> found = in.catalogue.Find(context, text)) return *found;
    if (note_missing) {
        // The key holds the context too, so one text missing in two contexts is noted twice.
        std::string key = Catalogue_Key(context, text);
        if (g_missing_seen.insert(key).second) g_missing.push_back(key);
    }
    return std::string(text);
}

}  // namespace

std::vector<std::string> Languages() {
    std::vector<std::string> codes;
    std::error_code ec;
    // With `ec` given, a locale folder that cannot be opened yields no entries instead of
    // throwing, and the list is just "ja".
    for (const auto& entry : std::filesystem::directory_iterator(Program_Path("locale"), ec)) {
        std::string code = entry.path().filename().string();
        // A "ja" folder is passed over because the code is put in front after the sort; it would
        // be listed twice otherwise.
        if (code != kJapanese && File_Exists(catalogue_path(code))) codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    codes.insert(codes.begin(), kJapanese);
    return codes;
}

std::string Language_Name(const std::string& code) {
    if (code == kJapanese) return kJapaneseName;
    if (code == g_current.code) return lookup(g_current, kNameContext, kJapaneseName, false);
    // Read from disk at each call and dropped afterwards; the current language is not touched.
    Loaded other;
    std::string error;
    if (!read_catalogue(catalogue_path(code), other, error)) return code;
    return other.catalogue.Find(kNameContext, kJapaneseName).value_or(code);
}

bool Set_Language(const std::string& code, std::string& error) {
    // Loaded aside first, so a failure returns before g_current or g_previous has changed.
    Loaded next;
    next.code = code;
    if (code != kJapanese && !read_catalogue(catalogue_path(code), next, error)) return false;
    return become(std::move(next));
}

// Unlike Set_Language it reads the file whatever the code is; under "ja" lookup would never
// consult the catalogue.
bool Load_Language_File(const std::string& code, const std::string& path, std::string& error) {
    Loaded next;
    next.code = code;
    if (!read_catalogue(path, next, error)) return false;
    return become(std::move(next));
}

const std::string& Current_Language() { return g_current.code; }
bool Is_Japanese() { return g_current.code == kJapanese; }
void On_Language_Change(std::function<void()> redo) { g_redo.push_back(std::move(redo)); }

std::string Language_From_Environment(const std::function<std::string(const char*)>& env,
                                      const std::vector<std::string>& available) {
    std::vector<std::string> wanted;
    std::string list = env("LANGUAGE");
    // "fr:en" gives "fr" (0 to 2), then "en" (3 to 5), and stops at 6. Empty pieces, as from
    // "fr::en", are skipped later by find_in.
    for (size_t at = 0; !list.empty() && at <= list.size();) {
        size_t end = std::min(list.find(':', at), list.size());
        wanted.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    std::string locale;  // the first of them that is set counts, as the C library has it
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (locale.empty()) locale = env(name);
    wanted.push_back(locale);
    return find_in(wanted, available);
}

std::string Language_From_List(const std::vector<std::string>& wanted, const std::vector<std::string>& available) {
    return find_in(wanted, available);
}

std::string Tr(std::string_view text) { return lookup(g_current, {}, text, true); }
std::string Tr_Ctx(std::string_view context, std::string_view text) { return lookup(g_current, context, text, true); }
std::string Tr_Previous(std::string_view context, std::string_view text) {
    return lookup(g_previous, context, text, false);
}

std::string Tr_Ctx_In(const std::string& code, std::string_view context, std::string_view text) {
    // Answered from the loaded catalogue, which Load_Language_File may have taken from a file
    // outside the locale folder.
    if (code == g_current.code) return lookup(g_current, context, text, false);
    // Each catalogue asked for, read once (empty when it cannot be), by its file: the program
    // folder may change (the tests' scratch folders).
    static std::map<std::string, Loaded> other;
    const std::string path = catalogue_path(code);
    auto [it, fresh] = other.try_emplace(path);
    if (fresh && code != kJapanese) {
        std::string error;
        it->second.code = code;
        // A half-read entry is replaced by an empty Japanese one, so lookup returns the text
        // itself. The entry stays in the map, and the file is not tried again.
        if (!read_catalogue(path, it->second, error)) it->second = Loaded{};
    }
    return lookup(it->second, context, text, false);
}

namespace {

// Goes through the pattern once and never rescans a value, so braces inside a value stay as they
// are. If a name is given twice, the first value counts.
template <class Fields>
std::string fill(std::string_view pattern, const Fields& fields) {
    std::string out;
    for (size_t at = 0; at < pattern.size();) {
        if (pattern[at] == '{') {
            size_t close = pattern.find('}', at);
            if (close != std::string_view::npos) {
                std::string_view name = pattern.substr(at + 1, close - at - 1);
                auto field =
                    std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.first == name; });
                if (field != fields.end()) {
                    out += field->second;
                    at = close + 1;
                    continue;
                }
            }
        }
        // Only one character is copied, even at a "{" that opens no known field, so a field
        // further on is still found: in "{a{name}" the name "a{name" is unknown, "{a" is copied,
        // and "{name}" is then filled.
        out += pattern[at++];
    }
    return out;
}

}  // namespace

std::string Fmt(std::string_view pattern, std::initializer_list<Field> fields) { return fill(pattern, fields); }
std::string Fmt(std::string_view pattern, const std::vector<Field>& fields) { return fill(pattern, fields); }

bool Breaks_Between_Words() { return g_current.words; }
const std::vector<std::string>& Missing_Texts() { return g_missing; }

}  // namespace platform

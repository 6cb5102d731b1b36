/*
 * Makes both versions of a message from one Japanese key: one through a fixed language code, the
 * other in the language in use.
 */
#include "tool/tool_text.h"

#include <vector>

#include "platform/language.h"

namespace {

constexpr const char* kContext = "tool";
constexpr const char* kCommandLineLanguage = "en";

}  // namespace

ToolText Tool_Text(const char* japanese, std::initializer_list<ToolField> fields) {
    std::vector<platform::Field> english, shown;
    // Fields are split by language too, so a message used as a field matches its sentence.
    for (const ToolField& f : fields) {
        english.emplace_back(f.first, f.second.english);
        shown.emplace_back(f.first, f.second.shown);
    }
    ToolText t;
    t.english = platform::Fmt(platform::Tr_Ctx_In(kCommandLineLanguage, kContext, japanese), english);
    t.shown = platform::Fmt(platform::Tr_Ctx(kContext, japanese), shown);
    return t;
}

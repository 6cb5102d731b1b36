#pragma once
// A compiled gettext catalogue (a .mo file, as msgfmt writes it): the translations of the
// game's Japanese texts into one language, looked up by text and context.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Catalogue {
public:
    // Reads the bytes of a .mo file (either byte order); false with `error` filled when they
    // are not one, and the catalogue is then left empty.
    bool Read(std::string_view bytes, std::string& error);

    // The translation of `text` (in `context`, empty for none); nothing when the catalogue
    // has no entry or the entry's translation is empty.
    std::optional<std::string> Find(std::string_view context, std::string_view text) const;

    // The value of a header field ("Language", "Plural-Forms"); empty when absent.
    std::string Header(std::string_view field) const;

    size_t Size() const { return entries_.size(); }

private:
    std::map<std::string, std::string, std::less<>> entries_;  // key: context EOT text
    std::string header_;
};

// The key a context and a text are stored under in a .mo file: "context\x04text", or the text
// alone without a context.
std::string Catalogue_Key(std::string_view context, std::string_view text);

}  // namespace platform

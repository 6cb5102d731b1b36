// Reading a .mo file: a header of 32-bit words, then two tables of (length, offset) pairs, one
// for the original texts and one for their translations, each text ending in a zero byte.
#include "platform/catalogue.h"

#include <cstdint>

namespace platform {

namespace {

constexpr uint32_t kMagic = 0x950412DE;
constexpr uint32_t kMagicSwapped = 0xDE120495;
constexpr size_t kHeaderBytes = 28;  // magic, revision, count, two table offsets, hash size and offset
constexpr char kContextEnd = '\x04';

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool Word(size_t at, uint32_t& out) const {
        if (at > bytes_.size() || bytes_.size() - at < 4) return false;
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) {
            size_t k = swapped_ ? i : 3 - i;  // little-endian unless the magic came swapped
            v = (v << 8) | uint8_t(bytes_[at + k]);
        }
        out = v;
        return true;
    }

    // The text that entry `index` of the table at `table` points to.
    bool Text(uint32_t table, uint32_t index, std::string_view& out) const {
        uint32_t length = 0, offset = 0;
        size_t at = size_t(table) + size_t(index) * 8;
        if (!Word(at, length) || !Word(at + 4, offset)) return false;
        if (offset > bytes_.size() || bytes_.size() - offset <= length) return false;  // its zero byte too
        out = bytes_.substr(offset, length);
        return true;
    }

    void Set_Swapped(bool swapped) { swapped_ = swapped; }

private:
    std::string_view bytes_;
    bool swapped_ = false;
};

// A plural entry holds its forms one after the other, each ending in a zero byte: the game's
// texts have none, and the first form stands for the entry.
std::string_view first_form(std::string_view s) { return s.substr(0, s.find('\0')); }

}  // namespace

std::string Catalogue_Key(std::string_view context, std::string_view text) {
    std::string key;
    if (!context.empty()) {
        key.append(context);
        key += kContextEnd;
    }
    key.append(text);
    return key;
}

bool Catalogue::Read(std::string_view bytes, std::string& error) {
    entries_.clear();
    header_.clear();
    Reader r(bytes);
    uint32_t magic = 0, revision = 0, count = 0, originals = 0, translations = 0;
    if (bytes.size() < kHeaderBytes || !r.Word(0, magic) || (magic != kMagic && magic != kMagicSwapped)) {
        error = "not a compiled catalogue (.mo file)";
        return false;
    }
    r.Set_Swapped(magic == kMagicSwapped);
    r.Word(4, revision);
    r.Word(8, count);
    r.Word(12, originals);
    r.Word(16, translations);
    if (revision >> 16 > 1) {
        error = "a catalogue of format revision " + std::to_string(revision >> 16) + ", not 0 or 1";
        return false;
    }
    std::map<std::string, std::string, std::less<>> read;
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view original, translation;
        if (!r.Text(originals, i, original) || !r.Text(translations, i, translation)) {
            error = "entry " + std::to_string(i) + " lies outside the file";
            return false;
        }
        if (original.empty()) {
            header_ = std::string(translation);
            continue;
        }
        read.emplace(std::string(first_form(original)), std::string(first_form(translation)));
    }
    entries_ = std::move(read);
    return true;
}

std::optional<std::string> Catalogue::Find(std::string_view context, std::string_view text) const {
    auto it = entries_.find(Catalogue_Key(context, text));
    if (it == entries_.end() || it->second.empty()) return std::nullopt;
    return it->second;
}

std::string Catalogue::Header(std::string_view field) const {
    // One "Field: value" per line.
    for (size_t at = 0; at < header_.size();) {
        size_t end = header_.find('\n', at);
        if (end == std::string::npos) end = header_.size();
        std::string_view line = std::string_view(header_).substr(at, end - at);
        if (line.size() > field.size() && line.substr(0, field.size()) == field && line[field.size()] == ':') {
            std::string_view value = line.substr(field.size() + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            return std::string(value);
        }
        at = end + 1;
    }
    return {};
}

}  // namespace platform

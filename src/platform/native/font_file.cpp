// The desktop finds IPAGothic where the Debian package puts it, else through fontconfig,
// wherever it was installed.
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/font_file.h"

namespace platform {

namespace {
// The file of Debian's fonts-ipafont-gothic: no need to start fontconfig (its configuration
// and cache take a few milliseconds of the start) when it is there, unless the player has a
// configuration of fontconfig's own in force, which may place the fonts otherwise.
constexpr const char* kDebianFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

bool fontconfig_configured() {
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}
}  // namespace

std::string Find_Font_File(std::string& error) {
    if (!fontconfig_configured() && access(kDebianFont, R_OK) == 0) return kDebianFont;
    if (!FcInit()) {
        error = "fontconfig could not start";
        return {};
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    if (match) {
        FcChar8* family = nullptr;
        FcChar8* path = nullptr;
        bool is_ipa = false;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
            if (std::string(reinterpret_cast<char*>(family)) == "IPAGothic") is_ipa = true;
        if (is_ipa && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcFini();  // fontconfig is only needed to find the file
    if (file.empty()) error = "the font IPAGothic was not found: install the Debian package fonts-ipafont-gothic";
    return file;
}

}  // namespace platform

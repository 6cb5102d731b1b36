// The browser version carries IPAGothic in its program folder (cut to the characters of
// code page 932 at build time): there is no fontconfig in a page.
#include "platform/files.h"
#include "platform/font_file.h"

namespace platform {

std::string Find_Font_File(std::string& error) {
    std::string path = Program_Path("ipag.ttf");
    if (File_Exists(path)) return path;
    error = "the font file " + path + " is missing from the page's files";
    return {};
}

}  // namespace platform

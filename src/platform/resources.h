#pragma once
// Resources compiled into the program: bitmaps and WAVE data by number, the string
// table, and the data texts (scenario script, floor table, credits).
#include <string>
#include <string_view>

#include "platform/surface.h"

namespace platform {

// Decodes bitmap resource `id` into `out`; false (and `out` untouched) when there is none.
bool Resource_Bitmap(int id, Surface& out);
// The bytes of WAVE resource `id`; empty when there is none.
std::string_view Resource_Wave(int id);
// The window's icon (PNG bytes: the desktop entry's icon); empty when there is none.
std::string_view Resource_Icon();
// String table entry `id` (UTF-8) in the current language; empty when there is none.
std::string Resource_String(int id);
// A data text by name ("scenario", "floors", "strings", "credits", "enemies"), UTF-8 with CR LF
// line ends.
std::string Resource_Text(const std::string& name);

}  // namespace platform

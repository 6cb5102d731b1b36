#pragma once
#include <string>

#include "platform/surface.h"

namespace platform {
// False, with the reason in `why` when given, when the file cannot be written whole (a
// folder that is missing or not writable, a full disk).
bool Save_Png(const Surface& picture, const std::string& path, std::string* why = nullptr);
}

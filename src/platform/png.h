#pragma once
#include <string>

#include "platform/surface.h"

namespace platform {
bool Save_Png(const Surface& picture, const std::string& path);  // false when it cannot be written
}

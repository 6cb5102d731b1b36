#pragma once
// The browser version's host (web_host.cpp), with the fast-forward key.
#include <memory>

#include "platform/backend.h"

namespace platform {

std::unique_ptr<Backend> Make_Web_Host();

}  // namespace platform

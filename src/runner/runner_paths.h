#pragma once
// How the scenario runner names things: state paths, control properties, keys, JSON.
#include <string>
#include <vector>

#include "platform/forms/forms.h"
#include "core/registry.h"

std::string Json_Escape(const std::string& s);
std::vector<std::string> Scalar_Paths();  // every registered path without an index
// The control a `click NAME` means ("List1(3)" is entry 3 of List1: it is selected first).
platform::Control* Resolve_Click_Target(const std::string& name);

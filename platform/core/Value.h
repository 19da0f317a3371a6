// A loosely typed value: what fields read as, what methods called by name take and give back.
#pragma once

#include <string>
#include <variant>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace lh {

// One value seen from outside a component (scripts, inspector, button bindings).
using Value = std::variant<std::monostate, bool, int, float, std::string, Vector3, Color, Ref<Object>>;

// The value as text, as scripts print and compare it.
std::string ToText(const Value& value);

}  // namespace lh

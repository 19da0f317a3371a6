// Calls by name with position and object arguments now come with the reflection itself; this header
// only keeps older includes working.
#pragma once

#include "platform/core/TypeBuilder.h"

// The target of a reference a test fixture set up.
#pragma once

#include <cstdlib>

#include "platform/core/Object.h"

namespace lh {

// The target of a reference the fixture set; a missing one stops the run loudly instead of reading null.
template <class T>
T& Got(const Ref<T>& ref) {
    T* target = ref.Get();
    if (target == nullptr) std::abort();
    return *target;
}

}  // namespace lh

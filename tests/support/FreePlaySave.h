// A save that starts the gameplay scene in free play, for tests about something other than the
// guided start.
#pragma once

#include "platform/store/SaveStore.h"

namespace lh {

// Past the guided tasks, with today's daily reward already taken, so no task panel or reward dialog
// covers the scene.
inline void PrepareFreePlay(SaveStore& store) {
    store.SetInt("CurrentTaskNew", 5);
    store.SetInt("DR", 1);
    store.SetString("DRTime", "2999-01-01T00:00:00");
}

}  // namespace lh

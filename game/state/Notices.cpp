// Logging a word to the player and handing it to the front end.
#include "game/state/Notices.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Cues.h"

namespace lh::notices {

void Confirm(Component& from, std::string_view text, int price) {
    from.LogInfo(std::string(text) + ": -" + std::to_string(price));
    Cues::Raise(from.GetWorld(), Cue::Confirmation(text, price));
}

void Tell(Component& from, std::string_view text) {
    from.LogInfo(text);
    Cues::Raise(from.GetWorld(), Cue::Notice(text));
}

}  // namespace lh::notices

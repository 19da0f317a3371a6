// Short words to the player: a purchase went through, or what they did changed nothing.
#pragma once

#include <string_view>

namespace lh {

class Component;

namespace notices {

// Logs "<text>: -<price>" and raises a confirmation for the front end to show. `text` must have static
// storage (a literal): the cue keeps only a view of it.
void Confirm(Component& from, std::string_view text, int price);
// Logs `text` and raises a notice for the front end to show; `text` as for Confirm.
void Tell(Component& from, std::string_view text);

}  // namespace notices
}  // namespace lh

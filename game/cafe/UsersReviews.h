// The customers' comment texts, in blocks of five by subject.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// The list of everything a customer may say about the cafe. The cafe's manager reads it in blocks of five:
// 0-4 praise, then complaints about no air conditioner (5-9), no hanging lights (10-14), no neon light
// (15-19), no flowers (20-24) and no painting (25-29).
class UsersReviews : public Component {
    LH_COMPONENT(UsersReviews, Component)
  public:
    // Comments in their blocks; thirty at least.
    std::vector<std::string> _coments;

    // Lists the texts the scene sets.
    static void Describe(TypeBuilder<UsersReviews>& t);
};

}  // namespace lh

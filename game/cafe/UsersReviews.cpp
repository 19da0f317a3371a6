// The customers' comment texts.
#include "game/cafe/UsersReviews.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(UsersReviews)

void UsersReviews::Describe(TypeBuilder<UsersReviews>& t) {
    t.Field("_coments", &UsersReviews::_coments);
}

}  // namespace lh

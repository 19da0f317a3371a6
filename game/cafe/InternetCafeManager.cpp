// Customers' comments about the cafe.
#include "game/cafe/InternetCafeManager.h"

#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(InternetCafeManager)

void InternetCafeManager::Describe(TypeBuilder<InternetCafeManager>& t) {
    t.Method("GetRandomBadComent", &InternetCafeManager::GetRandomBadComent);
}

void InternetCafeManager::GetRandomBadComent() {}

}  // namespace lh

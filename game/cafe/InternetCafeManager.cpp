// Customers' comments about the cafe.
#include "game/cafe/InternetCafeManager.h"

#include "game/state/GameKeys.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"

namespace lh {

LH_DEFINE_COMPONENT(InternetCafeManager)

void InternetCafeManager::Describe(TypeBuilder<InternetCafeManager>& t) {
    t.Method("GetRandomBadComent", &InternetCafeManager::GetRandomBadComent)
        .Method("setCafeName", &InternetCafeManager::setCafeName);
}

void InternetCafeManager::GetRandomBadComent() {}

void InternetCafeManager::setCafeName(std::string name) {
    if (SaveStore* store = GameServices::StoreOf(*this)) store->SetString(GameKeys::Key_CafeName, name);
}

}  // namespace lh

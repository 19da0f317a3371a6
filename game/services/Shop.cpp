// The free-cash offers of the shop panel.
#include "game/services/Shop.h"

#include "game/services/AdsManger.h"
#include "game/state/CashManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/devices/Devices.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"

namespace lh {

LH_DEFINE_COMPONENT(Shop)

namespace {
void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void Shop::Describe(TypeBuilder<Shop>& t) {
    using C = Shop;
    t.Field("_download", &C::_download)
        .Field("_watchVideo", &C::_watchVideo)
        .Field("otherGameUrl", &C::otherGameUrl)
        .State("_videoPending", &C::_videoPending)
        .Method("GameDownload", &C::GameDownload)
        .Method("WatchAd", &C::WatchAd)
        .Method("RewardUser", &C::RewardUser);
}

void Shop::OnEnable() {
    const SaveStore* store = GameServices::StoreOf(*this);
    if (store != nullptr && store->GetInt(kDownloadedKey, 0) == 1) {
        Show(_download, false);
        Show(_watchVideo, true);
    } else {
        Show(_download, true);
    }
}

void Shop::GameDownload() {
    SaveStore* store = GameServices::StoreOf(*this);
    if (store != nullptr && store->GetInt(kDownloadedKey, 0) != 0) return;
    auto* devices = GetWorld().GetService<Devices>();
    // Paid for opening the page: a page that did not open earns nothing, and the offer stays.
    if (devices == nullptr || !devices->OpenUrl(otherGameUrl)) {
        LogError("shop: the other game's page could not be opened; no reward");
        return;
    }
    if (store != nullptr) store->SetInt(kDownloadedKey, 1);
    if (CashManager* cash = CashManager::i.Get()) cash->AddCash(kDownloadReward, true, CashKind::Reward);
    Show(_download, false);
    Show(_watchVideo, true);
}

void Shop::WatchAd() {
    AdsManger* ads = AdsManger::instance.Get();
    if (ads == nullptr) return;
    // One request at a time, so one earned video pays once however often the button was pressed.
    if (_videoPending) {
        ads->ShowReward();
        return;
    }
    _videoPending = true;
    ads->ShowReward(AdCallback::Bind(*this, &Shop::RewardUser));
}

void Shop::RewardUser() {
    _videoPending = false;
    if (CashManager* cash = CashManager::i.Get()) cash->AddCash(kVideoReward, true, CashKind::Reward);
}

}  // namespace lh

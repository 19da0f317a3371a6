// Showing the app-open ad on returning to the game.
#include "game/services/Notisfication.h"

#include "game/services/AdsManger.h"
#include "game/state/GameTypesShared.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/core/TypeBuilder.h"

namespace lh {

LH_DEFINE_COMPONENT(Notisfication)

void Notisfication::Describe(TypeBuilder<Notisfication>& t) {
    t.State("wasShowingAd", &Notisfication::wasShowingAd)
        .State("isShowAppOpen", &Notisfication::isShowAppOpen)
        .Method("onCompleteAppOpen", &Notisfication::onCompleteAppOpen);
}

void Notisfication::OnApplicationFocus(bool hasFocus) {
    LogInfo(std::string("App state is ") + BoolText(hasFocus));
    AdsManger* ads = AdsManger::instance.Get();
    if (!hasFocus) {
        wasShowingAd = ads != nullptr && ads->showingAd;
        return;
    }
    if (wasShowingAd) {
        wasShowingAd = false;
        return;
    }
    if (isShowAppOpen || ads == nullptr) return;
    const std::shared_ptr<AppOpenAd> ad = ads->_appOpenAd;
    if (!ad || !ad->CanShowAd()) return;
    isShowAppOpen = true;
    // A show that fails never completes; without this the game would ask for no app-open ad again.
    ad->onFailedToShow += [self = Ref<Notisfication>(this)](const AdError&) {
        if (self) self->isShowAppOpen = false;
    };
    ads->ShowAdAppOPne(AdCallback::Bind(*this, &Notisfication::onCompleteAppOpen));
}

void Notisfication::onCompleteAppOpen() {
    isShowAppOpen = false;
}

}  // namespace lh

// The app-open ad when the player comes back to the game from elsewhere.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// Watches the app losing and regaining focus. Coming back from another app shows the ad manager's
// app-open ad when one is loaded; coming back from one of the game's own full-screen ads shows nothing.
// One app-open ad is on its way at a time; a show that fails frees the way for the next return.
class Notisfication : public Component {
    LH_COMPONENT(Notisfication, Component)
  public:
    bool wasShowingAd = false;   // when focus went, an interstitial or rewarded video was up
    bool isShowAppOpen = false;  // an app-open ad was asked for and has not completed

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<Notisfication>& t);
    void OnApplicationFocus(bool hasFocus) override;

    // The app-open ad has closed.
    void onCompleteAppOpen();
};

}  // namespace lh

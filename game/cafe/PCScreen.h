// The cafe tablet: the screen from which the player renovates the cafe.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class ShopSellector;

// The tablet's screen. Its tabs hold the decoration entries (numbered as its tab row has them: 1 neon,
// 2 wall paint, 3 props, the others scene layout); during the tablet's guided task it shows a tutorial
// panel and a pointing hand and starts on the neon tab. Two buttons pay 250 once each for opening
// another game's store page and the video page.
class PCScreen : public Component {
    LH_COMPONENT(PCScreen, Component)
  public:
    Ref<SceneObject> _tutorialPanel;   // the guided task's explanation
    Ref<SceneObject> _hand;            // the guided task's pointing hand
    Ref<ShopSellector> shopSellector;  // the tablet's tab row
    std::string gameStorePage;         // address of the other game's store page
    std::string videoPage;             // address of the video page

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<PCScreen>& t);
    // The guided task shows its tutorial on the neon tab; otherwise the tutorial is hidden.
    void OnEnable() override;

    // Shows the tablet.
    void EnablePcScreen();
    // Shows the tablet at the props tab, which the next opening keeps.
    void OpenShopForProps();
    // Guided task only: points the hand at `g`.
    void MoveHand(SceneObject* g);
    // Guided task only: on to the wall paint tab.
    void OnBuyPaint();
    // Opens the other game's store page and pays 250, once per save.
    void OnDownloadGame();
    // Opens the video page and pays 250, once per save.
    void OnSub();
    // Naming is done at the take-over; this button does nothing.
    void OnChangeName();

  private:
    // Pays a page's reward once: 1 under `key`, the page opened, 250 with the notice.
    void PageReward(const char* key, const std::string& page);
};

}  // namespace lh

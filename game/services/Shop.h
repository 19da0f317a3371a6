// The shop panel's free cash: a one-time reward for opening another game's store page, and cash for
// every rewarded video.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

// The two offers share one spot: the download button until it has been taken once (the cafe tablet's
// offer shares the same stored flag), the video button from then on. The download pays only when the
// page actually opened, and the video pays for each earned video, with at most one request waiting.
class Shop : public Component {
    LH_COMPONENT(Shop, Component)
  public:
    static constexpr const char* kDownloadedKey = "GameDownloaded";
    static constexpr int kDownloadReward = 250;
    static constexpr int kVideoReward = 500;

    Ref<SceneObject> _download;    // opens the other game's store page
    Ref<SceneObject> _watchVideo;  // plays a rewarded video
    std::string otherGameUrl = "https://lanhouse.example/store/other-game";  // the page the download opens
    bool _videoPending = false;  // a video was asked for and has not paid yet

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<Shop>& t);
    // Shows the offer that is still open.
    void OnEnable() override;

    // The download button: opens the page and pays once.
    void GameDownload();
    // The video button: asks for a rewarded video.
    void WatchAd();
    // An earned video: pays for it.
    void RewardUser();
};

}  // namespace lh

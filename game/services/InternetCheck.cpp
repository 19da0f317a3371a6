// Watching the device's reachability.
#include "game/services/InternetCheck.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/devices/Devices.h"

namespace lh {

// Polls reachability in one endless coroutine that logs changes and switches a panel. Awake
// settles which copy holds the static reference, and Start launches the loop for that copy alone,
// so a duplicate that still reaches Start does nothing.
LH_DEFINE_COMPONENT(InternetCheck)

void InternetCheck::Describe(TypeBuilder<InternetCheck>& t) {
    using C = InternetCheck;
    t.Field("_internetUI", &C::_internetUI)
        .Field("checkInterval", &C::checkInterval)
        .State("previousConnectionStatus", &C::previousConnectionStatus)
        .Method("CheckInternet", &C::CheckInternet);
}

void InternetCheck::Awake() {
    // Another load of the scene that holds the watch would start a second one beside it for good.
    if (i && i.Get() != this) {
        GetWorld().Destroy(&GameObject());
        return;
    }
    i = this;
    GetWorld().DontDestroyOnLoad(&GameObject());
}

void InternetCheck::Start() {
    if (i.Get() != this) return;
    StartCoroutine("CheckInternet");
}

Routine InternetCheck::CheckInternet() {
    while (true) {
        const auto* devices = GetWorld().GetService<Devices>();
        // With no Devices service the device counts as online, which keeps the panel hidden.
        const bool online = devices == nullptr || devices->IsInternetReachable();
        if (online != previousConnectionStatus) {
            LogInfo(std::string("Network is ") + (online ? "connected" : "disconnected"));
            previousConnectionStatus = online;
        }
        // Inside the change test above, a panel closed while still offline would stay closed.
        if (SceneObject* panel = _internetUI.Get()) panel->SetActive(!online);
        co_await WaitForSecondsRealtime(checkInterval);
    }
}

}  // namespace lh

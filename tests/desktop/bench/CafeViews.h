// The views of the cafe the frame-rate benchmark measures and the view tool photographs: a fresh start,
// a busy cafe, a station being assembled, the shop and the town square.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/desktop/DesktopApp.h"
#include "game/customers/AIController.h"
#include "game/customers/Door.h"
#include "game/stations/PCSlot.h"
#include "platform/core/World.h"
#include "platform/player/ThirdPersonController.h"
#include "platform/scene/Session.h"
#include "platform/store/SaveStore.h"
#include "tests/support/FreePlaySave.h"

namespace lh::views {

// One prepared view: how its save starts, what happens once the scene has started, and how many frames it
// runs before it is worth looking at.
struct View {
    std::string name;
    bool freshSave = false;  // a first start: no free-play preparation, no stations built
    int bareStation = 0;     // the one station (PCn) left without parts, 0 for none
    int frames = 60;
    std::function<void(Session&)> onFirstFrame;
};

inline void BuildEveryStation(SaveStore& store, int bareStation) {
    // Each station gets a different mix of models, so the room shows the catalogue's range.
    const char* kinds[] = {"table", "chair", "monitor", "cpu", "mouse", "keyborad"};
    for (int station = 1; station <= 8; ++station) {
        if (station == bareStation) continue;
        for (int k = 0; k < 6; ++k)
            store.SetInt(std::string(kinds[k]) + "PC" + std::to_string(station), (station + k) % 5);
    }
}

inline void PutPlayer(World& world, Vector3 position) {
    if (auto* player = world.FindObjectOfType<ThirdPersonController>()) player->Teleport(position);
}

// Calls a method the way a scenario script's `call` does (these are the ones buttons bind by name).
inline void CallByName(Component* component, const char* method, std::vector<Value> args = {}) {
    if (component == nullptr) return;
    const MethodInfo* info = component->GetType().FindMethod(method);
    Value result;
    std::string error;
    if (info != nullptr) info->call(*component, args, result, error);
}

inline void OpenEverything(World& world) {
    for (PCSlot* slot : world.FindObjectsOfType<PCSlot>()) slot->MakeItAvalible(true, "200");
    CallByName(world.FindObjectOfType<Door>(), "OnDoorInteracted");
}

// The busiest the cafe gets: every station open, the door open, customers walked in and seated (up to
// 25 s of game time), then copies of the customer templates standing in the west aisle to make
// sixteen, and the player at its south end so the camera looks up the aisle and the row of stations.
inline void FillCafe(Session& session) {
    World& world = session.GetWorld();
    OpenEverything(world);
    for (int k = 0; k < 60 * 25 && world.CountLive(TypeOf<AIController>()) < 8; ++k) session.Step();
    SceneObject* templates = world.FindPath("CustomerTemplates");
    const int extra = 16 - world.CountLive(TypeOf<AIController>());
    for (int k = 0; templates != nullptr && templates->ChildCount() > 0 && k < extra; ++k) {
        // Along the west aisle, facing the room's middle; placed as they are made, since a customer's
        // agent keeps where it was enabled.
        const Vector3 at{-6.5f + 1.3f * static_cast<float>(k % 4), 0.0f,
                         8.0f + 2.2f * static_cast<float>(k / 4)};
        SceneObject* copy =
            world.Instantiate(*templates->Child(k % templates->ChildCount()), at,
                              EulerDegrees(Vector3(0.0f, 90.0f + 40.0f * static_cast<float>(k % 3), 0.0f)));
        copy->SetActive(true);
    }
    PutPlayer(world, {-5.0f, 0.0f, 5.0f});
}

inline View ViewNamed(std::string_view name) {
    if (name == "fresh") return {"fresh", true, 0, 90, {}};
    if (name == "busy") {
        return {"busy", false, 0, 90, FillCafe};
    }
    if (name == "assembling") {
        // A station whose parts were just bought: they come in one every half second.
        return {"assembling", false, 3, 150, [](Session& s) {
                    World& world = s.GetWorld();
                    SceneObject* holder = world.FindPath("Cafe/PC3");
                    PCSlot* slot = holder != nullptr ? holder->GetComponentInChildren<PCSlot>() : nullptr;
                    if (slot != nullptr) {
                        for (const char* kind : {"table", "chair", "monitor", "cpu", "mouse", "keyborad"})
                            s.Store().SetInt(std::string(kind) + "PC3", -1);
                        CallByName(slot, "OnInteraction", {Value(true), Value(std::string("2:2:2:2:2:2"))});
                    }
                    if (holder != nullptr) PutPlayer(world, holder->Position() + Vector3(-4.0f, 0.0f, -4.5f));
                }};
    }
    if (name == "shop") {
        // The parts shop, its pictures drawn from the models.
        return {"shop", false, 0, 20, [](Session& s) {
                    if (SceneObject* shop = s.GetWorld().FindPath("HUD/PcShop")) shop->SetActive(true);
                }};
    }
    if (name == "town") {
        return {"town", false, 0, 90, [](Session& s) { PutPlayer(s.GetWorld(), {32.0f, 0.0f, -38.0f}); }};
    }
    return {"", false, 0, 0, {}};
}

// The desktop options and a prepared save for a view; the save lives in `folder`.
inline RunOptions OptionsFor(const View& view, const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    RunOptions options;
    options.session.savePath = folder / "save.db";
    options.session.contentRoot = "content";
    options.session.seed = 11;
    options.scene = "GamePlay";
    options.offline = true;
    if (!view.freshSave) {
        Log log;
        log.SetMuted(true);
        const std::unique_ptr<SaveStore> store = SaveStore::Open(options.session.savePath, log);
        PrepareFreePlay(*store);
        BuildEveryStation(*store, view.bareStation);
    }
    return options;
}

}  // namespace lh::views

// The small types every game subsystem shares: part kinds and a set of parts, decoration kinds, chore
// actions, the callbacks world objects hand to the UI hub, and the text forms the log lines and save keys
// use.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace lh {

// Kinds of PC part, in the order the save format and the catalogue use. `PC` has no part of its own.
enum class PcComponents { Table = 0, Chair = 1, Monitor = 2, CPU = 3, Keyboard = 4, Mouse = 5, PC = 6 };

// Decoration kinds. Their names are part of save keys ("CafeItem" + name), so they never change.
enum class CafeItems {
    AC = 0,
    Painting = 1,
    Flowers = 2,
    NeonLight = 3,
    HangingLights = 4,
    Size = 5,
    Null = 6,
    WallPaint = 7
};

// One model index per kind of PC part, -1 for none: a station's parts or the new ones of a purchase.
// The "a:b:c:d:e:f" text is made of it only where it is stored or logged (see `PurchaseText`).
class PcParts {
  public:
    static constexpr std::size_t kCount = 6;  // every kind but `PC`

    // The model of a kind; -1 for none, and for `PC`.
    int Of(PcComponents kind) const {
        const auto k = static_cast<std::size_t>(kind);
        return k < kCount ? _index[k] : -1;
    }
    // Sets the model of a kind (nothing for `PC`).
    void Set(PcComponents kind, int index) {
        if (const auto k = static_cast<std::size_t>(kind); k < kCount) _index[k] = index;
    }
    bool operator==(const PcParts&) const = default;

  private:
    std::array<int, kCount> _index{-1, -1, -1, -1, -1, -1};  // by `PcComponents` value
};

// What a chore zone asks of the player.
enum class PlayersAction { Picking = 0, Cleaning = 1, Empty = 2, Recylebin = 3, FireExtengvisher = 4 };

// A prompt's handler without arguments; the UI hub runs it at most once per hand-over.
using Interatcions = std::function<void()>;
// An unfinished PC station's prompt handler: true with the parts of a purchase, false for a sale.
using InteratcionsPram = std::function<void(bool, const PcParts&)>;
// A finished PC station's edit handler: open to customers or not, at a price per visit.
using InteratcionsPrice = std::function<void(bool, int)>;
// Run once when a rewarded video was earned or an interstitial closed.
using OnRewardComplete = std::function<void()>;

// The name of a decoration kind as the save keys spell it; "Null" for a value outside the list.
inline std::string_view CafeItemName(CafeItems item) {
    static constexpr std::array<std::string_view, 8> kNames = {
        "AC", "Painting", "Flowers", "NeonLight", "HangingLights", "Size", "Null", "WallPaint"};
    const auto k = static_cast<std::size_t>(item);
    return k < kNames.size() ? kNames[k] : std::string_view("Null");
}

// A boolean as log lines and composed keys write it.
inline const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// Shows or hides an object, if the reference holds one.
inline void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

// An object as log lines show it: its name.
inline std::string TextOf(const SceneObject* object) {
    return object != nullptr ? object->Name() : std::string();
}

// A component as log lines show it: "Name (Type)", the object's name with the component's type.
inline std::string TextOf(const Component* component) {
    if (component == nullptr) return std::string();
    return component->GameObject().Name() + " (" + component->GetType().name + ")";
}

}  // namespace lh

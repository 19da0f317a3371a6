// Reading and writing a station's part entries in the save store.
#include "game/stations/PartRecord.h"

#include "game/stations/PartKinds.h"
#include "game/stations/PcComponentsSpawner.h"
#include "platform/core/Component.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"

namespace lh {

namespace {
// Without a part catalogue in the scene (a bare test world) no list says how many models a kind has;
// a stored index above this is damage all the same.
constexpr int kMaxModelIndex = 999;
}  // namespace

std::string PartRecord::Key(PcComponents kind, std::string_view stationKey) {
    const PartKind* row = PartKinds::Of(kind);
    if (row == nullptr) return {};
    std::string key(row->keyText);
    key += stationKey;
    return key;
}

int PartRecord::Read(const Component& reader, PcComponents kind, std::string_view stationKey,
                     int defaultValue) {
    const SaveStore* store = GameServices::StoreOf(reader);
    const std::string key = Key(kind, stationKey);
    if (store == nullptr || key.empty()) return defaultValue;
    return store->GetInt(key, defaultValue);
}

bool PartRecord::IsModel(PcComponents kind, int index) {
    if (index < 0) return false;
    if (const PcComponentsSpawner* catalogue = PcComponentsSpawner::i.Get())
        return index < catalogue->ModelCount(kind);
    return index <= kMaxModelIndex;
}

int PartRecord::ReadModel(const Component& reader, PcComponents kind, std::string_view stationKey) {
    if (stationKey.empty()) return -1;
    const int index = Read(reader, kind, stationKey, -1);
    if (index == -1 || IsModel(kind, index)) return index;
    const PcComponentsSpawner* catalogue = PcComponentsSpawner::i.Get();
    const int last = catalogue != nullptr ? catalogue->ModelCount(kind) - 1 : kMaxModelIndex;
    reader.LogError("PC station " + std::string(stationKey) + ": stored \"" + Key(kind, stationKey) +
                    "\" = " + std::to_string(index) + " is not a model index (0 to " + std::to_string(last) +
                    " or -1); the station counts as having no such part");
    return -1;
}

void PartRecord::Write(const Component& writer, PcComponents kind, std::string_view stationKey, int index) {
    SaveStore* store = GameServices::StoreOf(writer);
    const std::string key = Key(kind, stationKey);
    if (store == nullptr || key.empty()) return;
    store->SetInt(key, index);
}

}  // namespace lh

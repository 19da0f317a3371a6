// Reading and writing a station's part entries in the save store.
#include "game/stations/PartRecord.h"

#include "game/state/GameKeys.h"
#include "platform/core/Component.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"

namespace lh {

namespace {
std::string_view KindText(PcComponents kind) {
    switch (kind) {
        case PcComponents::Table:
            return GameKeys::Key_table;
        case PcComponents::Chair:
            return GameKeys::Key_chair;
        case PcComponents::Monitor:
            return GameKeys::Key_monitor;
        case PcComponents::CPU:
            return GameKeys::Key_cpu;
        case PcComponents::Keyboard:
            return GameKeys::Key_keyborad;
        case PcComponents::Mouse:
            return GameKeys::Key_mouse;
        case PcComponents::PC:
            break;
    }
    return {};
}
}  // namespace

std::string PartRecord::Key(PcComponents kind, std::string_view stationKey) {
    const std::string_view text = KindText(kind);
    if (text.empty()) return {};
    std::string key(text);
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

void PartRecord::Write(const Component& writer, PcComponents kind, std::string_view stationKey, int index) {
    SaveStore* store = GameServices::StoreOf(writer);
    const std::string key = Key(kind, stationKey);
    if (store == nullptr || key.empty()) return;
    store->SetInt(key, index);
}

}  // namespace lh

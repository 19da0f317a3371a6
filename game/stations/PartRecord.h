// The per-station record of parts as the shop and the edit screen read and write it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/state/GameTypesShared.h"

namespace lh {

class Component;

// One station's six stored model indices, one store entry per kind: the kind's text followed by the
// station key ("tablePC1", "keyboradPC1"), -1 or never written for no part of that kind.
struct PartRecord {
    // The entry's key for a kind of a station; empty for `PC`.
    static std::string Key(PcComponents kind, std::string_view stationKey);
    // The stored index of a kind at a station, or `defaultValue` when never written or when the world
    // has no save store.
    static int Read(const Component& reader, PcComponents kind, std::string_view stationKey,
                    int defaultValue);
    // The model a station has of a kind, as every reader of the record takes it: -1 for none, and -1
    // too (with an error line) for a stored index the part catalogue has no model for, so a damaged
    // entry reads as no part everywhere alike.
    static int ReadModel(const Component& reader, PcComponents kind, std::string_view stationKey);
    // True when the part catalogue has model `index` of a kind (without a catalogue in the scene, any
    // index from 0 to 999).
    static bool IsModel(PcComponents kind, int index);
    // Stores an index for a kind at a station (nothing without a save store).
    static void Write(const Component& writer, PcComponents kind, std::string_view stationKey, int index);
};

}  // namespace lh

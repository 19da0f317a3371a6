// The rules of the character roster that the menu's browser and the in-game stand share: which
// characters are unlocked, what the price line reads, and what selecting and unlocking store.
#pragma once

#include <string>

#include "game/services/AdCallback.h"

namespace lh {

class Component;
class SaveStore;

// The stored side of the roster. Index 0 is the free character; every other one is unlocked by paying
// kPrice or by watching kVideos rewarded videos, counted down per character in the save. Without a save
// store (a bare test world) nothing is unlocked but index 0 and nothing is written.
struct CharacterRoster {
    static constexpr int kPrice = 4000;  // cash for one character
    static constexpr int kVideos = 4;    // rewarded videos that unlock one character
    static constexpr const char* kSelectText = "Select";
    static constexpr const char* kPriceText = "4000$";

    // The stored selection, or 0 with the reason in `error` when it lies outside a roster
    // of `size` characters.
    static int StoredSelection(const SaveStore* store, int size, std::string& error);
    // True for index 0 and for every character whose unlock flag is set.
    static bool IsUnlocked(const SaveStore* store, int index);
    // The price line for a character: "Select" when unlocked, else "4000$".
    static const char* PriceText(const SaveStore* store, int index);
    // Unlocks the character and makes it the stored selection.
    static void Select(SaveStore* store, int index);
    // Rewarded videos still to watch before the character unlocks (4 when none was watched).
    static int VideosNeeded(const SaveStore* store, int index);
    // One earned video for the character: counts it down and unlocks and selects the character when
    // it was the last one needed; true then.
    static bool CountVideo(SaveStore* store, int index);
    // A screen's video button for the character at `index`: nothing for an unlocked character or one
    // with no videos left to watch; otherwise a rewarded video is asked for with `onEarned` as its
    // completion. While one request waits (`pending`), a press only asks for the video again, so one
    // earned video counts once, and for the character in `videoFor`, the one it was asked for.
    static void AskForVideo(const Component& screen, const SaveStore* store, int index, bool& pending,
                            int& videoFor, AdCallback onEarned);
    // The screen's request paid out: counts the video; true when it unlocked and selected the character.
    static bool VideoEarned(SaveStore* store, bool& pending, int videoFor);
    // The stored cash (what decides whether kPrice can be paid).
    static int StoredCash(const SaveStore* store);
};

}  // namespace lh

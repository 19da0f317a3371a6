// When a game pad shakes: the player's earnings and the hits the character takes, while the game's
// vibration setting is on.
#pragma once

#include <optional>

namespace lh {

class SaveStore;
class TypeInfo;
class World;

// Watches the cash ledger and the player's health from frame to frame and says when and how hard to
// rumble. The vibration setting is the stored one (on by default), so a change takes effect when the
// game resumes, as the settings panel stores it then.
class PadRumble {
  public:
    // One rumble: motor strengths 0..1 and how long, ms.
    struct Pulse {
        float low = 0.0f;
        float high = 0.0f;
        int milliseconds = 0;
    };
    static constexpr const char* kVibrationKey = "settingVibration";

    // What the game shows now that a pad feels: the balance and the player's health (negative when
    // there is no such thing in the scene).
    struct Reading {
        int cash = -1;
        float health = -1.0f;
    };
    // Reads the scene's player and its ledger, a component of `ledgerType` (the game's cash ledger,
    // looked up by name so the desktop needs no game headers; null for none).
    static Reading Read(const World& world, const TypeInfo* ledgerType);
    // True unless the stored vibration setting is 0.
    static bool VibrationOn(const SaveStore& store);

    // The rumble for the change from the last reading to this one (none with vibration off, on the
    // first reading, or when nothing the player feels happened).
    std::optional<Pulse> Next(const Reading& now, bool vibrationOn);

  private:
    std::optional<Reading> _last;
};

}  // namespace lh

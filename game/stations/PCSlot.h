// One PC station of the cafe: where a customer sits and stands to pay, whether the station is open and
// free, its price and its fire; and the record of its six parts that says whether it is complete.
#pragma once

#include <cstdint>
#include <string>

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class AIManager;

// A station a customer plays at. It sits on an object under a holder whose name is the station's save
// key and whose first child is where its parts stand. The customer manager lists it while it is open
// (`_avalibleForGernalUse`) and sends a customer while it is free (`_avalible`); a fire closes it until
// the player has sprayed it for `totalTimeWaiting` seconds.
//
// The station's other side, its parts in the world (placing, buying, selling and the player's prompts),
// lands with the part spawner; until then the station reads its record only to know which parts it has,
// and `CheckAllComponentThere` counts it complete when all six presence flags are set.
class PCSlot : public Component {
    LH_COMPONENT(PCSlot, Component)
  public:
    // Seat and service side.
    Ref<SceneObject> _fireVFX;           // shown while the station burns
    Ref<SceneObject> _fixFX;             // the ready marker: all six parts there, but closed to customers
    Ref<SceneObject> _aiSittingRefence;  // a seated customer's place
    Ref<SceneObject> _standingRefence;   // where a customer waits to pay, facing as this point does
    bool _avalible = false;              // free for the next customer (meaningful while listed)
    bool _avalibleForGernalUse = false;  // open: listed with the customer manager
    Ref<AIManager> _aiManager;           // found when the station starts
    int Price = 0;                       // cash one visit pays
    bool isPcOnFire = false;
    float FireAmount = 0.0f;  // s of spraying still needed to put the fire out
    Ref<SceneObject> _fill;   // the fire bar's fill; its x scale is the fire left, its parent the bar
    bool isLeft = false;      // a seated customer faces 90° about the vertical axis when set, else 270°

    // Parts side: the station's key, where its parts stand and which of them are there.
    Ref<SceneObject> _spawnPoint;  // the holder's first child, set when the station starts
    std::string _selfKey;          // the holder's name, set when the station starts
    bool _checkTable = false;
    bool _checkChair = false;
    bool _checkMonitor = false;
    bool _checkCpu = false;
    bool _checkMouse = false;
    bool _checkKeboard = false;

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<PCSlot>& t);
    // Reads the holder's name and the station's record; every station starts closed.
    void Start() override;
    // A "Water" jet inside the trigger puts the fire out, one step a frame.
    void OnTriggerStay(Collider& other) override;

    // Sets the station on fire and closes it; the customer manager draws this instead of a customer.
    void SetPcOnFire();
    // Opens the station at a price (decimal text; anything else reads as 0) or closes it. An incomplete
    // station is closed whatever is asked. Reached as a prompt handler from the edit screen.
    void MakeItAvalible(bool sate, std::string price);
    // Closes the station; a customer seated there stands up.
    void MakeitUnavalible();
    // True when all six parts are there; remembered in `_allComponentThere`.
    bool CheckAllComponentThere();

  private:
    // Reads the station's record when it starts: which parts it has and the price they make.
    void CheckForPc();
    // One fire-putting-out step of a frame's spraying.
    void Spray(float seconds);

    float totalTimeWaiting = 10.0f;  // s of spraying that put out a fresh fire
    bool _allComponentThere = false;
    std::int64_t _lastSprayFrame = -1;  // one spraying step per frame, however many jets hit
};

}  // namespace lh

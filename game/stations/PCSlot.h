// One PC station of the cafe: where a customer sits and stands to pay, whether the station is open and
// free, its price and its fire; and its six parts: their saved record, their assembly after a purchase,
// the price they make and the player's prompts at the station.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class AIManager;
class Marker;

// A station a customer plays at. It sits on an object under a holder whose name is the station's save
// key and whose first child is where its parts stand. The customer manager lists it while it is open
// (`_avalibleForGernalUse`) and sends a customer while it is free (`_avalible`); a fire closes it until
// the player has sprayed it for `totalTimeWaiting` seconds.
//
// Its parts: one model of each kind (table, chair, monitor, CPU, mouse, keyboard), kept as six integer
// entries "table" + key … "keyborad" + key (-1 or unwritten for none) and placed through the part
// catalogue when the scene starts. A purchase text from the shop stores the new models at once, removes
// the parts they replace and places the new ones one every 0.5 s under the showcase camera; a station
// that is then complete opens its edit screen. Its price is 50 × (model + 1) summed over its parts.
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
    // Reads the holder's name and the station's record, placing its parts; every station starts closed.
    void Start() override;
    // Keeps the station's marker saying what state it is in.
    void Update() override;
    // The player walking in gets the option panel (unfinished) or the edit button (complete).
    void OnTriggerEnter(Collider& other) override;
    // A "Water" jet inside the trigger puts the fire out, one step a frame; listened for only while the
    // station burns.
    void OnTriggerStay(Collider& other) override;
    // The player walking out takes the prompt away again.
    void OnTriggerExit(Collider& other) override;

    // Sets the station on fire and closes it; the customer manager draws this instead of a customer.
    void SetPcOnFire();
    // Opens the station at a price per visit or closes it. An incomplete station is closed whatever is
    // asked. Reached as a prompt handler from the edit screen.
    void MakeItAvalible(bool sate, int price);
    // The same with the price as a script or a scene gives it: decimal text, anything else reads as 0.
    void MakeItAvalible(bool sate, std::string price);
    // Closes the station; a customer seated there stands up.
    void MakeitUnavalible();
    // True when all six parts are there; remembered in `_allComponentThere`.
    bool CheckAllComponentThere();
    // Stores and assembles the parts of one purchase (new model indices, -1 for a kind not bought):
    // records at once, then one part placed every 0.5 s under the showcase. (The named form, for scripts.)
    Routine ComponentBought(int tableI, int chairI, int MonitorI, int CPUI, int MouseI, int KeyboradI);

  private:
    // Reads the station's record when it starts: places its parts without animation and prices them.
    void CheckForPc();
    // The purchase prompt's handler: `value` true with the bought parts buys, false (a sale) does nothing
    // more.
    void OnPartsHandedOver(bool value, const PcParts& parts);
    // The same with a purchase text, as a script hands it over: read here, where it comes in.
    void OnInteraction(bool value, std::string index);
    // Logs the parts and starts their assembly.
    void BuyParts(const PcParts& parts);
    // Stores and assembles the parts of one purchase (see ComponentBought).
    Routine AssembleParts(PcParts bought);
    // Places a part of this kind and model under the spawn point (`start`: without animation).
    void Spawn(PcComponents component, int tableI, bool start);
    // Removes the part of this kind from under the spawn point.
    void DesPawn(PcComponents component, int currentTabel);
    // The stored model of a kind: -1 for none, and for a value that is no model of the catalogue (with
    // an error line).
    int StoredIndex(PcComponents kind) const;
    // One fire-putting-out step of a frame's spraying.
    void Spray(float seconds);

    float totalTimeWaiting = 10.0f;  // s of spraying that put out a fresh fire
    bool _allComponentThere = false;
    std::int64_t _lastSprayFrame = -1;  // one spraying step per frame, however many jets hit
    int _shownState = -1;               // what the marker says now, and at what price
    int _shownPrice = -1;
    Ref<Marker> _marker;  // the sign over the desk, found once among the children
};

}  // namespace lh

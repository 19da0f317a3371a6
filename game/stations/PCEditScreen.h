// The PC edit screen: a complete station's parts, selling them back, its price and its opening.
#pragma once

#include <cstddef>
#include <string>

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Button;
class PCSlot;
class Text;
class Toggle;

// Manages one complete station: shows its six parts, sells any of them back for half their price,
// moves its price in steps of 10 up to 50 either way from where it stood when the screen opened (never
// below 0), and sets whether customers may use it. Apply hands availability and price to the station
// through the UI hub. It lives on the hub's object; the hub opens it after a purchase completes a
// station and from a complete station's edit button.
class PCEditScreen : public Component {
    LH_COMPONENT(PCEditScreen, Component)
  public:
    Ref<SceneObject> _pcEditPanel;   // the screen's panel
    Ref<Button> _plus;               // raises the price
    Ref<Button> minus;               // lowers the price
    Ref<Toggle> _pcAvalibleToggele;  // open to customers
    Ref<Text> _pcPriceTextBox;       // the price being set
    // Per kind, a holder whose child number i is the picture of model i.
    Ref<SceneObject> _table;
    Ref<SceneObject> _chair;
    Ref<SceneObject> _monitor;
    Ref<SceneObject> _cpu;
    Ref<SceneObject> _mouse;
    Ref<SceneObject> _keyboard;
    int price = 0;             // cash per visit being set
    int maxPrice = 0;          // the opening price + 50
    int minPrice = 0;          // the opening price − 50, but not below 0
    bool isPcavlible = false;  // open to customers, as being set
    Ref<PCSlot> CurrentSlot;   // the station being edited
    // The station's model index per kind (table, chair, monitor, CPU, mouse, keyboard) at opening.
    int tIndex = 0;
    int cIndiex = 0;
    int mrIndex = 0;
    int cpIndex = 0;
    int moIndex = 0;
    int kIndex = 0;

    // The step of one price press and how far the price may move in one opening, in cash.
    static constexpr int kPriceStep = 10;
    static constexpr int kPriceReach = 50;

    static void Describe(TypeBuilder<PCEditScreen>& t);
    // Lets the UI hub open this screen for a station while it is live.
    void OnEnable() override;
    void OnDisable() override;

    // Opens the screen for station `key`, whose price is now `Price` (the UI hub).
    void ShowEditScreen(int Price, PCSlot* key);
    // Sells the station's table for half what it cost; nothing when it has none. Likewise below.
    void SellTable();
    // Sells the chair.
    void SellChair();
    // Sells the monitor.
    void SellMonitor();
    // Sells the CPU.
    void SellCPU();
    // Sells the mouse.
    void SellMouse();
    // Sells the keyboard.
    void SellKeyboard();
    // Raises (true) or lowers (false) the price by one step, within this opening's bounds.
    void SetPrice(bool state);
    // Takes the availability from the toggle.
    void OnEnableUsers();
    // Hands availability and price to the station and closes the screen.
    void ApplySeetings();

  private:
    // One kind's row of the screen: its model at opening, where its picture hangs, the station's flag
    // for it and the line selling it writes.
    struct PartRow {
        int PCEditScreen::*index;
        Ref<SceneObject> PCEditScreen::*holder;
        bool PCSlot::*present;
        const char* soldMessage;
    };
    static const PartRow kRows[6];  // by the part kinds' slot

    // Reads the station's six indices and shows their pictures.
    void setImages(std::string key);
    // Sells the part of one slot.
    void Sell(std::size_t slot);
    // Shows or hides the picture of model `index` in a holder.
    void ShowPicture(SceneObject* holder, int index, bool shown);
    // Hides the six pictures shown at opening.
    void HidePictures();
};

}  // namespace lh

// The shop's component tree: six pictures showing what a station has or what has been picked.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Image;

// Shows, per part kind, the picture of the part the station stands with or the one the player has just
// picked, and a question mark of a picture for a kind the station lacks. It sits on the UI hub's object
// with the shop, which takes it from there on first opening.
class PCTree : public Component {
    LH_COMPONENT(PCTree, Component)
  public:
    // Sprite names, one per catalogue model of a kind, in model order (`_pc` is the CPUs).
    std::vector<std::string> _tables;
    std::vector<std::string> _chairs;
    std::vector<std::string> _monitors;
    std::vector<std::string> _pc;
    std::vector<std::string> _mouse;
    std::vector<std::string> _keyboard;
    // The tree's six pictures.
    Ref<Image> _tableImage;
    Ref<Image> _chairImage;
    Ref<Image> _monitorImage;
    Ref<Image> _pcImage;
    Ref<Image> _mouseImage;
    Ref<Image> _KeyboardImage;
    std::string _unkonwSprite;  // shown for a kind with no part
    // The station's stored model index per kind as `Init` read it; -1 for none.
    int indexT = 0;
    int indexCh = 0;
    int indexMO = 0;
    int indexPC = 0;
    int indexMU = 0;
    int indexK = 0;

    static void Describe(TypeBuilder<PCTree>& t);

    // Reads the six stored parts of station `key` and shows them.
    void Init(std::string key);
    // Shows table model `index` (-1: the unknown-part picture); likewise for the five below.
    void SetImageTable(int index);
    // Shows chair model `index`.
    void SetImageChair(int index);
    // Shows monitor model `index`.
    void SetImageMonitor(int index);
    // Shows CPU model `index`.
    void SetImageCPU(int index);
    // Shows mouse model `index`.
    void SetImageMouse(int index);
    // Shows keyboard model `index`.
    void SetImageKeyboard(int index);
    // The picture of a kind, by kind; does nothing for `PC`.
    void SetImage(PcComponents kind, int index);

  private:
    // Shows model `index` of the kind in a slot of the part kinds' table.
    void ShowSlot(std::size_t slot, int index);
    // Puts picture `index` of `sprites` on `image`, or the unknown-part picture for -1 (and, with an
    // error line, for an index the list does not have).
    void Show(Image* image, const std::vector<std::string>& sprites, int index, std::string_view kindName);
};

}  // namespace lh

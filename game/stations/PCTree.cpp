// The component tree's pictures: the station's stored parts, then the player's picks.
#include "game/stations/PCTree.h"

#include "game/stations/PartKinds.h"
#include "game/stations/PartRecord.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Image.h"

namespace lh {

LH_DEFINE_COMPONENT(PCTree)

void PCTree::Describe(TypeBuilder<PCTree>& t) {
    t.Field("_tables", &PCTree::_tables)
        .Field("_chairs", &PCTree::_chairs)
        .Field("_monitors", &PCTree::_monitors)
        .Field("_pc", &PCTree::_pc)
        .Field("_mouse", &PCTree::_mouse)
        .Field("_keyboard", &PCTree::_keyboard)
        .Field("_tableImage", &PCTree::_tableImage)
        .Field("_chairImage", &PCTree::_chairImage)
        .Field("_monitorImage", &PCTree::_monitorImage)
        .Field("_pcImage", &PCTree::_pcImage)
        .Field("_mouseImage", &PCTree::_mouseImage)
        .Field("_KeyboardImage", &PCTree::_KeyboardImage)
        .Field("_unkonwSprite", &PCTree::_unkonwSprite)
        .State("indexT", &PCTree::indexT)
        .State("indexCh", &PCTree::indexCh)
        .State("indexMO", &PCTree::indexMO)
        .State("indexPC", &PCTree::indexPC)
        .State("indexMU", &PCTree::indexMU)
        .State("indexK", &PCTree::indexK)
        .Method("Init", &PCTree::Init)
        .Method("SetImageTable", &PCTree::SetImageTable)
        .Method("SetImageChair", &PCTree::SetImageChair)
        .Method("SetImageMonitor", &PCTree::SetImageMonitor)
        .Method("SetImageCPU", &PCTree::SetImageCPU)
        .Method("SetImageMouse", &PCTree::SetImageMouse)
        .Method("SetImageKeyboard", &PCTree::SetImageKeyboard);
}

namespace {
// Each kind's picture and pictures list on the tree, in the part kinds' slot order; and where the tree
// keeps the model it read at `Init`.
struct TreeRow {
    std::vector<std::string> PCTree::*sprites;
    Ref<Image> PCTree::*image;
    int PCTree::*stored;
};
constexpr TreeRow kTreeRows[PartKinds::kCount] = {
    {&PCTree::_tables, &PCTree::_tableImage, &PCTree::indexT},
    {&PCTree::_chairs, &PCTree::_chairImage, &PCTree::indexCh},
    {&PCTree::_monitors, &PCTree::_monitorImage, &PCTree::indexMO},
    {&PCTree::_pc, &PCTree::_pcImage, &PCTree::indexPC},
    {&PCTree::_mouse, &PCTree::_mouseImage, &PCTree::indexMU},
    {&PCTree::_keyboard, &PCTree::_KeyboardImage, &PCTree::indexK},
};
}  // namespace

void PCTree::Init(std::string key) {
    for (std::size_t k = 0; k < PartKinds::kCount; ++k)
        this->*kTreeRows[k].stored = PartRecord::ReadModel(*this, PartKinds::All()[k].kind, key);
    for (std::size_t k = 0; k < PartKinds::kCount; ++k) ShowSlot(k, this->*kTreeRows[k].stored);
}

void PCTree::SetImageTable(int index) {
    SetImage(PcComponents::Table, index);
}
void PCTree::SetImageChair(int index) {
    SetImage(PcComponents::Chair, index);
}
void PCTree::SetImageMonitor(int index) {
    SetImage(PcComponents::Monitor, index);
}
void PCTree::SetImageCPU(int index) {
    SetImage(PcComponents::CPU, index);
}
void PCTree::SetImageMouse(int index) {
    SetImage(PcComponents::Mouse, index);
}
void PCTree::SetImageKeyboard(int index) {
    SetImage(PcComponents::Keyboard, index);
}

void PCTree::SetImage(PcComponents kind, int index) {
    if (const int slot = PartKinds::SlotOf(kind); slot >= 0) ShowSlot(static_cast<std::size_t>(slot), index);
}

void PCTree::ShowSlot(std::size_t slot, int index) {
    const TreeRow& row = kTreeRows[slot];
    Show((this->*row.image).Get(), this->*row.sprites, index, PartKinds::All()[slot].name);
}

void PCTree::Show(Image* image, const std::vector<std::string>& sprites, int index,
                  std::string_view kindName) {
    if (image == nullptr) return;
    if (index == -1) return image->SetSprite(_unkonwSprite);
    if (index < 0 || index >= static_cast<int>(sprites.size())) {
        // A damaged record or an entry the tree has no picture for: show the part as unknown rather
        // than reading past the list.
        LogError("component tree has no " + std::string(kindName) + " picture " + std::to_string(index) +
                 " (it has " + std::to_string(sprites.size()) + "); showing the unknown part");
        return image->SetSprite(_unkonwSprite);
    }
    image->SetSprite(sprites[static_cast<std::size_t>(index)]);
}

}  // namespace lh

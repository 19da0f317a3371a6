// The component tree's pictures: the station's stored parts, then the player's picks.
#include "game/stations/PCTree.h"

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

void PCTree::Init(std::string key) {
    indexT = PartRecord::ReadModel(*this, PcComponents::Table, key);
    indexCh = PartRecord::ReadModel(*this, PcComponents::Chair, key);
    indexMO = PartRecord::ReadModel(*this, PcComponents::Monitor, key);
    indexPC = PartRecord::ReadModel(*this, PcComponents::CPU, key);
    indexMU = PartRecord::ReadModel(*this, PcComponents::Mouse, key);
    indexK = PartRecord::ReadModel(*this, PcComponents::Keyboard, key);
    SetImageTable(indexT);
    SetImageChair(indexCh);
    SetImageMonitor(indexMO);
    SetImageCPU(indexPC);
    SetImageMouse(indexMU);
    SetImageKeyboard(indexK);
}

void PCTree::SetImageTable(int index) {
    Show(_tableImage.Get(), _tables, index, "table");
}
void PCTree::SetImageChair(int index) {
    Show(_chairImage.Get(), _chairs, index, "chair");
}
void PCTree::SetImageMonitor(int index) {
    Show(_monitorImage.Get(), _monitors, index, "monitor");
}
void PCTree::SetImageCPU(int index) {
    Show(_pcImage.Get(), _pc, index, "CPU");
}
void PCTree::SetImageMouse(int index) {
    Show(_mouseImage.Get(), _mouse, index, "mouse");
}
void PCTree::SetImageKeyboard(int index) {
    Show(_KeyboardImage.Get(), _keyboard, index, "keyboard");
}

void PCTree::SetImage(PcComponents kind, int index) {
    switch (kind) {
        case PcComponents::Table:
            return SetImageTable(index);
        case PcComponents::Chair:
            return SetImageChair(index);
        case PcComponents::Monitor:
            return SetImageMonitor(index);
        case PcComponents::CPU:
            return SetImageCPU(index);
        case PcComponents::Keyboard:
            return SetImageKeyboard(index);
        case PcComponents::Mouse:
            return SetImageMouse(index);
        case PcComponents::PC:
            break;
    }
}

void PCTree::Show(Image* image, const std::vector<std::string>& sprites, int index, const char* kindName) {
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

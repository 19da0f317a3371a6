// The UI hub's one-shot slots: which handler a press runs, that each runs once, what the station slots
// hand over, the typed calls to the shop, the edit screen, the chores and the townsperson, and the panels.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/stations/PCSlot.h"
#include "game/stations/PurchaseText.h"
#include "game/ui/UIManager.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "tests/support/GameTest.h"

// Stand-ins for the classes the hub reaches: they register their typed handlers as the real ones do
// and only count what they are asked.
namespace lh::fake {

// The scene's hub, there before any stand-in comes alive.
UIManager& Hub() {
    UIManager* hub = UIManager::i.Get();
    if (hub == nullptr) std::abort();
    return *hub;
}

class PlayerAction : public Component {
    LH_COMPONENT(PlayerAction, Component)
  public:
    int actions = 0;
    int drops = 0;
    void OnEnable() override {
        Hub().doChore.Register(this, [this] { ++actions; });
        Hub().dropCarried.Register(this, [this] { ++drops; });
    }
    void OnDisable() override {
        Hub().doChore.Unregister(this);
        Hub().dropCarried.Unregister(this);
    }
};
LH_DEFINE_COMPONENT(PlayerAction)

class PcPurchaseShop : public Component {
    LH_COMPONENT(PcPurchaseShop, Component)
  public:
    std::vector<std::string> opened;
    void OnEnable() override {
        Hub().openShop.Register(this, [this](const std::string& key) { opened.push_back(key); });
    }
};
LH_DEFINE_COMPONENT(PcPurchaseShop)

class PCEditScreen : public Component {
    LH_COMPONENT(PCEditScreen, Component)
  public:
    std::vector<int> prices;
    std::vector<PCSlot*> stations;
    void OnEnable() override {
        Hub().openEditScreen.Register(this, [this](int price, PCSlot* station) {
            prices.push_back(price);
            stations.push_back(station);
        });
    }
};
LH_DEFINE_COMPONENT(PCEditScreen)

class NPCInteractor : public Component {
    LH_COMPONENT(NPCInteractor, Component)
  public:
    int accepted = 0;
    void LoadMsg() {
        Hub().ShowChatBox("Find my cat", this, [this] { ++accepted; });
    }
};
LH_DEFINE_COMPONENT(NPCInteractor)

}  // namespace lh::fake

namespace lh {
namespace {

// The object a reference the fixture set names; a missing one stops the run loudly instead of reading null.
SceneObject& Got(const Ref<SceneObject>& ref) {
    SceneObject* o = ref.Get();
    if (o == nullptr) std::abort();
    return *o;
}
bool Shown(const Ref<SceneObject>& ref) {
    return Got(ref).ActiveSelf();
}

// The parts of a purchase text.
PcParts Parts(const char* text) {
    return PurchaseText::Parse(text).parts;
}

// What the handlers handed to the hub have been called with.
struct Calls {
    int action = 0;
    int door = 0;
    int selection = 0;
    std::vector<std::string> station;  // "true 0:0:0:0:0:0", "false -1", …
};

// Public, so that the cases' lambdas can reach it.
class HubTest : public GameTest {
  public:
    void SetUp() override {
        world->BeginLoadBatch();
        SceneObject* object = world->CreateObject("HUD");
        hub = object->AddComponent<UIManager>();
        shop = object->AddComponent<fake::PcPurchaseShop>();
        edit = object->AddComponent<fake::PCEditScreen>();
        hub->_actionButton = Hidden("ActionButton", object);
        hub->_doorButton = Hidden("DoorButton", object);
        hub->_pcButtons = Hidden("PCButtons", object);
        hub->_pcEditButton = Hidden("EditButton", object);
        hub->_chatbox = Hidden("ChatBox", object);
        hub->_cafeUpgradeDialog = Hidden("CafeUpgrade", object);
        hub->_characterSelectionPopUp = Hidden("SelectionPopUp", object);
        hub->_characterSelectionPanel = Hidden("SelectionPanel", object);
        hub->_joystick = world->CreateObject("Joystick", object);
        hub->_dropButton = Hidden("DropButton", object);
        chores = world->CreateObject("Player")->AddComponent<fake::PlayerAction>();
        townsperson = world->CreateObject("Townsperson")->AddComponent<fake::NPCInteractor>();
        station = world->CreateObject("Slot", world->CreateObject("PC1"))->AddComponent<PCSlot>();
        world->EndLoadBatch();
        world->Step(1.0 / 60);
    }
    SceneObject* Hidden(const char* name, SceneObject* parent) {
        SceneObject* o = world->CreateObject(name, parent);
        o->SetActive(false);
        return o;
    }
    Interatcions Count(int Calls::*counter) {
        return [this, counter] { ++(calls.*counter); };
    }
    InteratcionsPram Station() {
        return [this](bool value, const PcParts& parts) {
            calls.station.push_back(std::string(BoolText(value)) + " " +
                                    (value ? PurchaseText::Format(parts) : "-1"));
        };
    }
    InteratcionsPrice Edit() {
        return [this](bool value, int price) {
            calls.station.push_back(std::string(BoolText(value)) + " " + std::to_string(price));
        };
    }

    UIManager* hub = nullptr;
    fake::PcPurchaseShop* shop = nullptr;
    fake::PCEditScreen* edit = nullptr;
    fake::PlayerAction* chores = nullptr;
    fake::NPCInteractor* townsperson = nullptr;
    PCSlot* station = nullptr;
    Calls calls;
};

TEST_F(HubTest, TheActionButtonRunsOneHandedOverHandlerOncePerPress) {
    struct Case {
        const char* what;
        std::function<void(HubTest&)> arrange;
        // After each of three presses: action, door and selection handlers run, chores done.
        std::vector<std::array<int, 4>> after;
    };
    const Case cases[] = {
        {"nothing held: the chore at hand", [](HubTest&) {}, {{0, 0, 0, 1}, {0, 0, 0, 2}, {0, 0, 0, 3}}},
        {"a prompt's handler runs once, then the chore",
         [](HubTest& t) { t.hub->ActionButtonSate(true, t.Count(&Calls::action)); },
         {{1, 0, 0, 0}, {1, 0, 0, 1}, {1, 0, 0, 2}}},
        {"both slots set: the prompt first, the selection next",
         [](HubTest& t) {
             t.hub->ShowCharacterSelectionPopUp(true, t.Count(&Calls::selection));
             t.hub->ActionButtonSate(true, t.Count(&Calls::action));
         },
         {{1, 0, 0, 0}, {1, 0, 1, 0}, {1, 0, 1, 1}}},
        {"the door entered last takes the shared slot",
         [](HubTest& t) {
             t.hub->ActionButtonSate(true, t.Count(&Calls::action));
             t.hub->ShowDoorButton(true, t.Count(&Calls::door));
         },
         {{0, 1, 0, 0}, {0, 1, 0, 1}, {0, 1, 0, 2}}},
        {"leaving empties the slot",
         [](HubTest& t) {
             t.hub->ActionButtonSate(true, t.Count(&Calls::action));
             t.hub->ActionButtonSate(false, nullptr);
         },
         {{0, 0, 0, 1}, {0, 0, 0, 2}, {0, 0, 0, 3}}},
        {"a handler storing a new one in its own slot loses it",
         [](HubTest& t) {
             t.hub->ActionButtonSate(true, [&t] {
                 ++t.calls.action;
                 t.hub->ActionButtonSate(true, t.Count(&Calls::door));
             });
         },
         {{1, 0, 0, 0}, {1, 0, 0, 1}, {1, 0, 0, 2}}},
    };
    for (const Case& c : cases) {
        calls = Calls{};
        chores->actions = 0;
        hub->ActionButtonSate(false, nullptr);
        hub->OnHideSelection();
        c.arrange(*this);
        for (std::size_t press = 0; press < c.after.size(); ++press) {
            hub->PlayerAction();
            const std::array<int, 4> got{calls.action, calls.door, calls.selection, chores->actions};
            EXPECT_EQ(got, c.after[press]) << c.what << ", press " << press + 1;
        }
    }
}

TEST_F(HubTest, ButtonsShowAndHideWithTheirPrompts) {
    hub->ActionButtonSate(true, nullptr);
    EXPECT_TRUE(Shown(hub->_actionButton));
    hub->ShowDoorButton(true, Count(&Calls::door));
    EXPECT_TRUE(Shown(hub->_doorButton));
    hub->DoorInteraction();
    hub->DoorInteraction();
    EXPECT_EQ(calls.door, 1);
    hub->ShowDoorButton(false, nullptr);
    hub->ActionButtonSate(false, nullptr);
    EXPECT_FALSE(Shown(hub->_doorButton));
    EXPECT_FALSE(Shown(hub->_actionButton));
}

TEST_F(HubTest, StationSlotsHandOverWhatTheStationExpectsOnce) {
    struct Case {
        const char* what;
        std::function<void(UIManager&)> fire;
        const char* handed;
        bool editSlot;
    };
    const Case cases[] = {
        {"sell", [](UIManager& h) { h.SellPC(); }, "False -1", false},
        {"purchase", [](UIManager& h) { h.PurchasePC(Parts("0:1:-1:2:-1:0")); }, "True 0:1:-1:2:-1:0", false},
        {"a text that is no purchase", [](UIManager& h) { h.PurchaseFromText("0:1"); }, nullptr, false},
        {"apply on", [](UIManager& h) { h.EditCompletePC(true, 350); }, "True 350", true},
        {"apply off", [](UIManager& h) { h.EditCompletePC(false, 0); }, "False 0", true},
    };
    for (const Case& c : cases) {
        calls = Calls{};
        if (c.editSlot)
            hub->ShowPCEditOption(Edit(), true, false, 300, station);
        else
            hub->ShowPCOption(true, Station(), "PC1");
        c.fire(*hub);
        c.fire(*hub);
        EXPECT_EQ(calls.station,
                  c.handed != nullptr ? std::vector<std::string>{c.handed} : std::vector<std::string>{})
            << c.what;
    }
    hub->ShowPCOption(true, nullptr, "PC1");
    hub->SellPC();
    EXPECT_FALSE(Shown(hub->_pcButtons)) << "selling hides the option panel, with or without a handler";
}

TEST_F(HubTest, TheOptionPanelOpensTheShopForItsStation) {
    hub->ShowPCOption(true, Station(), "PC4");
    EXPECT_TRUE(Shown(hub->_pcButtons));
    EXPECT_EQ(hub->_currentIndexKey, "PC4");
    hub->OpenPCPurcasePanel();
    EXPECT_FALSE(Shown(hub->_pcButtons));
    EXPECT_EQ(shop->opened, std::vector<std::string>{"PC4"});
}

TEST_F(HubTest, APurchaseReachesTheStationThatOpenedTheShop) {
    InteratcionsPram other = [this](bool, const PcParts& parts) {
        calls.station.push_back("other " + PurchaseText::Format(parts));
    };
    struct Case {
        const char* what;
        std::function<void(HubTest&)> meanwhile;
        bool pendingForPC1;
        std::vector<std::string> handed;
    };
    const Case cases[] = {
        {"the player stays", [](HubTest&) {}, true, {"True 1:1:1:1:1:1"}},
        {"the player steps out of the trigger",
         [](HubTest& t) { t.hub->ShowPCOption(false, nullptr, ""); },
         true,
         {"True 1:1:1:1:1:1"}},
        {"the player walks on to another station",
         [&other](HubTest& t) { t.hub->ShowPCOption(true, other, "PC2"); },
         true,
         {"True 1:1:1:1:1:1"}},
    };
    for (const Case& c : cases) {
        calls = Calls{};
        hub->ShowPCOption(true, Station(), "PC1");
        hub->OpenPCPurcasePanel();
        c.meanwhile(*this);
        EXPECT_EQ(hub->IsPurchasePending("PC1"), c.pendingForPC1) << c.what;
        EXPECT_FALSE(hub->IsPurchasePending("PC2")) << c.what;
        hub->PurchasePC(Parts("1:1:1:1:1:1"));
        EXPECT_EQ(calls.station, c.handed) << c.what;
        EXPECT_FALSE(hub->IsPurchasePending("PC1")) << c.what;
    }
    // Without a shop opening the slot of the station in range is used, as it is.
    hub->ShowPCOption(true, Station(), "PC3");
    EXPECT_TRUE(hub->IsPurchasePending("PC3"));
}

TEST_F(HubTest, TheEditScreenOpensAtOnceOnlyForAFirstSetupOrFromTheEditButton) {
    hub->ShowPCEditOption(Edit(), true, false, 450, station);
    EXPECT_TRUE(Shown(hub->_pcEditButton));
    EXPECT_TRUE(edit->prices.empty());
    hub->ShowPCEdit();
    EXPECT_FALSE(Shown(hub->_pcEditButton));
    EXPECT_EQ(edit->prices, std::vector<int>{450});
    EXPECT_EQ(edit->stations, std::vector<PCSlot*>{station});

    // First-time setup leaves the edit button as it was and opens the screen.
    hub->ShowPCEditOption(Edit(), true, true, 600, station);
    EXPECT_FALSE(Shown(hub->_pcEditButton));
    EXPECT_EQ(edit->prices, (std::vector<int>{450, 600}));

    // The player walks off before applying: the apply still reaches the station whose screen is open.
    hub->ShowPCEditOption(nullptr, false, false, 0, nullptr);
    EXPECT_TRUE(hub->IsEditPending(station));
    hub->EditCompletePC(true, 600);
    EXPECT_EQ(calls.station, std::vector<std::string>{"True 600"});
    EXPECT_FALSE(hub->IsEditPending(station));

    // No edit handler: the button hides and nothing opens.
    Got(hub->_pcEditButton).SetActive(true);
    hub->ShowPCEdit();
    EXPECT_FALSE(Shown(hub->_pcEditButton));
    EXPECT_EQ(edit->prices.size(), 2U);
}

TEST_F(HubTest, CharacterSelectionPopUp) {
    hub->ShowCharacterSelectionPopUp(true, Count(&Calls::selection));
    EXPECT_TRUE(Shown(hub->_characterSelectionPopUp));
    hub->OnShowSelection();
    EXPECT_EQ(calls.selection, 1);
    EXPECT_FALSE(Shown(hub->_characterSelectionPopUp));
    EXPECT_TRUE(Shown(hub->_characterSelectionPanel));
    EXPECT_FALSE(Shown(hub->_joystick));
    hub->OnHideCharacterSelection();
    EXPECT_FALSE(Shown(hub->_characterSelectionPanel));
    EXPECT_TRUE(Shown(hub->_joystick));

    hub->ShowCharacterSelectionPopUp(true, Count(&Calls::selection));
    hub->OnHideSelection();
    hub->PlayerAction();
    EXPECT_EQ(calls.selection, 1) << "closing the pop-up forgets its handler";
}

TEST_F(HubTest, ChatBoxAcceptsOrDeclinesAndForgetsTheTownsperson) {
    for (const bool accepted : {false, true}) {
        townsperson->LoadMsg();
        EXPECT_TRUE(Shown(hub->_chatbox));
        hub->OnChat(accepted);
        EXPECT_FALSE(Shown(hub->_chatbox));
        EXPECT_EQ(hub->curentInteractor.Get(), nullptr);
        hub->OnChat(true);  // forgotten: nobody to accept
    }
    EXPECT_EQ(townsperson->accepted, 1);

    int late = 0;
    SceneObject* passerBy = world->CreateObject("PasserBy");
    hub->ShowChatBox("Carry my bag", passerBy->AddComponent<fake::NPCInteractor>(), [&late] { ++late; });
    world->Destroy(passerBy);
    world->Step(1.0 / 60);
    hub->OnChat(true);
    EXPECT_EQ(late, 0) << "a townsperson gone before the answer is not called";
    EXPECT_FALSE(Shown(hub->_chatbox));
}

TEST_F(HubTest, TypedCallsReachOnlyClassesThatAreStillThere) {
    chores->SetEnabled(false);
    hub->PlayerAction();
    hub->DropWeaponRight();
    EXPECT_EQ(chores->actions + chores->drops, 0) << "a switched-off chore component unregistered";
    chores->SetEnabled(true);
    hub->PlayerAction();
    EXPECT_EQ(chores->actions, 1);

    // Another class unregistering leaves the slot to its owner.
    hub->openShop.Unregister(edit);
    hub->ShowPCOption(true, Station(), "PC2");
    hub->OpenPCPurcasePanel();
    EXPECT_EQ(shop->opened, std::vector<std::string>{"PC2"});

    world->Destroy(edit);
    world->Step(1.0 / 60);
    EXPECT_FALSE(hub->openEditScreen.IsRegistered()) << "the edit screen went with its component";
    hub->ShowPCEditOption(Edit(), true, true, 300, station);
    EXPECT_TRUE(calls.station.empty());
}

TEST_F(HubTest, NoticesAndDialogs) {
    hub->ShowCafeUpgradePanel(false);
    EXPECT_TRUE(Shown(hub->_cafeUpgradeDialog));
    hub->showControllerActionButton(true);
    EXPECT_TRUE(log.CapturedContains("Setting State ui True"));
    Got(hub->_dropButton).SetActive(true);
    hub->DropWeaponRight();
    EXPECT_FALSE(Shown(hub->_dropButton));
    EXPECT_EQ(chores->drops, 1);
}

TEST_F(HubTest, ASecondHubRemovesItselfAndTheFirstStays) {
    world->BeginLoadBatch();
    world->CreateObject("HUD2")->AddComponent<UIManager>();
    world->EndLoadBatch();
    world->Step(1.0 / 60);
    EXPECT_EQ(UIManager::i.Get(), hub);
    EXPECT_EQ(world->FindObjectsOfType<UIManager>().size(), 1U);
}

}  // namespace
}  // namespace lh

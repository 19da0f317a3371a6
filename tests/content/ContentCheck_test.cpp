// Checks the game's content files: every scene and prefab loads with every reference resolved, station
// holders (PC1, PC2, …) have distinct names since saves are keyed by them, and lists are as long as the
// game needs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/cafe/AllCafeProps.h"
#include "game/cafe/CafePropsPurchase.h"
#include "game/cafe/InternetCafeManager.h"
#include "game/cafe/Neon.h"
#include "game/cafe/TextureItem.h"
#include "game/chores/NPCInteractor.h"
#include "game/progress/TaskAndRewards.h"
#include "game/progress/TaskItem.h"
#include "game/progress/TaskManager.h"
#include "game/stations/AnimationTrigger.h"
#include "game/stations/PCComponent.h"
#include "game/stations/PCEditScreen.h"
#include "game/stations/PCTree.h"
#include "game/stations/PcComponentsSpawner.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/scene/Materials.h"
#include "platform/scene/Renderable.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Session.h"

namespace lh {

namespace {

const std::filesystem::path kContent = "content";

std::vector<std::string> Stems(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    if (!std::filesystem::is_directory(dir)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            out.push_back(std::filesystem::relative(entry.path(), dir).replace_extension().generic_string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A session on a save of its own, so the check never touches a player's save.
class ContentSession {
  public:
    ContentSession() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        _dir = std::filesystem::temp_directory_path() /
               ("lh_content_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::create_directories(_dir);
        SessionOptions options;
        options.savePath = _dir / "save.db";
        options.contentRoot = kContent;
        options.registerGameTypes = RegisterGameTypes;
        std::string error;
        session = Session::Open(std::move(options), error);
        EXPECT_NE(session, nullptr) << error;
        if (session) session->GetLog().SetMuted(true);
    }
    ~ContentSession() {
        session.reset();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    ContentSession(const ContentSession&) = delete;
    ContentSession& operator=(const ContentSession&) = delete;

    std::unique_ptr<Session> session;

  private:
    std::filesystem::path _dir;
};

void Collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (SceneObject* child : o.Children()) Collect(*child, out);
}

std::vector<SceneObject*> SceneObjects(World& world, int sceneId) {
    std::vector<SceneObject*> out;
    for (SceneObject* root : world.Roots()) {
        if (root->SceneId() == sceneId) Collect(*root, out);
    }
    return out;
}

// A list field the game needs a certain length of. Game work adds its rows here.
struct ListLength {
    const char* scene;  // as `load` names it
    const char* ref;    // "Path:Type" of the component
    const char* field;
    int min;
    int max;  // -1: no upper bound
};

void PrintTo(const ListLength& row, std::ostream* out) {
    *out << row.scene << " " << row.ref << "." << row.field;
}

std::string TestName(std::string text) {
    for (char& c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return text;
}

const ListLength kListLengths[] = {
    {"test_basics", "Panel/Go:Button", "onClick", 2, 2},
    {"test_basics", "Lamps/LampA/Switch:Button", "onClick", 1, 1},
    // Five texts for each of the six comment subjects; at least one slot to show them in.
    {"GamePlay", "Identity/Comments:UsersReviews", "_coments", 30, -1},
    {"GamePlay", "HUD/Reviews:ReviewsCenter", "_comentsText", 1, -1},
    {"GamePlay", "Identity:InternetCafeManager", "_wallTex", 1, -1},
    {"GamePlay", "Identity/Neon:Neon", "_colors", 1, -1},
    {"GamePlay", "HUD/Tablet:AllCafeProps", "_allProps", 1, -1},
    // The memory puzzle lights four of six buttons; the number puzzle deals 1 to 12.
    {"GamePlay", "Town/Puzzles/Memory:MemoryGame", "_imageButtons", 6, 6},
    {"GamePlay", "Town/Puzzles/Number:NumberGame", "_imageButtons", 12, 12},
    // Three dials run the sequence to its end; the menu's four destinations.
    {"GamePlay", "FuseBox/Board:ElectricCircle", "_tasks", 3, 3},
    {"GamePlay", "Town/FastTravel:vTeleport", "targetPoints", 4, 4},
    {"MainMenu", "Menu:PlayerSelection", "_players", 4, -1},
    {"GamePlay", "Player:CharacterSwaper", "_objects", 4, -1},
    {"GamePlay", "Player:CharacterSwaper", "_avatar", 4, -1},
    {"GamePlay", "Player:CharacterSwaper", "_handlers", 4, -1},
};

// Every material a renderable names is defined, and every model it names has a file.
void ExpectLooksExist(World& world) {
    const Materials* materials = Materials::Of(world);
    ASSERT_NE(materials, nullptr);
    for (Component* c : world.ComponentsOfType(TypeOf<Renderable>())) {
        const auto& r = static_cast<const Renderable&>(*c);
        const std::string path = r.GameObject().Path();
        if (!r.material.empty()) {
            EXPECT_NE(materials->Find(r.material), nullptr)
                << path << " names no material '" << r.material << "'";
        }
        if (!r.model.empty()) {
            EXPECT_TRUE(std::filesystem::is_regular_file(kContent / "models" / (r.model + ".gltf")))
                << path << " names no model '" << r.model << "'";
        }
    }
}

// The length of a list field of a component in a scene reached as the game reaches it; -1 when absent.
int ListLengthIn(const char* scene, const char* path, const char* typeName, const char* fieldName) {
    ContentSession content;
    if (!content.session) return -1;
    Session& s = *content.session;
    if (!s.Reach(scene).Ok()) return -1;
    SceneObject* o = s.GetWorld().FindPath(path);
    const TypeInfo* type = s.Registry().Find(typeName);
    Component* c = o != nullptr && type != nullptr ? o->GetComponent(*type) : nullptr;
    const FieldInfo* field = type != nullptr ? type->FindField(fieldName) : nullptr;
    if (c == nullptr || field == nullptr || !field->getList) return -1;
    return static_cast<int>(field->getList(*c).size());
}

}  // namespace

TEST(Materials, EveryTextureAMaterialNamesExists) {
    ContentSession content;
    ASSERT_NE(content.session, nullptr);
    const Materials* materials = Materials::Of(content.session->GetWorld());
    ASSERT_NE(materials, nullptr);
    EXPECT_FALSE(materials->All().empty());
    for (const Material& m : materials->All()) {
        if (m.mainTexture.empty()) continue;
        EXPECT_TRUE(std::filesystem::is_regular_file(kContent / "textures" / (m.mainTexture + ".png")))
            << m.name << " names no texture '" << m.mainTexture << "'";
    }
}

class SceneFileTest : public ::testing::TestWithParam<std::string> {};

// Loaded the way the game reaches it, so references to objects kept from earlier scenes resolve too.
TEST_P(SceneFileTest, LoadsWithEveryReferenceResolvedAndDistinctStationNames) {
    ContentSession content;
    ASSERT_NE(content.session, nullptr);
    Session& s = *content.session;
    const SceneLoadResult r = s.Reach(GetParam());
    ASSERT_TRUE(r.Ok()) << r.error->Text();
    EXPECT_FALSE(r.roots.empty()) << "an empty scene";

    const std::regex station("PC[0-9]+");
    std::map<std::string, int> seen;
    for (SceneObject* o : SceneObjects(s.GetWorld(), s.Scenes().ActiveSceneId())) {
        if (std::regex_match(o->Name(), station)) ++seen[o->Name()];
    }
    for (const auto& [name, count] : seen)
        EXPECT_EQ(count, 1) << name << " is used by " << count << " objects";
    ExpectLooksExist(s.GetWorld());
}

INSTANTIATE_TEST_SUITE_P(Content, SceneFileTest, ::testing::ValuesIn(Stems(kContent / "scenes")),
                         [](const ::testing::TestParamInfo<std::string>& row) {
                             return TestName(row.param);
                         });

TEST(SceneFiles, BuildListScenesExist) {
    for (const auto& scene : SceneManager::DefaultBuildList()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(kContent / "scenes" / (scene.file + ".json")))
            << scene.name;
    }
}

// The gameplay scene, reached the way the game reaches it.
class GameplayScene : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(content.session, nullptr);
        const SceneLoadResult r = content.session->Reach("GamePlay");
        ASSERT_TRUE(r.Ok()) << r.error->Text();
    }
    World& Scene() { return content.session->GetWorld(); }

    ContentSession content;
};

// A spot that plays a state the player's character lacks does nothing when the player uses it.
TEST_F(GameplayScene, EveryAnimationSpotPlaysAStateOfThePlayersAnimator) {
    SceneObject* player = Scene().FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const Animator* animator = player->GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr) << "the player has no animator";
    const auto spots = Scene().FindObjectsOfType<AnimationTrigger>(true);
    EXPECT_FALSE(spots.empty());
    for (const AnimationTrigger* spot : spots) {
        EXPECT_NE(std::find(animator->states.begin(), animator->states.end(), spot->_animationName),
                  animator->states.end())
            << spot->GameObject().Path() << " plays \"" << spot->_animationName << "\"";
    }
}

// The menu's display models and the player's models are one roster: the stored selection indexes both.
TEST(SceneFiles, MenuAndGameplayRostersHaveTheSameLength) {
    const int menu = ListLengthIn("MainMenu", "Menu", "PlayerSelection", "_players");
    const int game = ListLengthIn("GamePlay", "Player", "CharacterSwaper", "_objects");
    ASSERT_GT(menu, 0);
    EXPECT_EQ(menu, game);
    EXPECT_EQ(ListLengthIn("GamePlay", "Player", "CharacterSwaper", "_avatar"), game);
    EXPECT_EQ(ListLengthIn("GamePlay", "Player", "CharacterSwaper", "_handlers"), game);
}

// A model the catalogue has must be one the shop offers, the tree pictures and the edit screen shows;
// five of each kind at least, as many as the game's prices and a player's choice need.
TEST_F(GameplayScene, EveryPartKindHasFiveModelsInCatalogueShopTreeAndEditScreen) {
    World& world = Scene();
    const PcComponentsSpawner* catalogue = PcComponentsSpawner::i.Get();
    const PCTree* tree = world.FindObjectOfType<PCTree>();
    const PCEditScreen* edit = world.FindObjectOfType<PCEditScreen>();
    ASSERT_TRUE(catalogue != nullptr && tree != nullptr && edit != nullptr);
    struct Kind {
        PcComponents kind;
        const std::vector<std::string>& pictures;
        const Ref<SceneObject>& editHolder;
    };
    const Kind kinds[] = {
        {PcComponents::Table, tree->_tables, edit->_table},
        {PcComponents::Chair, tree->_chairs, edit->_chair},
        {PcComponents::Monitor, tree->_monitors, edit->_monitor},
        {PcComponents::CPU, tree->_pc, edit->_cpu},
        {PcComponents::Mouse, tree->_mouse, edit->_mouse},
        {PcComponents::Keyboard, tree->_keyboard, edit->_keyboard},
    };
    const auto entries = world.FindObjectsOfType<PCComponent>(true);
    for (const Kind& k : kinds) {
        const int models = catalogue->ModelCount(k.kind);
        const int kindValue = static_cast<int>(k.kind);
        EXPECT_GE(models, 5) << "kind " << kindValue;
        std::set<int> offered;
        for (const PCComponent* entry : entries) {
            if (entry->_selfType == k.kind) offered.insert(entry->_selfIndex);
        }
        std::set<int> all;
        for (int m = 0; m < models; ++m) all.insert(m);
        EXPECT_EQ(offered, all) << "shop entries of kind " << kindValue;
        EXPECT_EQ(static_cast<int>(k.pictures.size()), models) << "tree pictures of kind " << kindValue;
        ASSERT_TRUE(k.editHolder) << "kind " << kindValue;
        EXPECT_EQ(k.editHolder->ChildCount(), models) << "edit-screen pictures of kind " << kindValue;
    }
}

class PrefabFileTest : public ::testing::TestWithParam<std::string> {};

// Inside the gameplay scene: place files bind their buttons to the scene's hub and managers.
TEST_P(PrefabFileTest, InstantiatesInTheGameplayScene) {
    ContentSession content;
    ASSERT_NE(content.session, nullptr);
    Session& s = *content.session;
    ASSERT_TRUE(s.Reach("GamePlay").Ok());
    SceneObject* place = s.GetWorld().CreateObject("Place");
    const SceneLoadResult r = s.Scenes().Loader().InstantiatePrefab(s.GetWorld(), GetParam(), place);
    ASSERT_TRUE(r.Ok()) << r.error->Text();
    ExpectLooksExist(s.GetWorld());
}

INSTANTIATE_TEST_SUITE_P(Content, PrefabFileTest, ::testing::ValuesIn(Stems(kContent / "prefabs")),
                         [](const ::testing::TestParamInfo<std::string>& row) {
                             return TestName(row.param);
                         });

class ListLengthTest : public ::testing::TestWithParam<ListLength> {};

TEST_P(ListLengthTest, ListIsAsLongAsTheGameNeeds) {
    const ListLength& row = GetParam();
    ContentSession content;
    ASSERT_NE(content.session, nullptr);
    Session& s = *content.session;
    const SceneLoadResult r = s.Reach(row.scene);
    ASSERT_TRUE(r.Ok()) << r.error->Text();
    const std::string ref = row.ref;
    const auto colon = ref.find(':');
    ASSERT_NE(colon, std::string::npos) << "rows name a component: Path:Type";
    SceneObject* o = s.GetWorld().FindPath(ref.substr(0, colon));
    ASSERT_NE(o, nullptr) << "no object " << ref.substr(0, colon);
    const TypeInfo* type = s.Registry().Find(ref.substr(colon + 1));
    ASSERT_NE(type, nullptr) << "unknown type " << ref.substr(colon + 1);
    Component* c = o->GetComponent(*type);
    ASSERT_NE(c, nullptr) << "no " << type->name << " on " << o->Path();
    const FieldInfo* field = type->FindField(row.field);
    ASSERT_NE(field, nullptr) << type->name << " has no field " << row.field;
    ASSERT_TRUE(field->getList) << row.field << " is not a list";
    const int length = static_cast<int>(field->getList(*c).size());
    EXPECT_GE(length, row.min) << ref << "." << row.field;
    if (row.max >= 0) {
        EXPECT_LE(length, row.max) << ref << "." << row.field;
    }
}

INSTANTIATE_TEST_SUITE_P(Content, ListLengthTest, ::testing::ValuesIn(kListLengths),
                         [](const ::testing::TestParamInfo<ListLength>& row) {
                             return TestName(std::string(row.param.scene) + "_" + row.param.ref + "_" +
                                             row.param.field);
                         });

// Every decoration entry of the tablet buys something the cafe holds, so no purchase is charged for
// nothing: props line up with their entries, neon colours, paints and wall sections exist.
TEST(GamePlayContent, DecorationEntriesBuyWhatTheCafeHolds) {
    ContentSession content;
    ASSERT_NE(content.session, nullptr);
    Session& s = *content.session;
    ASSERT_TRUE(s.Reach("GamePlay").Ok());
    World& world = s.GetWorld();
    const auto* props = world.FindObjectOfType<AllCafeProps>(true);
    const auto* cafe = world.FindObjectOfType<InternetCafeManager>(true);
    const auto* neon = world.FindObjectOfType<Neon>(true);
    ASSERT_NE(props, nullptr);
    ASSERT_NE(cafe, nullptr);
    ASSERT_NE(neon, nullptr);
    ASSERT_EQ(props->_allProps.size(), props->_allPropsItem.size());
    for (std::size_t k = 0; k < props->_allPropsItem.size(); ++k) {
        const CafePropsPurchase* entry = props->_allPropsItem[k].Get();
        ASSERT_NE(entry, nullptr) << k;
        EXPECT_EQ(entry->GameObject().SiblingIndex(), static_cast<int>(k)) << entry->GameObject().Path();
        const SceneObject* prop = props->_allProps[k].Get();
        ASSERT_NE(prop, nullptr) << k;
        // A prop shows its camera point (child 0) and its model (child 1).
        EXPECT_GE(prop->ChildCount(), 2) << prop->Path();
    }
    for (Component* c : world.ComponentsOfType(TypeOf<CafePropsPurchase>())) {
        const auto& entry = static_cast<const CafePropsPurchase&>(*c);
        const int index = entry.GameObject().SiblingIndex();
        const std::string where = entry.GameObject().Path();
        switch (entry._type) {
            case CafeItems::NeonLight:
                EXPECT_TRUE(neon->HasColor(index)) << where;
                break;
            case CafeItems::WallPaint:
                EXPECT_LT(index, static_cast<int>(cafe->_wallTex.size())) << where;
                break;
            case CafeItems::Size:
                EXPECT_LT(index, 3) << where;
                break;
            case CafeItems::Null:
                ADD_FAILURE() << where << " buys nothing";
                break;
            default: {
                const bool listed = index < static_cast<int>(props->_allPropsItem.size()) &&
                                    props->_allPropsItem[static_cast<std::size_t>(index)].Get() == &entry;
                EXPECT_TRUE(listed) << where << " is not the props manager's entry " << index;
            }
        }
    }
    for (Component* c : world.ComponentsOfType(TypeOf<TextureItem>())) {
        const auto& item = static_cast<const TextureItem&>(*c);
        if (item.isFloor) continue;
        EXPECT_LT(item.Index, static_cast<int>(cafe->_wallTex.size())) << item.GameObject().Path();
    }
}

}  // namespace lh

namespace lh {

// Every task row and every errand has a reward: a task without one could never be paid.
TEST(GamePlayContent, TheRewardListCoversEveryTaskRowAndErrand) {
    ContentSession content;
    ASSERT_NE(content.session, nullptr);
    Session& s = *content.session;
    ASSERT_TRUE(s.Reach("GamePlay").Ok());
    World& world = s.GetWorld();
    const auto* tasks = world.FindObjectOfType<TaskManager>();
    ASSERT_NE(tasks, nullptr);
    const TaskAndRewards* list = tasks->_rewards.Get();
    ASSERT_NE(list, nullptr);
    int rows = 0;
    for (Component* c : world.ComponentsOfType(TypeOf<TaskItem>())) {
        ++rows;
        const int index = c->GameObject().SiblingIndex();
        EXPECT_TRUE(list->RewardOf(index).has_value()) << c->GameObject().Path();
    }
    // Guided tasks, a customer served, four errands, a fight, three enlargements, three play times.
    EXPECT_GE(rows, 17);
    for (Component* c : world.ComponentsOfType(TypeOf<NPCInteractor>())) {
        const auto& errand = static_cast<const NPCInteractor&>(*c);
        EXPECT_TRUE(list->RewardOf(errand.TaskIndex).has_value()) << errand.GameObject().Path();
        EXPECT_GE(errand.TaskIndex, 6) << errand.GameObject().Path();
        EXPECT_LE(errand.TaskIndex, 9) << errand.GameObject().Path();
    }
}

}  // namespace lh

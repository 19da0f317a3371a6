// Materials: files read whole or not at all, errors that say where, and a change seen by every user.
#include "platform/scene/Materials.h"
#include "tests/support/OwnTempPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lh {
namespace {

TEST(Materials, ReadsEveryFieldAndLaterFilesRestyleEarlierOnes) {
    Materials materials;
    std::string error;
    ASSERT_TRUE(materials.LoadText(
        R"([{"name": "Wall", "color": "#ff8000", "texture": "plaster_clean", "tiling": 2, "emission": 0.5},
            {"name": "Floor"}])",
        "a.json", error))
        << error;
    ASSERT_TRUE(materials.LoadText(R"([{"name": "Wall", "texture": "paint_teal"}])", "b.json", error))
        << error;
    const Material* wall = materials.Find("Wall");
    ASSERT_NE(wall, nullptr);
    // A restyled material takes the later file's values whole: unset fields go back to their defaults.
    EXPECT_EQ(wall->mainTexture, "paint_teal");
    EXPECT_EQ(wall->color, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(materials.All().size(), 2u);
    const Material* floor = materials.Find("Floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->mainTexture, "");
    EXPECT_FLOAT_EQ(floor->tiling, 1.0f);
}

TEST(Materials, ABadFileNamesWhereAndChangesNothing) {
    struct Case {
        const char* text;
        const char* expected;  // part of the error
    };
    const Case cases[] = {
        {"{", "a.json: not valid JSON"},
        {R"({"name": "Wall"})", "expected a list"},
        {R"([{"color": "#ffffff"}])", "material 0: needs a \"name\""},
        {R"([{"name": "Ok"}, {"name": "Wall", "color": "red"}])", "material 1 (Wall): field 'color'"},
        {R"([{"name": "Wall", "tiling": 0}])", "field 'tiling': out of range"},
        {R"([{"name": "Wall", "emission": 2}])", "field 'emission': out of range 0..1"},
        {R"([{"name": "Wall", "texture": 3}])", "field 'texture': expected a texture name"},
        {R"([{"name": "Wall", "colour": "#ffffff"}])", "field 'colour': unknown"},
    };
    for (const Case& c : cases) {
        Materials materials;
        std::string error;
        EXPECT_FALSE(materials.LoadText(c.text, "a.json", error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " gave: " << error;
        EXPECT_TRUE(materials.All().empty()) << c.text;
    }
}

TEST(Materials, ChangesReachTheSharedMaterialAndCountAsRevisions) {
    Materials materials;
    Material defined;
    defined.name = "Wall";
    defined.mainTexture = "plaster_clean";
    const Material& wall = materials.Define(defined);
    const auto before = materials.Revision();
    EXPECT_TRUE(materials.SetMainTexture("Wall", "paint_coral"));
    EXPECT_TRUE(materials.SetColor("Wall", {0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(wall.mainTexture, "paint_coral");
    EXPECT_EQ(wall.color.r, 0.5f);
    EXPECT_EQ(materials.Revision(), before + 2);
    EXPECT_FALSE(materials.SetMainTexture("Nowhere", "paint_coral"));
    EXPECT_FALSE(materials.SetColor("Nowhere", {}));
    EXPECT_EQ(materials.Revision(), before + 2);
}

TEST(Materials, AFolderIsReadInNameOrder) {
    const auto folder = OwnTempPath("lh_materials_test");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "b.json") << R"([{"name": "Wall", "texture": "second"}])";
    std::ofstream(folder / "a.json") << R"([{"name": "Wall", "texture": "first"}])";
    std::ofstream(folder / "notes.txt") << "not read";
    Materials materials;
    std::string error;
    EXPECT_TRUE(materials.LoadFolder(folder, error)) << error;
    ASSERT_NE(materials.Find("Wall"), nullptr);
    EXPECT_EQ(materials.Find("Wall")->mainTexture, "second");
    EXPECT_TRUE(materials.LoadFolder(folder / "missing", error));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lh

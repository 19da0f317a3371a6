// Reading models: every committed model loads with its parts where posing expects them, and broken
// files are refused with a reason instead of drawing garbage.
#include "frontend/desktop/ModelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "frontend/desktop/ModelPose.h"
#include "tests/support/OwnTempPath.h"

namespace lh {
namespace {

const std::filesystem::path kModels = "content/models";

std::set<Joint> JointsOf(const ModelData& model) {
    std::set<Joint> out;
    for (const ModelPiece& piece : model.pieces) out.insert(JointOf(piece.node));
    return out;
}

TEST(ModelFile, EveryCommittedModelLoadsStandingOnTheFloor) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kModels)) {
        if (entry.path().extension() != ".gltf") continue;
        ++count;
        ModelData model;
        std::string error;
        ASSERT_TRUE(LoadModelFile(entry.path(), model, error)) << error;
        const std::string name = entry.path().stem().string();
        EXPECT_FALSE(model.pieces.empty()) << name;
        for (const ModelPiece& piece : model.pieces) {
            EXPECT_EQ(piece.mesh.indices.size() % 3, 0u) << name;
            EXPECT_GT(piece.radius, 0.0f) << name << " " << piece.node;
        }
        // Things that hang on walls or from ceilings reach below their origin; what stands on a desk
        // starts at its top; everything else stands on its origin.
        const bool hangs = name.starts_with("painting") || name.starts_with("neon") ||
                           name.starts_with("hanging") || name.starts_with("air_");
        const bool onDesk = name.starts_with("monitor") || name.starts_with("cpu") ||
                            name.starts_with("mouse") || name.starts_with("keyboard");
        if (!hangs) {
            EXPECT_NEAR(model.boundsMin.y, onDesk ? 0.75f : 0.0f, 0.02f) << name;
        }
        EXPECT_LT(model.boundsMax.y - model.boundsMin.y, 13.0f) << name;
    }
    EXPECT_GE(count, 50);
}

TEST(ModelFile, PeopleDoorAndRobotHaveThePartsAnimationTurns) {
    struct Case {
        const char* model;
        std::set<Joint> joints;
    };
    const std::set<Joint> person = {Joint::Torso,    Joint::Head,    Joint::ArmLeft,
                                    Joint::ArmRight, Joint::LegLeft, Joint::LegRight};
    const Case cases[] = {
        {"character_0", person},
        {"character_3", person},
        {"customer_0", person},
        {"customer_5", person},
        {"door", {Joint::LeafLeft, Joint::LeafRight}},
        {"robot", {Joint::WheelLeft, Joint::WheelRight}},
    };
    for (const Case& c : cases) {
        ModelData model;
        std::string error;
        ASSERT_TRUE(LoadModelFile(kModels / (std::string(c.model) + ".gltf"), model, error)) << error;
        const std::set<Joint> have = JointsOf(model);
        for (Joint j : c.joints)
            EXPECT_TRUE(have.contains(j)) << c.model << " lacks joint " << static_cast<int>(j);
    }
}

TEST(ModelFile, MonitorsHaveAScreenTheStationCanLight) {
    for (int k = 0; k < 5; ++k) {
        ModelData model;
        std::string error;
        ASSERT_TRUE(LoadModelFile(kModels / ("monitor_" + std::to_string(k) + ".gltf"), model, error))
            << error;
        bool screen = false;
        for (const ModelPiece& piece : model.pieces) screen = screen || piece.material == "Screen";
        EXPECT_TRUE(screen) << "monitor_" << k;
    }
}

TEST(ModelFile, BrokenFilesAreRefusedWithAReason) {
    const auto dir = OwnTempPath("lh_model_file_test");
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"not_json", "{"},
        {"no_triangles",
         R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"name": "x"}]})"},
        {"index_past_vertices",
         R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
             "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
             "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3", "min": [0,0,0], "max": [0,0,0]},
                           {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
             "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 12}, {"buffer": 0, "byteOffset": 12, "byteLength": 6}],
             "buffers": [{"byteLength": 20, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAAABAAIAAAA="}]})"},
    };
    for (const Case& c : cases) {
        const auto file = dir / (std::string(c.name) + ".gltf");
        std::ofstream(file) << c.text;
        ModelData model;
        std::string error;
        EXPECT_FALSE(LoadModelFile(file, model, error)) << c.name;
        EXPECT_NE(error.find(file.string()), std::string::npos) << c.name << ": " << error;
    }
    ModelData model;
    std::string error;
    EXPECT_FALSE(LoadModelFile(dir / "missing.gltf", model, error));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lh

// A small cafe for the cafe tests: a world with a fresh save, the reward-task registry and the reviews.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/cafe/ReviewsCenter.h"
#include "game/progress/TaskManager.h"
#include "platform/core/World.h"
#include "platform/scene/GameServices.h"
#include "platform/scene/Materials.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"
#include "tests/support/GameTest.h"

namespace lh {

class CafeFixture : public GameTest {
  protected:
    void SetUp() override { OpenFreshSave("lanhouse_cafe_"); }
    // A new scene: a new world on the same save; `build` adds the objects under test.
    template <class F>
    void Scene(F build) {
        auto& materials = NewWorld().AddService<Materials>();
        for (const char* name : {"WallMain", "NeonTube", "NeonGlow"}) {
            Material material;
            material.name = name;
            materials.Define(material);
        }
        world->BeginLoadBatch();
        world->CreateObject("Tasks")->AddComponent<TaskManager>();
        build(*world);
        world->EndLoadBatch();
        world->Step(kFrame);
    }
    // A reviews centre with `slots` comment slots, each in a row of its own.
    ReviewsCenter* AddReviews(World& w, int slots) {
        SceneObject* panel = w.CreateObject("Reviews");
        auto* reviews = panel->AddComponent<ReviewsCenter>();
        reviews->_rattingText = w.CreateObject("Rating", panel)->AddComponent<Text>();
        reviews->_imageHappy = w.CreateObject("Happy", panel);
        reviews->_imageSad = w.CreateObject("Sad", panel);
        for (int k = 0; k < slots; ++k) {
            SceneObject* row = w.CreateObject("Row" + std::to_string(k), panel);
            row->SetActive(false);
            reviews->_comentsText.emplace_back(w.CreateObject("Text", row)->AddComponent<Text>());
        }
        return reviews;
    }

    // The texture the walls' material shows.
    std::string WallTexture() const { return Materials::Of(*world)->Find("WallMain")->mainTexture; }
};

}  // namespace lh

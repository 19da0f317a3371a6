// Checks every clip name the game plays finds a shipped sound, and the settings' volume scale.
#include "frontend/desktop/MixerAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace lh {
namespace {

const std::filesystem::path kClips = "content/audio";

// Every clip name the gameplay scene gives its effects service and its sound sources.
std::vector<std::string> SceneClipNames(const std::filesystem::path& file) {
    std::ifstream in(file);
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::vector<std::string> names;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            for (const auto& [key, value] : node.items()) {
                if ((key == "_clips" || key == "clips") && value.is_array()) {
                    for (const auto& clip : value) names.push_back(clip.get<std::string>());
                } else if ((key == "clip" || key == "_taskComplete_SFX") && value.is_string()) {
                    names.push_back(value.get<std::string>());
                } else {
                    walk(value);
                }
            }
        } else if (node.is_array()) {
            for (const auto& item : node) walk(item);
        }
    };
    walk(scene);
    return names;
}

TEST(MixerAudioBackend, EveryClipTheGameplaySceneNamesResolves) {
    std::vector<std::string> names = SceneClipNames("content/scenes/gameplay.json");
    const std::vector<std::string> prefab = SceneClipNames("content/prefabs/station.json");
    names.insert(names.end(), prefab.begin(), prefab.end());
    ASSERT_GE(names.size(), 10u);  // the effects service alone holds ten
    for (const std::string& name : names) EXPECT_NE(MixerAudioBackend::FileFor(name, kClips), "") << name;
}

TEST(MixerAudioBackend, NamesByPurposeFindTheNearestShippedClip) {
    const std::pair<const char*, const char*> cases[] = {
        {"coin", "coin"},   {"Coin.wav", "coin"},   {"win", "task"},
        {"wrong", "error"}, {"Start Voice", "pop"}, {"eating", "pop"},
        {"spray", "water"}, {"tournament", "task"}, {"no such sound", ""},
    };
    for (const auto& [name, file] : cases) EXPECT_EQ(MixerAudioBackend::FileFor(name, kClips), file) << name;
}

TEST(MixerAudioBackend, StoredSoundSettingBecomesAMasterVolume) {
    const struct {
        float stored;
        float top;
        float volume;
    } cases[] = {
        {3.0f, 5.0f, 0.6f},  {5.0f, 5.0f, 1.0f}, {0.0f, 5.0f, 0.0f}, {9.0f, 5.0f, 1.0f},
        {-2.0f, 5.0f, 0.0f}, {0.5f, 1.0f, 0.5f}, {3.0f, 0.0f, 0.0f}, {std::nanf(""), 5.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(MixerAudioBackend::VolumeFromSetting(c.stored, c.top), c.volume)
            << c.stored << " of " << c.top;
    }
}

TEST(MixerAudioBackend, VoicesEndWhenStoppedAndUnknownClipsAreReportedOnce) {
    // The silent driver, so the test never makes a noise on a desk.
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto mixer = std::make_unique<MixerAudio>(kClips);
    ASSERT_TRUE(mixer->Open()) << mixer->Error();
    Log log;
    log.SetCapture(true);
    MixerAudioBackend backend(std::move(mixer), &log);
    const int loop = backend.PlayLoop("fire", 0.5f);
    const int once = backend.Play("click", 1.0f);
    ASSERT_GT(loop, 0);
    ASSERT_GT(once, 0);
    EXPECT_NE(loop, once);
    EXPECT_TRUE(backend.IsPlaying(loop));
    backend.Stop(loop);
    EXPECT_FALSE(backend.IsPlaying(loop));

    EXPECT_EQ(backend.Play("kazoo", 1.0f), 0);
    EXPECT_EQ(backend.Play("kazoo", 1.0f), 0);
    int reports = 0;
    for (const LogLine& line : log.Captured())
        reports += line.text.find("kazoo") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
    if (previous != nullptr) {
        setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
}  // namespace lh

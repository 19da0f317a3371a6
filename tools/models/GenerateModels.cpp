// Builds the game's low-poly models (glTF 2.0, one .gltf per model with its buffer inside) from code,
// so no model has to ship from outside.
//
//   GenerateModels <folder>           writes every model into the folder
//   GenerateModels --check <folder>   exits 1 when a model there differs from what this program makes
//
// Conventions every model keeps, which the game's content relies on:
//   - metres; +y up; the origin is the middle of the model's foot print, on the floor;
//   - people, the robot and street things face +z;
//   - a station's parts are all placed at the station's part spot (the middle of its desk, on the floor)
//     with the seat 0.9 m to -x, the customer facing +x: each part's model stands where it belongs in
//     that frame (a monitor on the desk top, a chair at the seat);
//   - named parts turn about their pivots: a person's head, arm_l, arm_r, leg_l, leg_r and torso; the
//     robot's wheel_l, wheel_r; the door's leaf_l, leaf_r; a screen is the material "Screen".
// Every vertex is shaded by baked ambient occlusion, so shapes read without real-time shadows.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/common/GeneratedFiles.h"
#include "tools/models/ModelKit.h"

namespace {

using glm::vec3;
using modelkit::Hex;
using modelkit::Model;
using modelkit::Turn;

// ---- people ----------------------------------------------------------------------------------------

enum class Hair { Short, Long, Bun, Cap, Bald, Spiky };

// What makes one person look like themselves.
struct Look {
    std::uint32_t skin, hair, shirt, trousers, shoes;
    Hair style = Hair::Short;
    float build = 1.0f;   // shoulder width factor
    float height = 1.0f;  // overall height factor
    bool glasses = false;
    bool jacket = false;  // an open jacket over the shirt, in `accent`
    std::uint32_t accent = 0x222222;
};

void Person(Model& m, const Look& look) {
    const float h = look.height, w = look.build;
    const vec3 skin = Hex(look.skin), hair = Hex(look.hair), shirt = Hex(look.shirt),
               legs = Hex(look.trousers), shoes = Hex(look.shoes);
    const float hip = 0.9f * h, shoulder = 1.42f * h, neck = 1.5f * h;
    // Legs hang from the hips.
    for (const float side : {-1.0f, 1.0f}) {
        m.In(side < 0 ? "leg_l" : "leg_r", {side * 0.1f * w, hip, 0.0f});
        m.Box({side * 0.1f * w, hip * 0.5f + 0.04f, 0.0f}, {0.15f * w, hip - 0.08f, 0.17f}, legs);
        m.Box({side * 0.1f * w, 0.04f, 0.04f}, {0.16f * w, 0.08f, 0.27f}, shoes);
    }
    m.In("torso", {0.0f, hip, 0.0f});
    m.Box({0.0f, hip + 0.06f, 0.0f}, {0.36f * w, 0.14f, 0.21f}, legs);  // hips
    m.Box({0.0f, (hip + shoulder) * 0.5f + 0.04f, 0.0f}, {0.42f * w, shoulder - hip - 0.04f, 0.24f}, shirt);
    if (look.jacket) {
        const vec3 accent = Hex(look.accent);
        for (const float side : {-1.0f, 1.0f})
            m.Box({side * 0.14f * w, (hip + shoulder) * 0.5f + 0.04f, 0.005f},
                  {0.15f * w, shoulder - hip - 0.02f, 0.255f}, accent);
    }
    m.Box({0.0f, neck - 0.02f, 0.0f}, {0.1f, 0.08f, 0.1f}, skin);
    for (const float side : {-1.0f, 1.0f}) {
        m.In(side < 0 ? "arm_l" : "arm_r", {side * 0.25f * w, shoulder, 0.0f});
        const vec3 sleeve = look.jacket ? Hex(look.accent) : shirt;
        m.Box({side * 0.27f * w, shoulder - 0.14f, 0.0f}, {0.12f, 0.3f, 0.13f}, sleeve);
        m.Box({side * 0.27f * w, shoulder - 0.42f, 0.0f}, {0.1f, 0.28f, 0.11f}, skin);
        m.Box({side * 0.27f * w, shoulder - 0.6f, 0.01f}, {0.1f, 0.09f, 0.12f}, skin);
    }
    m.In("head", {0.0f, neck, 0.0f});
    const float top = neck + 0.3f;
    m.Box({0.0f, neck + 0.15f, 0.0f}, {0.26f, 0.28f, 0.26f}, skin);
    m.Box({0.0f, neck + 0.13f, 0.135f}, {0.04f, 0.05f, 0.03f}, skin * 0.92f);  // nose
    for (const float side : {-1.0f, 1.0f})
        m.Box({side * 0.065f, neck + 0.18f, 0.131f}, {0.04f, 0.04f, 0.01f}, Hex(0x1A1A1A));
    if (look.glasses) {
        m.Box({0.0f, neck + 0.18f, 0.138f}, {0.22f, 0.06f, 0.01f}, Hex(0x202020));
    }
    switch (look.style) {
        case Hair::Short:
            m.Box({0.0f, top - 0.02f, -0.01f}, {0.28f, 0.07f, 0.28f}, hair);
            m.Box({0.0f, neck + 0.17f, -0.12f}, {0.28f, 0.2f, 0.05f}, hair);
            break;
        case Hair::Long:
            m.Box({0.0f, top - 0.02f, -0.01f}, {0.29f, 0.08f, 0.29f}, hair);
            m.Box({0.0f, neck + 0.06f, -0.12f}, {0.3f, 0.42f, 0.07f}, hair);
            for (const float side : {-1.0f, 1.0f})
                m.Box({side * 0.14f, neck + 0.1f, -0.02f}, {0.03f, 0.32f, 0.2f}, hair);
            break;
        case Hair::Bun:
            m.Box({0.0f, top - 0.02f, -0.01f}, {0.28f, 0.07f, 0.28f}, hair);
            m.Ball({0.0f, top + 0.05f, -0.08f}, {0.08f, 0.08f, 0.08f}, hair, 6, 4);
            break;
        case Hair::Cap:
            m.Box({0.0f, top - 0.01f, 0.0f}, {0.29f, 0.08f, 0.29f}, Hex(look.accent));
            m.Box({0.0f, top - 0.04f, 0.18f}, {0.24f, 0.02f, 0.14f}, Hex(look.accent));
            break;
        case Hair::Spiky:
            for (int k = 0; k < 4; ++k)
                m.Cone({-0.09f + 0.06f * static_cast<float>(k), top - 0.03f, -0.01f}, 0.05f, 0.0f, 0.12f,
                       hair, 4);
            m.Box({0.0f, top - 0.02f, -0.01f}, {0.28f, 0.05f, 0.28f}, hair);
            break;
        case Hair::Bald:
            break;
    }
}

// ---- a station's parts -----------------------------------------------------------------------------
// In the part spot's frame: desk centred at the origin, 0.8 deep (x) and 1.6 long (z), top at 0.75 m;
// the customer sits at x = -0.9 facing +x; the mouse lies toward +z, the tower stands toward -z.

constexpr float kDeskTop = 0.75f;

void FourLegs(Model& m, float halfX, float halfZ, float height, float thickness, vec3 color) {
    for (const float x : {-halfX, halfX})
        for (const float z : {-halfZ, halfZ})
            m.Box({x, height * 0.5f, z}, {thickness, height, thickness}, color);
}

const std::vector<std::function<void(Model&)>>& Tables() {
    static const std::vector<std::function<void(Model&)>> tables = {
        [](Model& m) {  // a plain pine table
            m.Box({0, kDeskTop - 0.03f, 0}, {0.8f, 0.06f, 1.6f}, Hex(0xC8955A));
            FourLegs(m, 0.34f, 0.74f, kDeskTop - 0.06f, 0.06f, Hex(0xA87A48));
        },
        [](Model& m) {  // glass top on a steel frame
            m.Box({0, kDeskTop - 0.015f, 0}, {0.82f, 0.03f, 1.7f}, Hex(0x9FD3E6));
            for (const float z : {-0.75f, 0.75f}) {
                m.Box({0, 0.36f, z}, {0.05f, 0.7f, 0.05f}, Hex(0x8D959E));
                m.Box({0, 0.02f, z}, {0.7f, 0.04f, 0.07f}, Hex(0x8D959E));
            }
            m.Box({0, kDeskTop - 0.05f, 0}, {0.05f, 0.04f, 1.5f}, Hex(0x8D959E));
        },
        [](Model& m) {  // a gaming desk: black, carbon top, a glowing strip along the front
            m.Box({0, kDeskTop - 0.03f, 0}, {0.85f, 0.06f, 1.75f}, Hex(0x23232A));
            for (const float z : {-0.8f, 0.8f}) {
                m.Box({0.0f, 0.36f, z}, {0.9f, 0.08f, 0.06f}, Hex(0x1A1A1F), Turn(50, {0, 0, 1}));
                m.Box({0.0f, 0.36f, z}, {0.9f, 0.08f, 0.06f}, Hex(0x1A1A1F), Turn(-50, {0, 0, 1}));
            }
            m.In("body", {}, "Glow").Box({-0.43f, kDeskTop - 0.03f, 0}, {0.015f, 0.03f, 1.7f}, Hex(0xB84DFF));
        },
        [](Model& m) {  // a corner desk with a return toward +z
            const vec3 top = Hex(0xE6E2DA), side = Hex(0xB8B3A8);
            m.Box({0, kDeskTop - 0.025f, -0.1f}, {0.8f, 0.05f, 1.5f}, top);
            m.Box({0.25f, kDeskTop - 0.025f, 0.75f}, {1.3f, 0.05f, 0.3f}, top);
            m.Box({0.0f, (kDeskTop - 0.05f) * 0.5f, -0.82f}, {0.76f, kDeskTop - 0.05f, 0.04f}, side);
            m.Box({0.85f, (kDeskTop - 0.05f) * 0.5f, 0.75f}, {0.04f, kDeskTop - 0.05f, 0.28f}, side);
            m.Box({0.3f, 0.3f, -0.5f}, {0.2f, 0.55f, 0.4f}, side);  // drawers
        },
        [](Model& m) {  // an executive desk in dark wood with a front panel and drawers
            const vec3 wood = Hex(0x5A3620), trim = Hex(0xC9A227);
            m.Box({0, kDeskTop - 0.03f, 0}, {0.9f, 0.06f, 1.8f}, wood);
            m.Box({0.38f, 0.36f, 0}, {0.06f, 0.66f, 1.7f}, wood * 0.85f);
            for (const float z : {-0.62f, 0.62f}) {
                m.Box({0.0f, 0.36f, z}, {0.7f, 0.72f, 0.4f}, wood * 0.9f);
                for (int d = 0; d < 3; ++d)
                    m.Box({-0.351f, 0.16f + 0.2f * static_cast<float>(d), z}, {0.01f, 0.03f, 0.12f}, trim);
            }
        },
    };
    return tables;
}

const std::vector<std::function<void(Model&)>>& Chairs() {
    static const std::vector<std::function<void(Model&)>> chairs = {
        [](Model& m) {  // a round stool
            m.Cylinder({-0.9f, 0.42f, 0}, 0.2f, 0.06f, Hex(0x6B6B6B), 10);
            m.Cylinder({-0.9f, 0.0f, 0}, 0.03f, 0.42f, Hex(0x9A9A9A), 6);
            m.Cylinder({-0.9f, 0.0f, 0}, 0.18f, 0.03f, Hex(0x4A4A4A), 10);
        },
        [](Model& m) {  // a blue office chair on a star base
            const vec3 cloth = Hex(0x2D4F8A), frame = Hex(0x2A2A2A);
            m.Box({-0.9f, 0.47f, 0}, {0.48f, 0.08f, 0.48f}, cloth);
            m.Box({-1.13f, 0.8f, 0}, {0.06f, 0.55f, 0.44f}, cloth, Turn(-8, {0, 0, 1}));
            m.Cylinder({-0.9f, 0.08f, 0}, 0.03f, 0.36f, frame, 6);
            for (int k = 0; k < 5; ++k)
                m.Box({-0.9f, 0.03f, 0}, {0.55f, 0.06f, 0.05f}, frame,
                      Turn(72.0f * static_cast<float>(k), {0, 1, 0}));
            for (const float z : {-0.26f, 0.26f}) m.Box({-0.92f, 0.62f, z}, {0.3f, 0.04f, 0.05f}, frame);
        },
        [](Model& m) {  // a red racing-style gaming chair with a tall back and wings
            const vec3 red = Hex(0xC0392B), black = Hex(0x1E1E1E);
            m.Box({-0.9f, 0.48f, 0}, {0.52f, 0.1f, 0.52f}, black);
            m.Box({-1.15f, 0.95f, 0}, {0.1f, 0.9f, 0.5f}, red, Turn(-10, {0, 0, 1}));
            for (const float z : {-0.22f, 0.22f}) {
                m.Box({-1.14f, 1.0f, z}, {0.12f, 0.7f, 0.08f}, black, Turn(-10, {0, 0, 1}));
                m.Box({-0.9f, 0.54f, z * 1.15f}, {0.5f, 0.06f, 0.08f}, red);
            }
            m.Box({-1.22f, 1.38f, 0}, {0.08f, 0.12f, 0.3f}, black, Turn(-10, {0, 0, 1}));
            m.Cylinder({-0.9f, 0.08f, 0}, 0.035f, 0.36f, black, 6);
            for (int k = 0; k < 5; ++k)
                m.Box({-0.9f, 0.03f, 0}, {0.6f, 0.06f, 0.06f}, black,
                      Turn(72.0f * static_cast<float>(k), {0, 1, 0}));
        },
        [](Model& m) {  // a wooden kitchen chair with a slatted back
            const vec3 wood = Hex(0xA0703C);
            m.Box({-0.9f, 0.45f, 0}, {0.44f, 0.05f, 0.44f}, wood);
            FourLegs(m, 0.19f, 0.19f, 0.43f, 0.04f, wood * 0.85f);
            // FourLegs centres on the origin; move it under the seat by adding legs again there.
            for (const float x : {-1.09f, -0.71f})
                for (const float z : {-0.19f, 0.19f})
                    m.Box({x, 0.215f, z}, {0.04f, 0.43f, 0.04f}, wood * 0.85f);
            for (const float z : {-0.19f, 0.19f})
                m.Box({-1.1f, 0.72f, z}, {0.04f, 0.5f, 0.04f}, wood * 0.85f);
            for (int k = 0; k < 3; ++k)
                m.Box({-1.1f, 0.6f + 0.12f * static_cast<float>(k), 0}, {0.03f, 0.05f, 0.4f}, wood);
        },
        [](Model& m) {  // a black and gold throne of a gaming chair
            const vec3 black = Hex(0x141414), gold = Hex(0xD4A017);
            m.Box({-0.9f, 0.46f, 0}, {0.56f, 0.14f, 0.56f}, black);
            m.Box({-1.17f, 1.0f, 0}, {0.12f, 1.0f, 0.56f}, black, Turn(-8, {0, 0, 1}));
            m.Box({-1.1f, 1.0f, 0}, {0.02f, 0.8f, 0.08f}, gold, Turn(-8, {0, 0, 1}));
            for (const float z : {-0.3f, 0.3f}) m.Box({-0.9f, 0.62f, z}, {0.5f, 0.18f, 0.06f}, gold);
            m.Cone({-0.9f, 0.0f, 0}, 0.3f, 0.05f, 0.4f, black, 8);
        },
    };
    return chairs;
}

// A screen facing -x (toward the seat): its frame in `frameColor`, its glass in the Screen material.
void Screen(Model& m, vec3 centre, float width, float height, vec3 frameColor, float depth = 0.04f,
            const glm::mat4& turn = glm::mat4(1.0f)) {
    m.In("body").Box(centre, {depth, height, width}, frameColor, turn);
    const vec3 glass = centre + vec3(glm::mat3(turn) * vec3(-depth * 0.5f - 0.003f, 0, 0));
    m.In("screen", {}, "Screen").Box(glass, {0.006f, height * 0.86f, width * 0.92f}, Hex(0xFFFFFF), turn);
    m.In("body");
}

const std::vector<std::function<void(Model&)>>& Monitors() {
    static const std::vector<std::function<void(Model&)>> monitors = {
        [](Model& m) {  // a beige tube monitor
            const vec3 beige = Hex(0xCFCFC4);
            m.Box({0.2f, kDeskTop + 0.2f, 0}, {0.32f, 0.3f, 0.36f}, beige * 0.92f);
            Screen(m, {0.02f, kDeskTop + 0.22f, 0}, 0.42f, 0.36f, beige, 0.08f);
            m.Box({0.12f, kDeskTop + 0.02f, 0}, {0.3f, 0.04f, 0.3f}, beige);
        },
        [](Model& m) {  // a slim black flat screen
            Screen(m, {0.12f, kDeskTop + 0.34f, 0}, 0.62f, 0.38f, Hex(0x1B1B1B), 0.03f);
            m.Box({0.16f, kDeskTop + 0.12f, 0}, {0.03f, 0.24f, 0.05f}, Hex(0x2A2A2A));
            m.Box({0.14f, kDeskTop + 0.01f, 0}, {0.18f, 0.02f, 0.24f}, Hex(0x2A2A2A));
        },
        [](Model& m) {  // a wide blue-framed screen on an arm
            Screen(m, {0.1f, kDeskTop + 0.4f, 0}, 0.95f, 0.45f, Hex(0x2B6CB0), 0.035f);
            m.Box({0.2f, kDeskTop + 0.16f, 0}, {0.04f, 0.32f, 0.06f}, Hex(0xB0B8C0));
            m.Box({0.17f, kDeskTop + 0.01f, 0}, {0.22f, 0.02f, 0.3f}, Hex(0xB0B8C0));
        },
        [](Model& m) {  // two screens side by side, angled in
            for (const float side : {-1.0f, 1.0f}) {
                const glm::mat4 turn = Turn(side * 14.0f, {0, 1, 0});
                Screen(m, {0.12f, kDeskTop + 0.36f, side * 0.31f}, 0.58f, 0.36f, Hex(0x3A3A3A), 0.03f, turn);
            }
            m.Box({0.2f, kDeskTop + 0.14f, 0}, {0.04f, 0.28f, 0.06f}, Hex(0x555555));
            m.Box({0.18f, kDeskTop + 0.01f, 0}, {0.2f, 0.02f, 0.36f}, Hex(0x555555));
        },
        [](Model& m) {  // a curved ultra-wide in three panels with a glowing back ring
            for (int k = -1; k <= 1; ++k) {
                const auto kf = static_cast<float>(k);
                const glm::mat4 turn = Turn(kf * 18.0f, {0, 1, 0});
                Screen(m, {0.1f + std::abs(kf) * 0.09f, kDeskTop + 0.4f, kf * 0.42f}, 0.44f, 0.42f,
                       Hex(0x101010), 0.03f, turn);
            }
            m.In("body", {}, "Glow").Box({0.14f, kDeskTop + 0.4f, 0}, {0.01f, 0.3f, 0.3f}, Hex(0xFF3FA4));
            m.In("body").Box({0.2f, kDeskTop + 0.12f, 0}, {0.05f, 0.24f, 0.08f}, Hex(0x222222));
            m.Box({0.18f, kDeskTop + 0.01f, 0}, {0.26f, 0.02f, 0.4f}, Hex(0x222222));
        },
    };
    return monitors;
}

const std::vector<std::function<void(Model&)>>& Cpus() {
    // Towers stand on the desk's far end, toward -z, their front toward the seat.
    static const std::vector<std::function<void(Model&)>> cpus = {
        [](Model& m) {  // a beige box with a drive slot
            const vec3 beige = Hex(0xD8CCB0);
            m.Box({0.1f, kDeskTop + 0.19f, -0.62f}, {0.4f, 0.38f, 0.2f}, beige);
            m.Box({-0.101f, kDeskTop + 0.28f, -0.62f}, {0.01f, 0.03f, 0.14f}, Hex(0x6A6458));
            m.Box({-0.101f, kDeskTop + 0.12f, -0.57f}, {0.01f, 0.03f, 0.03f}, Hex(0x3AD46B));
        },
        [](Model& m) {  // a black tower
            m.Box({0.1f, kDeskTop + 0.24f, -0.62f}, {0.42f, 0.48f, 0.2f}, Hex(0x202020));
            m.Box({-0.112f, kDeskTop + 0.4f, -0.62f}, {0.01f, 0.1f, 0.16f}, Hex(0x3A3A3A));
            m.Box({-0.112f, kDeskTop + 0.2f, -0.62f}, {0.01f, 0.02f, 0.02f}, Hex(0x56B4E9));
        },
        [](Model& m) {  // a green-lit gaming tower
            m.Box({0.1f, kDeskTop + 0.28f, -0.62f}, {0.46f, 0.56f, 0.22f}, Hex(0x1A1A1A));
            m.In("body", {}, "Glow")
                .Box({-0.132f, kDeskTop + 0.28f, -0.62f}, {0.01f, 0.5f, 0.03f}, Hex(0x39FF88));
            m.Box({0.1f, kDeskTop + 0.28f, -0.512f}, {0.36f, 0.42f, 0.01f}, Hex(0x39FF88) * 0.6f);
        },
        [](Model& m) {  // a white glass tower showing two fans
            m.Box({0.1f, kDeskTop + 0.27f, -0.62f}, {0.44f, 0.54f, 0.24f}, Hex(0xEDEDED));
            const glm::mat4 facingSide = Turn(90, {1, 0, 0});
            for (const float y : {0.16f, 0.38f})
                m.Cylinder({0.02f, kDeskTop + y, -0.5f}, 0.08f, 0.01f, Hex(0x56B4E9), 8, facingSide);
        },
        [](Model& m) {  // a small cube of a mini PC
            m.Box({0.0f, kDeskTop + 0.09f, -0.6f}, {0.18f, 0.18f, 0.18f}, Hex(0x6D6F78));
            m.Box({-0.091f, kDeskTop + 0.09f, -0.6f}, {0.01f, 0.1f, 0.1f}, Hex(0xE69F00));
        },
    };
    return cpus;
}

const std::vector<std::function<void(Model&)>>& Keyboards() {
    static const std::vector<std::function<void(Model&)>> keyboards = {
        [](Model& m) {
            m.Box({-0.22f, kDeskTop + 0.012f, 0.02f}, {0.16f, 0.024f, 0.45f}, Hex(0xE8E8E8));
        },
        [](Model& m) {
            m.Box({-0.22f, kDeskTop + 0.014f, 0.02f}, {0.17f, 0.028f, 0.48f}, Hex(0x333333));
            m.Box({-0.22f, kDeskTop + 0.031f, 0.0f}, {0.13f, 0.006f, 0.4f}, Hex(0x555555));
        },
        [](Model& m) {
            m.Box({-0.22f, kDeskTop + 0.015f, 0.02f}, {0.19f, 0.03f, 0.52f}, Hex(0x1E1E1E));
            m.In("body", {}, "Glow")
                .Box({-0.22f, kDeskTop + 0.033f, 0.02f}, {0.15f, 0.006f, 0.46f}, Hex(0xFF3FA4));
        },
        [](Model& m) {  // a compact board with a wrist rest
            m.Box({-0.2f, kDeskTop + 0.014f, 0.05f}, {0.13f, 0.028f, 0.34f}, Hex(0xF0E442));
            m.Box({-0.3f, kDeskTop + 0.01f, 0.05f}, {0.06f, 0.02f, 0.34f}, Hex(0x2A2A2A));
        },
        [](Model& m) {  // a split board
            for (const float z : {-0.1f, 0.16f})
                m.Box({-0.22f, kDeskTop + 0.016f, z}, {0.16f, 0.032f, 0.22f}, Hex(0x0072B2),
                      Turn(z < 0 ? 8.0f : -8.0f, {0, 1, 0}));
        },
    };
    return keyboards;
}

const std::vector<std::function<void(Model&)>>& Mice() {
    static const std::vector<std::function<void(Model&)>> mice = {
        [](Model& m) {
            m.Ball({-0.22f, kDeskTop + 0.02f, 0.4f}, {0.05f, 0.02f, 0.035f}, Hex(0xF0F0F0), 6, 4);
        },
        [](Model& m) {
            m.Box({-0.22f, kDeskTop + 0.018f, 0.4f}, {0.1f, 0.036f, 0.06f}, Hex(0x3A3A3A));
            m.Box({-0.25f, kDeskTop + 0.002f, 0.4f}, {0.24f, 0.004f, 0.22f}, Hex(0x2B2B55));  // a pad
        },
        [](Model& m) {
            m.Ball({-0.22f, kDeskTop + 0.025f, 0.4f}, {0.065f, 0.025f, 0.04f}, Hex(0xFF8C00), 6, 4);
            m.Box({-0.25f, kDeskTop + 0.002f, 0.4f}, {0.26f, 0.004f, 0.26f}, Hex(0x111111));
        },
        [](Model& m) {
            m.Ball({-0.22f, kDeskTop + 0.022f, 0.4f}, {0.06f, 0.022f, 0.04f}, Hex(0x222222), 6, 4);
            m.In("body", {}, "Glow")
                .Box({-0.19f, kDeskTop + 0.04f, 0.4f}, {0.02f, 0.006f, 0.012f}, Hex(0x56B4E9));
        },
        [](Model& m) {  // a vertical mouse on a big pad
            m.Box({-0.22f, kDeskTop + 0.035f, 0.4f}, {0.08f, 0.07f, 0.05f}, Hex(0xCC79A7),
                  Turn(20, {1, 0, 0}));
            m.Box({-0.25f, kDeskTop + 0.002f, 0.42f}, {0.3f, 0.004f, 0.3f}, Hex(0x4A2040));
        },
    };
    return mice;
}

// ---- the cafe --------------------------------------------------------------------------------------

void Door(Model& m) {
    // Two leaves hinged at the outer edges of the 3 m doorway, glass panes in wood frames.
    const vec3 wood = Hex(0x5B3A24), glass = Hex(0x9FC8D8), brass = Hex(0xD4A017);
    for (const float side : {-1.0f, 1.0f}) {
        m.In(side < 0 ? "leaf_l" : "leaf_r", {side * 1.5f, 0.0f, 0.0f});
        const float cx = side * 0.75f;
        m.Box({cx, 1.25f, 0}, {1.46f, 0.16f, 0.07f}, wood);
        m.Box({cx, 2.42f, 0}, {1.46f, 0.16f, 0.07f}, wood);
        m.Box({cx, 0.1f, 0}, {1.46f, 0.2f, 0.07f}, wood);
        m.Box({side * 1.46f, 1.25f, 0}, {0.08f, 2.5f, 0.07f}, wood);
        m.Box({side * 0.04f, 1.25f, 0}, {0.08f, 2.5f, 0.07f}, wood);
        m.Box({cx, 1.85f, 0}, {1.35f, 1.0f, 0.02f}, glass);
        m.Box({cx, 0.68f, 0}, {1.35f, 0.95f, 0.02f}, glass * 0.9f);
        for (const float z : {-0.06f, 0.06f}) m.Box({side * 0.16f, 1.1f, z}, {0.04f, 0.3f, 0.03f}, brass);
    }
}

void Robot(Model& m) {
    const vec3 shell = Hex(0x9AA4B0), dark = Hex(0x3A3F47);
    m.In("body");
    m.Cylinder({0, 0.12f, 0}, 0.36f, 0.62f, shell, 8);
    m.Cylinder({0, 0.74f, 0}, 0.3f, 0.06f, dark, 8);
    m.Ball({0, 0.8f, 0}, {0.28f, 0.2f, 0.28f}, shell, 8, 4);
    m.Box({0, 0.5f, 0.33f}, {0.3f, 0.14f, 0.06f}, Hex(0xD4A017));  // the cash slot
    m.Cylinder({0.12f, 0.95f, 0}, 0.012f, 0.22f, dark, 4);
    m.In("eye", {}, "Glow").Box({0, 0.84f, 0.25f}, {0.3f, 0.08f, 0.06f}, Hex(0x40C8FF));
    for (const float side : {-1.0f, 1.0f}) {
        m.In(side < 0 ? "wheel_l" : "wheel_r", {side * 0.36f, 0.14f, 0.0f});
        m.Cylinder({side * 0.3f, 0.14f, 0}, 0.14f, 0.1f, Hex(0x222222), 8, Turn(side * -90.0f, {0, 0, 1}));
        m.Box({side * 0.41f, 0.14f, 0}, {0.01f, 0.2f, 0.04f}, shell);
    }
}

void Bin(Model& m) {
    m.Cone({0, 0, 0}, 0.32f, 0.36f, 0.85f, Hex(0x0072B2), 10);
    m.Cylinder({0, 0.85f, 0}, 0.38f, 0.06f, Hex(0x005A8C), 10);
    m.Box({0, 0.5f, 0.34f}, {0.24f, 0.24f, 0.02f}, Hex(0xF2F2F2));  // the recycling mark
}

void Rubbish(Model& m) {
    const vec3 bag = Hex(0x2A2A2A);
    m.Ball({0, 0.22f, 0}, {0.25f, 0.22f, 0.22f}, bag, 7, 5);
    m.Cone({0, 0.4f, 0}, 0.07f, 0.02f, 0.1f, bag * 1.2f, 5);
    m.Ball({0.2f, 0.1f, 0.12f}, {0.09f, 0.08f, 0.08f}, Hex(0xC8B48A), 5, 3);  // a stray paper cup
}

void Mop(Model& m) {
    // Standing on its head: the strings on the floor, the stick 1.5 m up.
    m.Cylinder({0, 0.1f, 0}, 0.018f, 1.4f, Hex(0xA0703C), 5);
    m.Box({0, 0.1f, 0}, {0.32f, 0.05f, 0.1f}, Hex(0x3A6EA5));
    for (int k = -3; k <= 3; ++k)
        m.Box({0.045f * static_cast<float>(k), 0.04f, 0}, {0.03f, 0.08f, 0.08f}, Hex(0xE8E2D0));
}

void Extinguisher(Model& m) {
    const vec3 red = Hex(0xD0202A), black = Hex(0x1A1A1A);
    m.Cylinder({0, 0, 0}, 0.09f, 0.5f, red, 10);
    m.Ball({0, 0.5f, 0}, {0.09f, 0.05f, 0.09f}, red, 10, 3);
    m.Box({0, 0.58f, 0}, {0.06f, 0.08f, 0.06f}, black);
    m.Box({0, 0.63f, 0.06f}, {0.04f, 0.02f, 0.16f}, black);
    m.Cylinder({0.0f, 0.6f, 0.12f}, 0.015f, 0.22f, black, 5, Turn(70, {1, 0, 0}));
    m.Box({0, 0.3f, 0.091f}, {0.1f, 0.12f, 0.005f}, Hex(0xF2F2F2));
}

// ---- decorations -----------------------------------------------------------------------------------

void AirConditioner(Model& m) {
    // Hangs on a wall: its back at z = 0, facing +z, bottom edge at y = 0.
    m.Box({0, 0.16f, 0.12f}, {0.9f, 0.32f, 0.24f}, Hex(0xF2F2F2));
    m.Box({0, 0.05f, 0.23f}, {0.8f, 0.05f, 0.03f}, Hex(0xB8B8B8));
    m.In("body", {}, "Glow").Box({0.34f, 0.24f, 0.245f}, {0.06f, 0.02f, 0.01f}, Hex(0x3AD46B));
}

void Painting(Model& m, std::uint32_t sky, std::uint32_t land, std::uint32_t sun) {
    // Hangs on a wall, facing +z, centred on its origin.
    m.Box({0, 0, 0.02f}, {1.0f, 0.75f, 0.04f}, Hex(0xC9A227));
    m.Box({0, 0.08f, 0.042f}, {0.88f, 0.48f, 0.01f}, Hex(sky));
    m.Box({0, -0.22f, 0.042f}, {0.88f, 0.18f, 0.01f}, Hex(land));
    m.Box({0.22f, 0.16f, 0.05f}, {0.14f, 0.14f, 0.01f}, Hex(sun));
}

void Flowers(Model& m, std::uint32_t pot, std::uint32_t bloom) {
    m.Cone({0, 0, 0}, 0.14f, 0.18f, 0.3f, Hex(pot), 8);
    m.Cylinder({0, 0.3f, 0}, 0.16f, 0.02f, Hex(0x4A3020), 8);
    for (int k = 0; k < 5; ++k) {
        const float a = 1.2566f * static_cast<float>(k);
        const vec3 tip(std::cos(a) * 0.1f, 0.55f + 0.06f * static_cast<float>(k % 2), std::sin(a) * 0.1f);
        m.Cylinder({tip.x * 0.4f, 0.3f, tip.z * 0.4f}, 0.01f, tip.y - 0.3f, Hex(0x3E8E3A), 4);
        m.Ball(tip, {0.06f, 0.05f, 0.06f}, Hex(bloom), 6, 3);
        m.Ball({tip.x * 0.6f, 0.42f, tip.z * 0.6f}, {0.06f, 0.02f, 0.04f}, Hex(0x4E9E3A), 5, 3);
    }
}

void NeonSign(Model& m) {
    // A wall sign: a dark board, with a tube in the NeonTube material the player recolours.
    m.Box({0, 0, 0.02f}, {1.4f, 0.6f, 0.04f}, Hex(0x15151C));
    m.In("tube", {}, "NeonTube");
    m.Box({0, 0.18f, 0.06f}, {1.1f, 0.05f, 0.04f}, Hex(0xFFFFFF));
    m.Box({0, -0.18f, 0.06f}, {1.1f, 0.05f, 0.04f}, Hex(0xFFFFFF));
    for (const float x : {-0.52f, -0.2f, 0.12f, 0.52f})
        m.Box({x, 0, 0.06f}, {0.05f, 0.36f, 0.04f}, Hex(0xFFFFFF));
    m.Box({0.36f, 0.0f, 0.06f}, {0.3f, 0.05f, 0.04f}, Hex(0xFFFFFF), Turn(45, {0, 0, 1}));
}

void HangingLights(Model& m) {
    // Hangs from its origin (the ceiling) downwards: a string of bulbs across 3 m.
    m.Box({0, -0.02f, 0}, {3.0f, 0.02f, 0.02f}, Hex(0x2A2A2A));
    for (int k = 0; k < 7; ++k) {
        const float x = -1.35f + 0.45f * static_cast<float>(k);
        m.In("body").Cylinder({x, -0.32f, 0}, 0.005f, 0.3f, Hex(0x2A2A2A), 4);
        m.In("bulbs", {}, "LightBulb").Ball({x, -0.38f, 0}, {0.06f, 0.08f, 0.06f}, Hex(0xFFE8A0), 6, 4);
    }
}

// ---- the town --------------------------------------------------------------------------------------

// A building: its front faces +z, the origin at the middle of its foot print.
void Building(Model& m, float width, float depth, int floors, std::uint32_t wall, std::uint32_t roof,
              std::uint32_t awning, bool shopFront) {
    const float floorHeight = 3.0f, height = floorHeight * static_cast<float>(floors);
    m.Box({0, height * 0.5f, 0}, {width, height, depth}, Hex(wall));
    m.Box({0, height + 0.15f, 0}, {width + 0.3f, 0.3f, depth + 0.3f}, Hex(roof));
    const vec3 window = Hex(0x9FC8D8), frame = Hex(0xF2F2F2);
    const int columns = std::max(1, static_cast<int>(width / 2.2f));
    for (int f = 0; f < floors; ++f) {
        for (int c = 0; c < columns; ++c) {
            const float x =
                -width * 0.5f + width * (static_cast<float>(c) + 0.5f) / static_cast<float>(columns);
            const float y = floorHeight * static_cast<float>(f) + 1.7f;
            if (f == 0 && shopFront) continue;
            m.Box({x, y, depth * 0.5f + 0.02f}, {1.1f, 1.3f, 0.05f}, frame);
            m.Box({x, y, depth * 0.5f + 0.05f}, {0.95f, 1.15f, 0.02f}, window);
        }
    }
    if (shopFront) {
        m.Box({0, 1.4f, depth * 0.5f + 0.03f}, {width * 0.8f, 2.0f, 0.05f}, window * 0.85f);
        m.Box({0, 2.75f, depth * 0.5f + 0.5f}, {width * 0.9f, 0.1f, 1.0f}, Hex(awning), Turn(-15, {1, 0, 0}));
        m.Box({0, 0.1f, depth * 0.5f + 0.03f}, {width * 0.82f, 0.2f, 0.06f}, Hex(wall) * 0.7f);
    } else {
        m.Box({0, 1.1f, depth * 0.5f + 0.03f}, {1.0f, 2.2f, 0.06f}, Hex(0x6A4A30));
    }
}

void StreetLamp(Model& m) {
    m.Cylinder({0, 0, 0}, 0.12f, 0.3f, Hex(0x2F3A3F), 8);
    m.Cylinder({0, 0.3f, 0}, 0.05f, 3.9f, Hex(0x2F3A3F), 6);
    m.Box({0, 4.2f, 0.35f}, {0.08f, 0.08f, 0.8f}, Hex(0x2F3A3F));
    m.Cone({0, 4.0f, 0.72f}, 0.22f, 0.08f, 0.2f, Hex(0x2F3A3F), 8);
    m.In("lamp", {}, "LightBulb").Ball({0, 4.0f, 0.72f}, {0.14f, 0.06f, 0.14f}, Hex(0xFFE8A0), 8, 3);
}

void Bench(Model& m) {
    const vec3 wood = Hex(0xA0703C), iron = Hex(0x2F3A3F);
    for (int k = 0; k < 3; ++k)
        m.Box({0, 0.45f, -0.15f + 0.15f * static_cast<float>(k)}, {1.6f, 0.04f, 0.12f}, wood);
    for (int k = 0; k < 2; ++k)
        m.Box({0, 0.65f + 0.16f * static_cast<float>(k), -0.25f}, {1.6f, 0.1f, 0.04f}, wood);
    for (const float x : {-0.7f, 0.7f}) {
        m.Box({x, 0.22f, 0}, {0.06f, 0.44f, 0.4f}, iron);
        m.Box({x, 0.65f, -0.26f}, {0.06f, 0.5f, 0.05f}, iron);
    }
}

void Tree(Model& m, float size) {
    m.Cone({0, 0, 0}, 0.16f * size, 0.1f * size, 1.6f * size, Hex(0x6B4A2E), 6);
    m.Ball({0, 2.1f * size, 0}, {0.9f * size, 0.8f * size, 0.9f * size}, Hex(0x3E8E3A), 7, 5);
    m.Ball({0.4f * size, 2.6f * size, 0.2f * size}, {0.55f * size, 0.5f * size, 0.55f * size}, Hex(0x4FA345),
           6, 4);
}

void TrashCan(Model& m) {
    m.Cylinder({0, 0, 0}, 0.25f, 0.8f, Hex(0x3E6B48), 8);
    m.Cylinder({0, 0.8f, 0}, 0.28f, 0.05f, Hex(0x2F3A3F), 8);
}

void Hydrant(Model& m) {
    const vec3 red = Hex(0xC0392B);
    m.Cylinder({0, 0, 0}, 0.12f, 0.55f, red, 8);
    m.Ball({0, 0.55f, 0}, {0.12f, 0.08f, 0.12f}, red, 8, 3);
    m.Cylinder({0, 0.38f, 0}, 0.05f, 0.3f, red * 0.85f, 6, Turn(90, {0, 0, 1}));
}

void Cone(Model& m) {
    m.Box({0, 0.02f, 0}, {0.4f, 0.04f, 0.4f}, Hex(0xE67E22));
    m.Cone({0, 0.04f, 0}, 0.15f, 0.03f, 0.5f, Hex(0xE67E22), 8);
    m.Cone({0, 0.24f, 0}, 0.1f, 0.075f, 0.1f, Hex(0xF2F2F2), 8);
}

// ---- the list --------------------------------------------------------------------------------------

struct ModelRecipe {
    std::string name;
    std::function<void(Model&)> build;
};

std::vector<ModelRecipe> Recipes() {
    std::vector<ModelRecipe> out;
    // The roster (the free one first) and the customers.
    const Look roster[] = {
        {0xE8C4A0, 0x3A2A1A, 0x2F9E5B, 0x2C3E50, 0x1A1A1A, Hair::Short, 1.0f, 1.0f, false, false, 0},
        {0xC68E5A, 0x111111, 0xF2F2F2, 0x34495E, 0xC0392B, Hair::Cap, 1.05f, 1.02f, false, true, 0xE69F00},
        {0xF1D3B8, 0x8E3B1E, 0x8E44AD, 0x222222, 0x5A3620, Hair::Long, 0.92f, 0.97f, false, false, 0},
        {0x8D5A3B, 0x1A1A1A, 0xDCE6F0, 0x1F2D4A, 0x111111, Hair::Spiky, 1.0f, 1.04f, true, true, 0x1F2D4A},
    };
    const Look customers[] = {
        {0xE8C4A0, 0x5A3A1A, 0x4A7BD0, 0x3A3A3A, 0x222222, Hair::Short, 1.0f, 1.0f, false, false, 0},
        {0xC68E5A, 0x1A1A1A, 0xC0504D, 0x2C3E50, 0xF2F2F2, Hair::Bun, 0.95f, 0.96f, false, false, 0},
        {0xF1D3B8, 0xD9B36A, 0xF0E442, 0x4A6A8A, 0x6A4A30, Hair::Long, 0.9f, 0.95f, true, false, 0},
        {0x8D5A3B, 0x111111, 0x3A3A3A, 0x6B4A2E, 0x111111, Hair::Bald, 1.1f, 1.03f, false, true, 0x7A2F35},
        {0xE0B090, 0x777777, 0x6FAE4A, 0x5A5A5A, 0x333333, Hair::Short, 1.05f, 0.98f, true, false, 0},
        {0xB07850, 0x2A1A0A, 0xCC79A7, 0x1A1A2A, 0xF2F2F2, Hair::Cap, 0.95f, 1.0f, false, false, 0x0072B2},
    };
    for (std::size_t k = 0; k < std::size(roster); ++k)
        out.push_back({"character_" + std::to_string(k), [look = roster[k]](Model& m) { Person(m, look); }});
    for (std::size_t k = 0; k < std::size(customers); ++k)
        out.push_back(
            {"customer_" + std::to_string(k), [look = customers[k]](Model& m) { Person(m, look); }});
    const std::pair<const char*, const std::vector<std::function<void(Model&)>>*> kinds[] = {
        {"table", &Tables()}, {"chair", &Chairs()}, {"monitor", &Monitors()},
        {"cpu", &Cpus()},     {"mouse", &Mice()},   {"keyboard", &Keyboards()},
    };
    for (const auto& [kind, list] : kinds) {
        for (std::size_t k = 0; k < list->size(); ++k)
            out.push_back({std::string(kind) + "_" + std::to_string(k), (*list)[k]});
    }
    out.push_back({"door", Door});
    out.push_back({"robot", Robot});
    out.push_back({"recycle_bin", Bin});
    out.push_back({"rubbish_bag", Rubbish});
    out.push_back({"mop", Mop});
    out.push_back({"extinguisher", Extinguisher});
    out.push_back({"air_conditioner", AirConditioner});
    out.push_back({"painting_0", [](Model& m) { Painting(m, 0x56B4E9, 0x3E8E3A, 0xF0E442); }});
    out.push_back({"painting_1", [](Model& m) { Painting(m, 0xE07A5F, 0x34477A, 0xF2F2F2); }});
    out.push_back({"flowers_0", [](Model& m) { Flowers(m, 0xB5654A, 0xE8504D); }});
    out.push_back({"flowers_1", [](Model& m) { Flowers(m, 0xF2F2F2, 0xF0E442); }});
    out.push_back({"neon_sign", NeonSign});
    out.push_back({"hanging_lights", HangingLights});
    out.push_back(
        {"building_shop", [](Model& m) { Building(m, 8, 8, 2, 0xD9C39A, 0x5A3A2A, 0x009E73, true); }});
    out.push_back({"building_house", [](Model& m) { Building(m, 7, 7, 2, 0xB5654A, 0x3A3F47, 0, false); }});
    out.push_back({"building_tall", [](Model& m) { Building(m, 9, 9, 4, 0x9AA4B0, 0x3A3F47, 0, false); }});
    out.push_back(
        {"building_restaurant", [](Model& m) { Building(m, 10, 8, 1, 0xF1E3C2, 0x7A2F35, 0xD55E00, true); }});
    out.push_back(
        {"building_club", [](Model& m) { Building(m, 12, 10, 1, 0x34477A, 0x15151C, 0xCC79A7, true); }});
    out.push_back({"street_lamp", StreetLamp});
    out.push_back({"bench", Bench});
    out.push_back({"tree", [](Model& m) { Tree(m, 1.0f); }});
    out.push_back({"tree_small", [](Model& m) { Tree(m, 0.7f); }});
    out.push_back({"trash_can", TrashCan});
    out.push_back({"hydrant", Hydrant});
    out.push_back({"traffic_cone", Cone});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    generated::Run run;
    if (!generated::ParseRun(argc, argv, run)) return 2;
    int problems = 0;
    std::size_t total = 0;
    const std::vector<ModelRecipe> recipes = Recipes();
    for (const ModelRecipe& recipe : recipes) {
        Model model(recipe.name);
        recipe.build(model);
        model.BakeOcclusion();
        const std::string text = model.ToGltf();
        total += text.size();
        if (!generated::WriteOrCheck(run, recipe.name + ".gltf", text, "GenerateModels")) ++problems;
    }
    std::printf("%s %zu models, %zu bytes\n", run.check ? "checked" : "wrote", recipes.size(), total);
    return problems == 0 ? 0 : 1;
}

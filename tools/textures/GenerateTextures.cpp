// Paints the game's textures (RGB PNGs) from noise and patterns, so no image has to ship from outside.
//
//   GenerateTextures <folder>           writes every texture into the folder
//   GenerateTextures --check <folder>   exits 1 when a texture there differs from what this program makes
//
// Everything comes from fixed seeds and integer-exact steps, so the output is the same on every run and
// the committed PNGs can be checked against this source. Textures tile: every pattern repeats across
// the edges, since walls and floors repeat them every `tiling` metres.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "tools/common/GeneratedFiles.h"

namespace {

// One colour as floats 0..1.
struct Rgb {
    // Channels may leave 0..1 while a painter works, since the operators below don't clamp; ToByte
    // does that once at the end.
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

Rgb operator*(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}
Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
// The weight isn't clamped: 0 gives a, 1 gives b, and a value beyond 1 carries on past b.
Rgb Mix(Rgb a, Rgb b, float t) {
    return a * (1.0f - t) + b * t;
}
// Red sits in the high byte, so 0xE8E2D6 gives r = 232 / 255, about 0.91.
constexpr Rgb Hex(std::uint32_t v) {
    return {static_cast<float>((v >> 16U) & 0xFFU) / 255.0f, static_cast<float>((v >> 8U) & 0xFFU) / 255.0f,
            static_cast<float>(v & 0xFFU) / 255.0f};
}

// A hash of a lattice point: the same on every machine, unlike std's distributions.
float Hash(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic is needed here: overflow wraps by definition, where signed overflow
    // would be undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393U +
                      static_cast<std::uint32_t>(y) * 668265263U + seed * 2246822519U;
    h = (h ^ (h >> 13U)) * 1274126177U;
    h ^= h >> 16U;
    // Keeping 24 bits lets a float hold the value exactly, so the result is at least 0 and always
    // below 1. Callers rely on that when they scale it to an index.
    return static_cast<float>(h & 0xFFFFFFU) / 16777216.0f;
}

// Eases 0..1 with zero slope at both ends, so neighbouring noise cells join without a visible
// crease; 0.25 becomes about 0.156.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Value noise with `cells` lattice cells across the texture, wrapping so the texture tiles.
float Noise(float u, float v, int cells, std::uint32_t seed) {
    const float x = u * static_cast<float>(cells);
    const float y = v * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(x0));
    const float fy = Smooth(y - static_cast<float>(y0));
    auto at = [&](int i, int j) {
        // The wrap makes the last cell blend back into the first: with 8 cells, u = 0.99 lies in
        // cell 7 and its right neighbour 8 becomes 0. Adding `cells` before the second modulo
        // keeps negative indices in range.
        return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Several octaves of noise, 0..1.
float Fractal(float u, float v, int cells, std::uint32_t seed, int octaves = 4) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Doubling the cells keeps the count whole, so each octave tiles as well, and the changed
        // seed stops octaves from repeating one lattice.
        sum += Noise(u, v, cells << o, seed + static_cast<std::uint32_t>(o)) * weight;
        total += weight;
        weight *= 0.5f;
    }
    // The weights sum to less than 1 (0.9375 for four octaves), so dividing by them restores the
    // full range.
    return sum / total;
}

// A texture's colour at (u, v), both 0..1 across it.
using Painter = std::function<Rgb(float u, float v)>;

struct TextureRecipe {
    // Also the file name: main appends .png.
    const char* name;
    int size;  // pixels on each side
    // Must depend on nothing but u and v, or --check would report differences between identical
    // builds.
    Painter paint;
};

Rgb Plaster(float u, float v, Rgb base, std::uint32_t seed) {
    const float grain = Fractal(u, v, 8, seed) - 0.5f;
    // In a 64-pixel texture the 512 grid gives each pixel a cell of its own, so about 3 in 100
    // pixels come out darker.
    const float speck =
        Hash(static_cast<int>(u * 512.0f), static_cast<int>(v * 512.0f), seed + 9U) > 0.97f ? -0.05f : 0.0f;
    // Grain moves the brightness by up to 7 percent either way. A pale base can pass 1 here and is
    // clamped later.
    return base * (1.0f + grain * 0.14f + speck);
}

Rgb DirtyPlaster(float u, float v) {
    // Same colour and seed as plaster_clean, so the unstained areas of both textures match.
    const Rgb clean = Plaster(u, v, Hex(0xE8E2D6), 11U);
    // Water stains in a yellowed brown with a darker tide line and a few specks of dirt: grime, rather
    // than grey camouflage.
    const float stain = std::clamp((Fractal(u, v, 4, 21U, 3) - 0.58f) * 5.0f, 0.0f, 1.0f);
    const bool speck = Hash(static_cast<int>(u * 64.0f), static_cast<int>(v * 64.0f), 34U) > 0.985f;
    const Rgb stained = Mix(clean, Hex(0x8C6E3E), stain * 0.5f + (speck ? 0.4f : 0.0f));
    // The tide line is the outer rim of a stain, where the noise lies between 0.58 and 0.65.
    return stain > 0.0f && stain < 0.35f ? stained * 0.93f : stained;
}

Rgb Stripes(float u, float v, Rgb a, Rgb b, int count) {
    // `count` must be whole for the stripes to meet at the edge; each repeat is half a and half b.
    const float band = std::fmod(u * static_cast<float>(count), 1.0f);
    return Plaster(u, v, band < 0.5f ? a : b, 41U);
}

Rgb Bricks(float u, float v, Rgb brick, Rgb mortar, int rows, std::uint32_t seed) {
    const float y = v * static_cast<float>(rows);
    const int row = static_cast<int>(y);
    // Bricks are twice as wide as they are high, so 8 rows hold 4 bricks across. Odd rows shift by
    // half a brick for the bond.
    const float x = u * static_cast<float>(rows / 2) + (row % 2 == 0 ? 0.0f : 0.5f);
    const int column = static_cast<int>(std::floor(x));
    const float fx = x - std::floor(x), fy = y - static_cast<float>(row);
    // Mortar lies along the left and top of each brick. Its limits are fractions of the brick,
    // hence the larger one for the shorter side; at 8 rows and 64 pixels both come to one pixel.
    if (fx < 0.06f || fy < 0.12f) return mortar * (0.9f + 0.2f * Fractal(u, v, 16, seed));
    // A shifted row ends in half of column 4, which the modulo turns into column 0, so it gets the
    // same shade as the half brick at the left edge.
    const float shade = 0.85f + 0.3f * Hash(column % (rows / 2), row, seed);
    return brick * (shade + (Fractal(u, v, 16, seed + 1U) - 0.5f) * 0.25f);
}

Rgb Wood(float u, float v, Rgb light, Rgb dark, int planks, std::uint32_t seed) {
    const float y = v * static_cast<float>(planks);
    const int plank = static_cast<int>(y);
    // Slides the grain by a different amount in each plank so it doesn't run on across the joints.
    // Noise wraps, so the shift doesn't break the tiling.
    const float along = u + Hash(plank, 0, seed);
    // Bends a sine by the noise to draw grain lines, then maps it from -1..1 to 0..1. The second
    // term adds almost one full wave across the plank; its jump from plank to plank falls on the
    // dark joint.
    const float rings = std::sin((Fractal(along, v, 2, seed + static_cast<std::uint32_t>(plank), 3) * 24.0f +
                                  (y - static_cast<float>(plank)) * 6.0f)) *
                            0.5f +
                        0.5f;
    Rgb c = Mix(light, dark, rings * 0.55f + Hash(plank, 1, seed) * 0.3f);
    if (y - static_cast<float>(plank) < 0.05f) c = dark * 0.6f;
    return c;
}

Rgb Tiles(float u, float v, Rgb a, Rgb b, int count) {
    const float x = u * static_cast<float>(count), y = v * static_cast<float>(count);
    const float fx = x - std::floor(x), fy = y - std::floor(y);
    if (fx < 0.05f || fy < 0.05f) return Hex(0x9A968E);
    // The checker meets itself across the edges only when `count` is even, as with the 2 and 4 in
    // the recipes.
    const bool odd = (static_cast<int>(x) + static_cast<int>(y)) % 2 == 1;
    return (odd ? b : a) * (0.95f + 0.1f * Fractal(u, v, 8, 71U, 2));
}

Rgb Carpet(float u, float v, Rgb base, Rgb fleck, std::uint32_t seed) {
    const float n = Hash(static_cast<int>(u * 256.0f), static_cast<int>(v * 256.0f), seed);
    // A faint 8 by 8 checker: squares alternate between 0.90 and 0.96 of the base colour. Roughly
    // a fifth of the pixels then get the fleck.
    const float pattern = std::fmod(std::floor(u * 8.0f) + std::floor(v * 8.0f), 2.0f) * 0.06f;
    return Mix(base * (0.9f + pattern), fleck, n > 0.8f ? 0.5f : 0.0f) *
           (0.92f + 0.16f * Fractal(u, v, 8, seed + 3U, 2));
}

// A screen: a dark bezel-free picture; `kind` picks what is on it.
Rgb Screen(float u, float v, int kind) {
    // v grows downwards, as EncodePng writes row 0 first, so the lighter patch sits near the upper
    // left corner.
    if (kind == 0)
        return Mix(Hex(0x101418), Hex(0x1E2630),
                   v * 0.6f + (u > 0.1f && u < 0.3f && v > 0.1f && v < 0.2f ? 0.3f : 0.0f));
    if (kind == 1) {  // a game: sky, hills, a player and a score bar
        if (v < 0.12f) return u < 0.55f ? Hex(0xF0E442) : Hex(0x202830);
        // 12.566 is about two full turns, giving two hills whose ends meet at the sides. The
        // ground line moves between v = 0.52 and 0.72.
        const float hill = 0.62f + 0.1f * std::sin(u * 12.566f);
        if (v > hill) return Mix(Hex(0x2E8B3E), Hex(0x1C5A28), (v - hill) * 2.5f);
        // The player's height is taken from the hill line in the same column, so the figure sits
        // just above the ground and leans with the slope.
        const float dx = u - 0.4f, dy = v - (hill - 0.08f);
        if (dx * dx + dy * dy < 0.004f) return Hex(0xD55E00);
        return Mix(Hex(0x56B4E9), Hex(0xBFE6FF), v);
    }
    if (kind == 2) {  // a desktop: wallpaper, windows and a task bar
        if (v > 0.9f) return Hex(0x2A2F3A);
        // Tested before the second window, so this one lies in front where the two overlap.
        if (u > 0.12f && u < 0.62f && v > 0.15f && v < 0.6f) return v < 0.2f ? Hex(0x0072B2) : Hex(0xF2F2F2);
        if (u > 0.5f && u < 0.9f && v > 0.35f && v < 0.8f) return v < 0.4f ? Hex(0xCC79A7) : Hex(0xE8E8E8);
        return Mix(Hex(0x0F5E8C), Hex(0x1AA0A8), u * 0.6f + v * 0.4f);
    }
    // lines of code on black
    const int line = static_cast<int>(v * 16.0f);
    // Each of the 16 rows draws its length, indent and colour from separate hash slots (0, 1 and
    // 2), so they vary independently.
    const float length = 0.2f + 0.7f * Hash(line, 0, 5U);
    // Truncation leaves three indent steps: 0.05, 0.15 and 0.25. A long line may run past the
    // right edge and is simply cut off.
    const float indent = 0.05f + 0.1f * static_cast<float>(static_cast<int>(Hash(line, 1, 5U) * 3.0f));
    const float fy = v * 16.0f - static_cast<float>(line);
    if (u > indent && u < indent + length && fy > 0.3f && fy < 0.7f)
        return Hash(line, 2, 5U) > 0.5f ? Hex(0x3AD46B) : Hex(0x56B4E9);
    return Hex(0x0C0F12);
}

// Built on the first call and kept for the whole run, so the returned reference stays valid.
// Changing a seed, colour or size changes the PNG, and --check then fails until the files are
// written again.
const std::vector<TextureRecipe>& Recipes() {
    static const std::vector<TextureRecipe> recipes = {
        {"plaster_clean", 64, [](float u, float v) { return Plaster(u, v, Hex(0xE8E2D6), 11U); }},
        {"plaster_dirty", 64, DirtyPlaster},
        {"paint_cream", 64, [](float u, float v) { return Plaster(u, v, Hex(0xF1E3C2), 12U); }},
        {"paint_teal", 64, [](float u, float v) { return Plaster(u, v, Hex(0x4FA3A5), 13U); }},
        {"paint_coral", 64, [](float u, float v) { return Plaster(u, v, Hex(0xE07A5F), 14U); }},
        {"paint_sage", 64, [](float u, float v) { return Plaster(u, v, Hex(0x9DB48A), 15U); }},
        {"paint_navy", 64, [](float u, float v) { return Plaster(u, v, Hex(0x34477A), 16U); }},
        {"paint_stripes", 64,
         [](float u, float v) { return Stripes(u, v, Hex(0xF1E3C2), Hex(0xD9C39A), 4); }},
        {"paint_bricks", 64,
         [](float u, float v) { return Bricks(u, v, Hex(0xB5654A), Hex(0xD8D0C0), 8, 17U); }},
        {"wood_light", 64, [](float u, float v) { return Wood(u, v, Hex(0xC99A66), Hex(0x9A6B3E), 4, 21U); }},
        {"wood_dark", 64, [](float u, float v) { return Wood(u, v, Hex(0x7A4E2E), Hex(0x4A2C18), 4, 22U); }},
        {"tiles_white", 64, [](float u, float v) { return Tiles(u, v, Hex(0xECEAE4), Hex(0xE2DFD8), 4); }},
        {"tiles_checker", 64, [](float u, float v) { return Tiles(u, v, Hex(0xE8E4DA), Hex(0x3A3F47), 4); }},
        {"carpet_blue", 64, [](float u, float v) { return Carpet(u, v, Hex(0x2F4A7A), Hex(0x8FB3E8), 31U); }},
        {"carpet_red", 64, [](float u, float v) { return Carpet(u, v, Hex(0x7A2F35), Hex(0xE8A08F), 32U); }},
        {"screen_off", 32, [](float u, float v) { return Screen(u, v, 0); }},
        {"screen_game", 64, [](float u, float v) { return Screen(u, v, 1); }},
        {"screen_desktop", 64, [](float u, float v) { return Screen(u, v, 2); }},
        {"screen_code", 64, [](float u, float v) { return Screen(u, v, 3); }},
        {"asphalt", 64,
         [](float u, float v) { return Hex(0x45474C) * (0.85f + 0.3f * Fractal(u, v, 16, 51U)); }},
        {"pavement", 64, [](float u, float v) { return Tiles(u, v, Hex(0xA7A39A), Hex(0x9C978D), 2); }},
        {"grass", 64,
         [](float u, float v) { return Mix(Hex(0x4E8A3A), Hex(0x6FAE4A), Fractal(u, v, 16, 61U)); }},
        {"brick", 64, [](float u, float v) { return Bricks(u, v, Hex(0x9C4A36), Hex(0xBDB5A8), 8, 62U); }},
        {"metal", 32,
         [](float u, float v) { return Hex(0xA8B0B8) * (0.9f + 0.2f * Noise(u, v * 0.1f, 32, 63U)); }},
    };
    return recipes;
}

std::uint8_t ToByte(float c) {
    // Clamping must come before the cast, since 1.01 would round to 258 and wrap to 2 in a byte.
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

std::vector<std::uint8_t> EncodePng(const TextureRecipe& recipe) {
    const int n = recipe.size;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(n * n * 3));
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Samples pixel centres, so u and v never reach 0 or 1 (0.0078 to 0.9922 at 64
            // pixels). The painters' row and plank numbers therefore stay below their counts.
            const Rgb c = recipe.paint((static_cast<float>(x) + 0.5f) / static_cast<float>(n),
                                       (static_cast<float>(y) + 0.5f) / static_cast<float>(n));
            // Rows are packed without padding, matching the n * 3 stride given to the encoder: at
            // 64 pixels, x = 2, y = 1 starts at byte 198.
            const std::size_t at = static_cast<std::size_t>((y * n + x) * 3);
            rgb[at] = ToByte(c.r);
            rgb[at + 1] = ToByte(c.g);
            rgb[at + 2] = ToByte(c.b);
        }
    }
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            // Appends a copy, because the encoder owns its buffer and releases it after the
            // callback.
            out->insert(out->end(), bytes, bytes + size);
        },
        &png, n, n, 3, rgb.data(), n * 3);
    return png;
}

}  // namespace

int main(int argc, char** argv) {
    generated::Run run;
    // Exit code 2 marks unusable arguments, apart from the 1 returned for a failed write or check.
    if (!generated::ParseRun(argc, argv, run)) return 2;
    int problems = 0;
    std::size_t total = 0;
    for (const TextureRecipe& recipe : Recipes()) {
        const std::vector<std::uint8_t> png = EncodePng(recipe);
        total += png.size();
        // A view without a copy; `png` must outlive the call below.
        const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
        // A problem is counted rather than ending the loop, so one run goes through all the
        // textures.
        if (!generated::WriteOrCheck(run, std::string(recipe.name) + ".png", bytes, "GenerateTextures"))
            ++problems;
    }
    std::printf("%s %zu textures, %zu bytes\n", run.check ? "checked" : "wrote", Recipes().size(), total);
    return problems == 0 ? 0 : 1;
}

// Fuzzes the price-text reader: any bytes are read without a crash, a rejected text leaves the value
// alone, and an accepted number written back reads the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/stations/PriceText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr int kUntouched = 123456789;
    int value = kUntouched;
    if (!lh::PriceText::Parse(text, value)) {
        if (value != kUntouched) __builtin_trap();
        return 0;
    }
    int again = 0;
    if (!lh::PriceText::Parse(std::to_string(value), again) || again != value) __builtin_trap();
    return 0;
}

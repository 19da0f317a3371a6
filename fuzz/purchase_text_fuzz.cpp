// Fuzzes the purchase-text reader: any bytes are read without a crash, and what it accepts writes back
// to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/stations/PurchaseText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lh::PurchaseText parsed = lh::PurchaseText::Parse(text);
    if (parsed.ok != parsed.error.empty()) __builtin_trap();
    if (parsed.ok) {
        const lh::PurchaseText again = lh::PurchaseText::Parse(lh::PurchaseText::Format(parsed.parts));
        if (!again.ok || again.parts != parsed.parts) __builtin_trap();
    }
    return 0;
}

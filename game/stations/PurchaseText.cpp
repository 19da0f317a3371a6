// Reading and writing the purchase text.
#include "game/stations/PurchaseText.h"

#include <cstddef>

#include "game/stations/PartKinds.h"
#include "game/stations/PriceText.h"

namespace lh {

namespace {

// A piece as an error line quotes it: cut short, and with control bytes shown as '?', so a garbled
// text cannot garble the log.
std::string Quoted(std::string_view piece) {
    constexpr std::size_t kMaxShown = 24;
    std::string out = "\"";
    for (std::size_t k = 0; k < piece.size() && k < kMaxShown; ++k) {
        const auto c = static_cast<unsigned char>(piece[k]);
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (piece.size() > kMaxShown) out += "...";
    return out + "\"";
}

}  // namespace

PurchaseText PurchaseText::Parse(std::string_view text) {
    PurchaseText result;
    std::size_t start = 0;
    const auto& kinds = PartKinds::All();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (start > text.size()) {
            result.error = "purchase text " + Quoted(text) + " has " + std::to_string(k) +
                           " piece(s); six part indices are needed";
            return result;
        }
        std::size_t end = text.find(':', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        int value = 0;
        if (!PriceText::Parse(piece, value)) {
            result.error = "purchase text piece " + std::to_string(k + 1) + " " + Quoted(piece) +
                           " is not a whole number";
            return result;
        }
        result.parts.Set(kinds[k].kind, value);
        // One past the ":" (or past the end, when this was the last piece).
        start = end + 1;
    }
    result.ok = true;
    return result;
}

std::string PurchaseText::Format(const PcParts& parts) {
    std::string out;
    for (const PartKind& kind : PartKinds::All()) {
        if (!out.empty()) out += ':';
        out += std::to_string(parts.Of(kind.kind));
    }
    return out;
}

}  // namespace lh

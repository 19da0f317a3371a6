// A line or block of text in the interface.
#pragma once

#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lh {

// Text shown in a panel or on a button: money, prices, names, messages.
class Text : public Component {
    LH_COMPONENT(Text, Component)
  public:
    std::string text;
    int fontSize = 14;  // pixels
    Color color;

    static void Describe(TypeBuilder<Text>& t);

    // Replaces the text shown.
    void SetText(std::string value) { text = std::move(value); }
};

}  // namespace lh

// A one-line text entry of the interface (the cafe's name, a player name, a promo code).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"

namespace lh {

// Editable text with an optional length limit. Changing the text runs the value-changed listeners and
// bindings with the new text (nothing runs when it stays the same); ending the edit (Submit) runs the
// end-edit ones with the final text. The player's typing (Type) counts only while the field is live and
// interactable; the game's SetText always applies.
class InputField : public Component {
    LH_COMPONENT(InputField, Component)
  public:
    std::string text;
    std::string placeholder;  // shown greyed while the text is empty
    int characterLimit = 0;   // most characters (not bytes) kept; 0 = no limit
    bool interactable = true;
    std::vector<Binding> onValueChanged;  // each gets the new text when the binding has no argument
    std::vector<Binding> onEndEdit;       // each gets the final text when the binding has no argument

    static void Describe(TypeBuilder<InputField>& t);

    // Replaces the text, cut to the character limit; tells everyone only when it changes.
    void SetText(std::string value);
    // Replaces the text, cut to the limit, without telling anyone.
    void SetTextWithoutNotify(std::string value) { text = Limit(std::move(value)); }
    // The player's typing: the whole new text; false (nothing changes) when not live or not
    // interactable.
    bool Type(std::string value);
    // Ends the edit: the end-edit listeners and bindings get the text.
    void Submit();
    // Adds a listener for every change of the text.
    void AddValueChangedListener(std::function<void(const std::string&)> listener);
    // Adds a listener for the end of each edit.
    void AddEndEditListener(std::function<void(const std::string&)> listener);
    // Drops every listener added at run time.
    void RemoveAllListeners();
    // Greys the widget out or back in.
    void SetInteractable(bool value) { interactable = value; }

    // Cuts the scene's text to the limit.
    void Awake() override;

  private:
    // The text cut to the character limit, never inside a multi-byte character.
    std::string Limit(std::string value) const;

    std::vector<std::function<void(const std::string&)>> _changeListeners;
    std::vector<std::function<void(const std::string&)>> _endListeners;
};

}  // namespace lh

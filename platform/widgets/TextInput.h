#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/DriverTypes.h"
#include "platform/elements/Component.h"
#include "platform/elements/ElementRef.h"

namespace platform {

// A one-line text field. A tap (or the keyboard focus) focuses it and the
// keyboard goes to it; typing inserts at the caret, editing keys move and
// delete, Ctrl+A selects the whole value (typing then replaces it, Backspace or
// Delete clears it, a caret key ends the selection), Enter submits and ends
// the editing. The text is limited to `CharacterLimit` characters (code
// points; 0 = no limit). It shows itself through two optional elements: a Text
// element for the value (with a caret "|" while focused) and a placeholder
// element shown while the value is empty.
class TextInput final : public Component {
public:
    using Component::Component;

    const std::string& GetText() const { return mText; }
    // Sets the value (cut to the limit) and raises the changed listeners if it changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    std::size_t CharacterLimit() const { return mCharacterLimit; }
    void SetCharacterLimit(std::size_t limit);

    bool Interactable() const { return mInteractable; }
    void SetInteractable(bool interactable) { mInteractable = interactable; }

    void AddValueChangedListener(std::function<void(const std::string&)> listener);
    void AddSubmitListener(std::function<void(const std::string&)> listener);
    void RemoveAllListeners();

    // Whether typing goes here now: it holds the focus and its screen is on top.
    bool IsFocused() const;
    // Whether it holds the keyboard focus, on top or not.
    bool HoldsFocus() const;
    void Focus();
    void Unfocus();

    // Keyboard input while focused (the application routes it here).
    void InsertText(std::string_view typed);
    void HandleEditKey(EditKey key);
    std::size_t Caret() const { return mCaret; }  // in bytes
    bool AllSelected() const { return mAllSelected; }

    void SetTextElement(Element* display);
    void SetPlaceholderElement(Element* placeholder);

    bool ReceivesPointer() const override { return true; }
    void OnTap(const PointerEvent& event) override;
    bool TakesFocus() const override { return mInteractable; }
    void OnKeyPress() override { Focus(); }
    void OnFocusChanged(bool focused) override;
    // The selection's shade behind the value.
    void Draw(DrawContext& context) const override;

    static constexpr Color SELECTION_COLOR{0.36f, 0.62f, 1.0f, 0.45f};

private:
    void Change(std::string text, bool notify);
    // Takes the selected value away; false when nothing was selected.
    bool EraseSelection();
    void Show() const;

    std::string mText;
    std::size_t mCaret = 0;
    bool mAllSelected = false;
    std::size_t mCharacterLimit = 0;
    bool mInteractable = true;
    ElementRef mTextElement;
    ElementRef mPlaceholder;
    std::vector<std::function<void(const std::string&)>> mChangedListeners;
    std::vector<std::function<void(const std::string&)>> mSubmitListeners;
};

}  // namespace platform

/*
 * Edits UTF-8 text with a caret and shows it through other elements. The state is mText and
 * mCaret, a byte offset into it; typing, deleting and setting text all pass through Change, which
 * applies the limit, clamps the caret, redraws and tells the listeners. A new caret position is
 * therefore set before Change is called, so that it is drawn in the right place. The Stage keeps
 * which input has the focus, and Show asks it each time.
 */
#include "platform/TextInput.h"

#include "common/core/MyLogger.h"
#include "platform/Element.h"
#include "platform/Stage.h"
#include "platform/Text.h"
#include "platform/TextMeasurer.h"

namespace platform {

namespace {

// In UTF-8 every byte of a code point after its first has the form 10xxxxxx.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The byte length of the first `count` code points of `text`.
std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    std::size_t seen = 0;
    while (i < text.size()) {
        // Stops at the first byte of the code point after the last wanted one, so none is split:
        // the first code point of "éa" takes 2 bytes.
        if (!IsContinuation(text[i])) {
            if (seen == count) {
                break;
            }
            ++seen;
        }
        ++i;
    }
    return i;
}

std::size_t PreviousBoundary(std::string_view text, std::size_t at) {
    if (at == 0) {
        return 0;
    }
    --at;
    while (at > 0 && IsContinuation(text[at])) {
        --at;
    }
    return at;
}

std::size_t NextBoundary(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return text.size();
    }
    ++at;
    while (at < text.size() && IsContinuation(text[at])) {
        ++at;
    }
    return at;
}

}  // namespace

TextInput::~TextInput() {
    // The stage holds a plain pointer to the focused input, and that pointer must not outlive it.
    if (Stage* stage = Owner().GetStage(); stage != nullptr && stage->FocusedInput() == this) {
        stage->SetFocusedInput(nullptr);
    }
}

void TextInput::SetText(const std::string& text) {
    mCaret = std::string::npos;  // set from outside: the caret goes to the end
    Change(text, true);
}

void TextInput::SetTextWithoutNotify(const std::string& text) {
    mCaret = std::string::npos;
    Change(text, false);
}

void TextInput::SetCharacterLimit(std::size_t limit) {
    mCharacterLimit = limit;
    Change(mText, true);
}

void TextInput::Change(std::string text, bool notify) {
    // A limit of 0 means none. The limit counts code points, not bytes.
    if (mCharacterLimit > 0) {
        text.resize(PrefixBytes(text, mCharacterLimit));
    }
    const bool changed = text != mText;
    mText = std::move(text);
    mCaret = std::min(mCaret, mText.size());
    if (!changed) {
        return;
    }
    Show();
    if (notify) {
        // A copy, so a listener may add or remove listeners while the loop runs.
        const auto listeners = mChangedListeners;
        for (const auto& listener : listeners) {
            listener(mText);
        }
    }
}

void TextInput::AddValueChangedListener(std::function<void(const std::string&)> listener) {
    if (listener) {
        mChangedListeners.push_back(std::move(listener));
    }
}

void TextInput::AddSubmitListener(std::function<void(const std::string&)> listener) {
    if (listener) {
        mSubmitListeners.push_back(std::move(listener));
    }
}

void TextInput::RemoveAllListeners() {
    mChangedListeners.clear();
    mSubmitListeners.clear();
}

bool TextInput::IsFocused() const {
    const Stage* stage = Owner().GetStage();
    return stage != nullptr && stage->FocusedInput() == this;
}

void TextInput::Focus() {
    Stage* stage = Owner().GetStage();
    if (stage == nullptr || !mInteractable || !Owner().IsActiveInHierarchy()) {
        return;
    }
    // The stage must know the focus before Show runs, which draws the caret only in the focused
    // input.
    stage->SetFocusedInput(this);
    mCaret = mText.size();
    Show();
}

void TextInput::Unfocus() {
    if (IsFocused()) {
        Owner().GetStage()->SetFocusedInput(nullptr);
        Show();
    }
}

void TextInput::InsertText(std::string_view typed) {
    std::string text = mText;
    const std::size_t caret = std::min(mCaret, text.size());
    std::string filtered;
    for (const char c : typed) {
        if (c != '\n' && c != '\r') {
            filtered += c;  // one line only
        }
    }
    if (mCharacterLimit > 0) {
        // Only the typed text is cut to the room left; leaving it to Change would drop the end of
        // the existing text instead. With a limit of 5 and "abcd" present, typing "xy" inserts
        // just x. The inner min keeps the unsigned subtraction from wrapping.
        const std::size_t room =
            mCharacterLimit - std::min(mCharacterLimit, FixedWidthMeasurer::CodePointCount(mText));
        filtered.resize(PrefixBytes(filtered, room));
    }
    if (filtered.empty()) {
        return;
    }
    text.insert(caret, filtered);
    mCaret = caret + filtered.size();
    Change(std::move(text), true);
}

void TextInput::HandleEditKey(EditKey key) {
    switch (key) {
        case EditKey::Backspace:
            if (mCaret > 0) {
                // Removes a whole code point: with the caret at 3, after "aé", bytes 1 and 2 go.
                const std::size_t from = PreviousBoundary(mText, mCaret);
                std::string text = mText;
                text.erase(from, mCaret - from);
                mCaret = from;
                Change(std::move(text), true);
            }
            break;
        case EditKey::Delete:
            if (mCaret < mText.size()) {
                std::string text = mText;
                text.erase(mCaret, NextBoundary(mText, mCaret) - mCaret);
                Change(std::move(text), true);
            }
            break;
        case EditKey::Left:
            mCaret = PreviousBoundary(mText, mCaret);
            break;
        case EditKey::Right:
            mCaret = NextBoundary(mText, mCaret);
            break;
        case EditKey::Home:
            mCaret = 0;
            break;
        case EditKey::End:
            mCaret = mText.size();
            break;
        case EditKey::Enter: {
            const std::string submitted = mText;
            // The focus goes before the listeners run, so one of them can focus an input again.
            // The text was copied first because a listener may change it.
            Unfocus();
            const auto listeners = mSubmitListeners;
            for (const auto& listener : listeners) {
                listener(submitted);
            }
            return;
        }
        case EditKey::None:
            break;
    }
    // Moving the caret alone never reaches Change, so it is drawn here.
    Show();
}

void TextInput::SetTextElement(Element* display) {
    mTextElement = display != nullptr ? display->Ref() : ElementRef();
    if (display != nullptr) {
        // Typed markup must appear as the characters typed, not as styling.
        display->GetOrAddComponent<Text>().SetRichTextEnabled(false);
    }
    Show();
}

void TextInput::SetPlaceholderElement(Element* placeholder) {
    mPlaceholder = placeholder != nullptr ? placeholder->Ref() : ElementRef();
    Show();
}

void TextInput::Show() const {
    if (Element* display = mTextElement.Get()) {
        if (Text* text = display->GetComponent<Text>()) {
            std::string shown = mText;
            if (IsFocused()) {
                // The caret mark goes into the copy only, never into mText.
                shown.insert(std::min(mCaret, shown.size()), "|");
            }
            text->SetText(std::move(shown));
        }
    }
    if (Element* placeholder = mPlaceholder.Get()) {
        placeholder->SetActive(mText.empty() && !IsFocused());
    }
    MarkChanged();
}

void TextInput::OnTap(const PointerEvent&) {
    if (mInteractable && !IsFocused()) {
        Focus();
    }
}

}  // namespace platform

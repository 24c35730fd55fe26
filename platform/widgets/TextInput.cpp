/*
 * Edits a single line of UTF-8 text and mirrors it into a separate text element. Typing, edit keys
 * and the setters work out a new string and caret, then pass through Change(), which applies the
 * character limit, stores the value, refreshes the display and tells the listeners. The caret is a
 * byte offset kept on code point boundaries, and a selection is either the whole text or nothing.
 * Focus belongs to the stage's key handling; this class asks for it and reacts when told of a
 * change.
 */
#include "platform/widgets/TextInput.h"

#include <cmath>

#include "common/core/MyLogger.h"
#include "platform/elements/DrawContext.h"
#include "platform/elements/Element.h"
#include "platform/elements/Stage.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextMeasurer.h"
#include "platform/widgets/Text.h"

namespace platform {

namespace {

// UTF-8 bytes of the form 10xxxxxx continue a code point; any other byte starts one.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// The byte length of the first `count` code points of `text`.
std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    std::size_t seen = 0;
    while (i < text.size()) {
        if (!IsContinuation(text[i])) {
            // Stops at the first byte of the code point after the last wanted one, so that one
            // keeps all its bytes. In "aéb", where é takes two bytes, a count of 2 gives 3.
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
    // Steps back over continuation bytes to the start of the code point: in "aéb" from 3 to 1, not
    // to 2 in the middle of é.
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
    // The mirror of PreviousBoundary(): in "aéb" from 1 to 3.
    while (at < text.size() && IsContinuation(text[at])) {
        ++at;
    }
    return at;
}

}  // namespace

void TextInput::SetText(const std::string& text) {
    mCaret = std::string::npos;  // set from outside: the caret goes to the end
    mAllSelected = false;
    Change(text, true);
}

void TextInput::SetTextWithoutNotify(const std::string& text) {
    mCaret = std::string::npos;
    mAllSelected = false;
    Change(text, false);
}

void TextInput::SetCharacterLimit(std::size_t limit) {
    mCharacterLimit = limit;
    // Passing the current text through again cuts it to the new limit; listeners hear of it only
    // if something was cut.
    Change(mText, true);
}

void TextInput::Change(std::string text, bool notify) {
    if (mCharacterLimit > 0) {
        // The limit counts code points, not bytes, and 0 means no limit.
        text.resize(PrefixBytes(text, mCharacterLimit));
    }
    const bool changed = text != mText;
    mText = std::move(text);
    // Callers set the caret before calling, and it is clamped against the new text here. This is
    // also what turns npos into the end of the text.
    mCaret = std::min(mCaret, mText.size());
    if (!changed) {
        return;
    }
    // The display is refreshed first, so a listener that looks at it finds the new value.
    Show();
    if (notify) {
        // A copy, since a listener may add or remove listeners while the loop runs.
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
    // Asks which input the stage regards as focused, whereas HoldsFocus() asks who holds the key
    // focus. The two can differ while something covers this field.
    return stage != nullptr && stage->FocusedInput() == this;
}

void TextInput::Focus() {
    Stage* stage = Owner().GetStage();
    if (stage == nullptr || !mInteractable || !Owner().IsActiveInHierarchy()) {
        return;
    }
    stage->Keys().SetFocus(&Owner());
    mCaret = mText.size();
    Show();
}

void TextInput::Unfocus() {
    // Checked first so that a field without the focus can't take it from another element.
    if (HoldsFocus()) {
        Owner().GetStage()->Keys().SetFocus(nullptr);
    }
}

bool TextInput::HoldsFocus() const {
    const Stage* stage = Owner().GetStage();
    return stage != nullptr && stage->Keys().Holder() == &Owner();
}

void TextInput::OnFocusChanged(bool focused) {
    mAllSelected = false;
    if (focused) {
        mCaret = mText.size();
    }
    Show();
}

bool TextInput::EraseSelection() {
    if (!mAllSelected) {
        return false;
    }
    mAllSelected = false;
    // The caret goes to 0 before Change(), which refreshes the display from it.
    mCaret = 0;
    Change(std::string(), true);
    return true;
}

void TextInput::InsertText(std::string_view typed) {
    std::string filtered;
    for (const char c : typed) {
        if (c != '\n' && c != '\r') {
            filtered += c;  // one line only
        }
    }
    // What is typed replaces a selection.
    std::string text = mAllSelected ? std::string() : mText;
    // Works on local copies up to here, so input that turns out empty leaves value, caret and
    // selection untouched.
    const std::size_t caret = mAllSelected ? 0 : std::min(mCaret, text.size());
    if (mCharacterLimit > 0) {
        // The inner min keeps the unsigned subtraction from wrapping around. With a limit of 10
        // and 8 code points present there is room for 2, so "xyz" is cut to "xy".
        const std::size_t room =
            mCharacterLimit - std::min(mCharacterLimit, FixedWidthMeasurer::CodePointCount(text));
        filtered.resize(PrefixBytes(filtered, room));
    }
    if (filtered.empty()) {
        return;
    }
    mAllSelected = false;
    text.insert(caret, filtered);
    // Lands behind the inserted text; it is counted in bytes, like every caret position here.
    mCaret = caret + filtered.size();
    Change(std::move(text), true);
}

void TextInput::HandleEditKey(EditKey key) {
    // Remembered because the flag is cleared before the keys that act on a selection are handled.
    const bool selected = mAllSelected;
    mAllSelected = false;  // every key but Ctrl+A ends a selection
    switch (key) {
        case EditKey::Backspace:
            if (selected) {
                mCaret = 0;
                Change(std::string(), true);
            } else if (mCaret > 0) {
                const std::size_t from = PreviousBoundary(mText, mCaret);
                std::string text = mText;
                text.erase(from, mCaret - from);
                // Backspace moves the caret to the start of the erased code point; Delete leaves
                // it where it is, as the text after it closes up.
                mCaret = from;
                Change(std::move(text), true);
            }
            break;
        case EditKey::Delete:
            if (selected) {
                mCaret = 0;
                Change(std::string(), true);
            } else if (mCaret < mText.size()) {
                std::string text = mText;
                text.erase(mCaret, NextBoundary(mText, mCaret) - mCaret);
                Change(std::move(text), true);
            }
            break;
        case EditKey::Left:
            // With everything selected, Left goes to the start and Right to the end instead of
            // moving one code point.
            mCaret = selected ? 0 : PreviousBoundary(mText, mCaret);
            break;
        case EditKey::Right:
            mCaret = selected ? mText.size() : NextBoundary(mText, mCaret);
            break;
        case EditKey::Home:
            mCaret = 0;
            break;
        case EditKey::End:
            mCaret = mText.size();
            break;
        case EditKey::SelectAll:
            // An empty text has nothing to select, so the caret stays visible.
            mAllSelected = !mText.empty();
            mCaret = mText.size();
            break;
        case EditKey::Enter: {
            // The listeners get the text as it was at Enter, whatever giving up the focus or an
            // earlier listener does to the field.
            const std::string submitted = mText;
            Unfocus();
            const auto listeners = mSubmitListeners;
            for (const auto& listener : listeners) {
                listener(submitted);
            }
            // Leaves without the Show() below, so no member is touched after the listeners have
            // run.
            return;
        }
        case EditKey::None:
            break;
    }
    Show();
}

void TextInput::SetTextElement(Element* display) {
    mTextElement = display != nullptr ? display->Ref() : ElementRef();
    if (display != nullptr) {
        // Typed tags must appear as typed and not be read as formatting.
        display->GetOrAddComponent<Text>().SetRichTextEnabled(false);
    }
    Show();
}

void TextInput::SetPlaceholderElement(Element* placeholder) {
    mPlaceholder = placeholder != nullptr ? placeholder->Ref() : ElementRef();
    Show();
}

void TextInput::Show() const {
    // Shown as focused while it holds the focus, also when a cover or another
    // screen is over it for a while (the typing resumes when it is on top again).
    const bool focused = HoldsFocus();
    if (Element* display = mTextElement.Get()) {
        if (Text* text = display->GetComponent<Text>()) {
            std::string shown = mText;
            if (focused && !mAllSelected) {
                // The caret is a character put into the shown copy only; mText never contains it.
                // "abc" with the caret at 1 shows as "a|bc".
                shown.insert(std::min(mCaret, shown.size()), "|");
            }
            text->SetText(std::move(shown));
        }
    }
    if (Element* placeholder = mPlaceholder.Get()) {
        placeholder->SetActive(mText.empty() && !focused);
    }
    MarkChanged();
}

void TextInput::Draw(DrawContext& context) const {
    Element* display = mTextElement.Get();
    Text* text = display != nullptr ? display->GetComponent<Text>() : nullptr;
    // The ancestor check also guarantees that the walk up the parents below ends at this element.
    if (!mAllSelected || text == nullptr || !display->IsActiveSelf() || !Owner().IsAncestorOf(*display) ||
        !HoldsFocus()) {
        return;
    }
    // The value's lines in the display's frame, then on to this element's.
    Transform2D inside = display->LocalTransform();
    for (const Element* at = display->Parent(); at != &Owner(); at = at->Parent()) {
        // Each parent's transform is applied after the child's, so it goes on the left.
        inside = at->LocalTransform() * inside;
    }
    const Transform2D world = context.world * inside;
    for (const TextRun& run : text->Layout().runs) {
        // Starting from infinities lets the first corner set all four sides. Taking min and max
        // then gives a proper rectangle even though y points up in layout and down in pixels.
        float left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
        for (const Vector2 corner :
             {run.topLeft, Vector2{run.topLeft.x + run.width, run.topLeft.y - run.height}}) {
            const PixelPoint pixel = context.View().ToPixels(world.Apply(corner));
            left = std::min(left, pixel.x);
            right = std::max(right, pixel.x);
            top = std::min(top, pixel.y);
            bottom = std::max(bottom, pixel.y);
        }
        Color shade = SELECTION_COLOR;
        shade.a *= context.opacity;
        context.GetDriver().FillRect({{left, top}, {right - left, bottom - top}, shade});
    }
}

void TextInput::OnTap(const PointerEvent&) {
    // A tap in a field that already has the focus leaves caret and selection alone.
    if (mInteractable && !IsFocused()) {
        Focus();
    }
}

}  // namespace platform

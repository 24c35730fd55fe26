#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/elements/Component.h"
#include "platform/text/TextLayout.h"

namespace platform {

// A block of rich text (see RichText for the tags) laid out in its element's
// rectangle. A text with links takes taps and reports the link's id to its
// link listeners.
class Text final : public Component {
public:
    static constexpr float DEFAULT_FONT_SIZE = 36.0f;

    using Component::Component;

    const std::string& GetText() const { return mText; }
    void SetText(std::string text);
    // The text without tags.
    std::string PlainText() const;
    // Off: the text is shown exactly as it is (user input), tags and all.
    bool RichTextEnabled() const { return mRichText; }
    void SetRichTextEnabled(bool enabled);

    float FontSize() const { return mSettings.fontSize; }
    void SetFontSize(float size);
    bool Bold() const { return mSettings.bold; }
    void SetBold(bool bold);
    bool Wrap() const { return mSettings.wrap; }
    void SetWrap(bool wrap);
    // How a line wider than the element fits it (see TextFit); Overflow by default.
    TextFit Fit() const { return mSettings.fit; }
    void SetFit(TextFit fit);
    HorizontalAlign GetHorizontalAlign() const { return mSettings.horizontal; }
    VerticalAlign GetVerticalAlign() const { return mSettings.vertical; }
    void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical);
    const Color& GetColor() const { return mColor; }
    void SetColor(const Color& color);

    // The current layout (built on demand, kept until something changes).
    const TextLayoutResult& Layout() const;
    // The id of the link under a world point, or none.
    std::optional<std::string> LinkAt(Game::Vector2 worldPoint) const;
    void AddLinkListener(std::function<void(const std::string&)> listener);
    void RemoveAllLinkListeners();

    void Draw(DrawContext& context) const override;
    bool ReceivesPointer() const override;
    void OnTap(const PointerEvent& event) override;

private:
    void Invalidate();
    // Parses the text into spans when it changed (links found with them).
    void ParseSpans() const;

    std::string mText;
    bool mRichText = true;
    TextLayoutSettings mSettings{DEFAULT_FONT_SIZE};
    Color mColor;
    std::vector<std::function<void(const std::string&)>> mLinkListeners;

    mutable std::vector<TextSpan> mSpans;
    mutable bool mSpansValid = false;
    mutable bool mHasLinks = false;
    mutable TextLayoutResult mLayout;
    mutable TextLayoutSettings mLaidOutWith;
    mutable const TextMeasurer* mLaidOutBy = nullptr;
    mutable bool mLayoutValid = false;
};

}  // namespace platform

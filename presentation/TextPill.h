#pragma once

namespace platform {
class Element;
class Text;
}  // namespace platform

namespace Playing {

// A one-line message on a pill (the turn notice, the message bar) sized to
// its text, so a longer message neither wraps nor spills out of its pill.
struct TextPillLook {
    float padding = 40.0f;      // pill beyond the text, both sides together
    float extraRight = 0.0f;    // room kept at the right for a close button
    float minWidth = 0.0f;      // the pill never gets narrower than this
    bool keepLeftEdge = false;  // grow to the right (a pill near the left edge)
};

// Measures `text` as the stage draws it and sets the widths of the text's
// element and of `pill`; the pill stays within its parent.
void FitPillToText(platform::Element& pill, platform::Text& text, const TextPillLook& look);

}  // namespace Playing

#pragma once

// The plain values that cross the line between the engine core and a driver:
// handles, colours, pixel geometry, input events and draw commands. They belong
// to the driver contract (see Driver.h): change them only by adding.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A handle names a resource the driver owns. Id 0 is never a valid resource, so
// a default-constructed handle is the "failed / none" value.
template <class Tag>
struct Handle {
    std::uint32_t id = 0;

    bool IsValid() const { return id != 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

struct ImageTag {};
struct FontTag {};
struct ClipTag {};
struct ChannelTag {};
using ImageHandle = Handle<ImageTag>;
using FontHandle = Handle<FontTag>;
using ClipHandle = Handle<ClipTag>;
using ChannelHandle = Handle<ChannelTag>;

// A colour with straight (not premultiplied) alpha, each component in [0, 1].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
    // Component-wise product: how tints and opacities combine down the tree.
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    // From 8-bit components and an opacity, the way colours are written down.
    static constexpr Color FromBytes(int red, int green, int blue, float alpha = 1.0f) {
        return {static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                static_cast<float>(blue) / 255.0f, alpha};
    }
    // "#RRGGBB", "#RRGGBBAA" or a name ("white", "black", "red", "green", "blue",
    // "yellow", "orange", "purple", "grey"/"gray", "clear"); none when unknown.
    static std::optional<Color> Parse(std::string_view text);
};

// Integer pixel sizes and rectangles: pixel space has its origin at the top-left
// corner of the window and y growing downward.
struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A point in pixel space with sub-pixel precision.
struct PixelPoint {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// ---------------------------------------------------------------- resources

struct ImageInfo {
    ImageHandle handle;  // invalid when loading failed
    PixelSize size;      // the image's own pixel size
};

enum class FontStyle : std::uint8_t { Regular = 0, Bold = 1 };

struct FontInfo {
    FontHandle handle;        // invalid when loading failed
    float lineHeight = 0.0f;  // pixels from one baseline to the next
    float ascent = 0.0f;      // pixels from the top of a line to its baseline
};

struct ClipInfo {
    ClipHandle handle;           // invalid when loading failed
    float lengthSeconds = 0.0f;  // playing time at pitch 1
};

// What a channel plays when started. A driver that cannot change the pitch
// plays at 1 and says so once in its log.
struct ChannelSettings {
    ClipHandle clip;
    float volume = 1.0f;  // 0 … 1
    float pitch = 1.0f;   // playback rate multiplier
    bool loop = false;
};

// ------------------------------------------------------------------- input

enum class InputEventType : std::uint8_t {
    PointerDown,  // mouse button or finger goes down at (x, y)
    PointerMove,  // the pointer moved to (x, y), pressed or not
    PointerUp,    // mouse button or finger lifted at (x, y)
    Scroll,       // wheel or two-finger scroll at (x, y): scrollY > 0 scrolls content up
    Back,         // Escape, or the device back button
    Quit,         // the window was closed or the system asks the program to end
    Resized,      // the drawable size changed; ask GetDrawableSize for the new one
    TextInput,    // one or more characters typed (UTF-8 in text) while text input is on
    EditKey,      // an editing key while text input is on (see key)
    FocusLost,    // the window went to the background; a held pointer is released
    Exposed,      // the window's picture was lost (another window covered it): draw it again
    GameKey,      // a key the game plays with while no text input is on (see gameKey)
    // The press ends without a tap or a drop (a second finger came down).
    PointerCancel,
};

// SelectAll: Ctrl+A.
enum class EditKey : std::uint8_t { None, Backspace, Delete, Left, Right, Home, End, Enter, SelectAll };

// The keys of keyboard play: the arrows, Enter (or Space), Tab, Shift+Tab (BackTab) and the letter P.
// Undo is Ctrl+Z.
enum class GameKey : std::uint8_t { None, Left, Right, Up, Down, Enter, Tab, BackTab, P, Undo };

// One polled event. Mouse and touch are one pointer: a driver reports the first
// finger (or the left mouse button); a second finger cancels its press.
struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    float x = 0.0f;  // pixels, pointer and scroll events only
    float y = 0.0f;
    float scrollY = 0.0f;  // Scroll only, in wheel steps
    EditKey key = EditKey::None;
    GameKey gameKey = GameKey::None;  // GameKey only
    std::string text;                 // TextInput only
};

// ---------------------------------------------------------------- drawing

// Draw an image so that its (source) rectangle fills a quad of `size` pixels
// whose centre is at `centre`, turned by `rotationDegrees` clockwise as seen on
// screen about that centre. The pixel colour is image × tint, its alpha further
// multiplied by `opacity`. Alpha blending is always on.
struct ImageDraw {
    ImageHandle image;
    PixelPoint centre;
    PixelPoint size;  // width, height in pixels (may be fractional)
    float rotationDegrees = 0.0f;
    Color tint;
    float opacity = 1.0f;
    std::optional<PixelRect> source;  // none: the whole image
};

// Draw a composed group's image (see Driver::BeginGroup): where its centre
// goes, the turn and the colour it takes.
struct GroupDraw {
    std::uint64_t key = 0;
    PixelPoint centre;
    float rotationDegrees = 0.0f;
    Color tint;
    float opacity = 1.0f;
};

// What BeginGroup answers: the group's image is kept and current (Ready), the
// draws until EndGroup make it anew (Composing), or the caller draws the parts
// directly this frame (Unavailable).
enum class GroupState { Unavailable, Ready, Composing };

// Fill an axis-aligned rectangle (top-left corner and size in pixels), blended.
struct RectDraw {
    PixelPoint topLeft;
    PixelPoint size;
    Color color;
};

// Draw one run of text on one line: `topLeft` is the top-left corner of the
// run's line box (the baseline is `ascent` below it). The colour's alpha is the
// run's opacity. Underline is drawn by the core as a RectDraw, not here.
struct TextDraw {
    FontHandle font;
    std::string_view text;  // UTF-8, no line breaks; valid during the call only
    PixelPoint topLeft;
    Color color;
};

}  // namespace platform

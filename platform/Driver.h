#pragma once

// THE DRIVER CONTRACT. Everything the engine core needs from the machine it
// runs on, and nothing else. The SDL driver (platform/sdl/) and the headless
// driver (platform/headless/) implement it; the core (platform/*) calls it.
// Change it only by adding: new operations get a default implementation here so
// that existing drivers keep building.
//
// Coordinates. Everything a driver sees is in pixels of the drawable area:
// origin at its top-left corner, y growing downward. The core owns the layout
// space (a reference canvas of 1920 x 1080 units, y up, letterboxed or expanded
// to the window) and converts every draw call to pixels before issuing it, so a
// driver never knows about elements, layout units or the reference canvas.
//
// Threads. Every operation is called on the main thread only.
//
// Failures. No operation throws. Loading returns an invalid handle on failure
// (and the driver logs why); operations on an invalid handle do nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DriverTypes.h"

namespace platform {

struct DeviceFacts;

class Driver {
public:
    virtual ~Driver() = default;

    // ------------------------------------------------------------ surface
    // The drawable size in pixels (what draw calls address). On a high-density
    // display this can be larger than the window's size in screen points.
    virtual PixelSize GetDrawableSize() const = 0;
    // The display's size in pixels and its density in dots per inch (96 when the
    // system does not say).
    virtual PixelSize GetDisplaySize() const = 0;
    virtual float GetDisplayDpi() const = 0;

    // -------------------------------------------------------------- input
    // Appends every event that arrived since the last call, oldest first.
    virtual void PollEvents(std::vector<InputEvent>& events) = 0;
    // Text input on/off: while on, typed characters arrive as TextInput and
    // editing keys as EditKey events (on a phone this shows the keyboard).
    virtual void StartTextInput() = 0;
    virtual void StopTextInput() = 0;

    // ---------------------------------------------------------- rendering
    // One frame: BeginFrame clears to `clear`, the draw calls follow in back to
    // front order, EndFrame presents. Draw calls outside a frame are ignored.
    virtual void BeginFrame(const Color& clear) = 0;
    virtual void DrawImage(const ImageDraw& draw) = 0;
    virtual void FillRect(const RectDraw& draw) = 0;
    virtual void DrawText(const TextDraw& draw) = 0;
    // Limits the following draw calls to a pixel rectangle; none lifts the limit.
    virtual void SetClip(const std::optional<PixelRect>& clip) = 0;
    virtual void EndFrame() = 0;
    // Asked after EndFrame: true when the frame took a shortcut that only
    // holds up in motion (a spinning group turned unsmoothed), so the same
    // scene drawn once more looks better. The core then draws the next frame
    // even if nothing changed; a frame drawn at rest answers false, and the
    // loop sleeps again.
    virtual bool WantsRedraw() const { return false; }
    // Composed groups: a part of the picture drawn once into an image of its
    // own and then drawn as one, moved and turned, while it stays the same.
    // `key` names the group and `revision` the drawing it shows (both chosen
    // by the core; a new revision means the parts changed). Composing: the
    // draw calls until EndGroup go into a new transparent image of `size`
    // pixels, addressed from its top-left corner, the first draw replacing
    // what is under it; `anchor` is the image's pixel that DrawGroup puts at
    // the group's centre (and turns it about). Ready: the kept image is
    // current and needs no draws. Either way DrawGroup then draws it. A driver that keeps no images (the
    // default) answers Unavailable, and the core draws the parts itself. It
    // may also answer so to keep its memory bounded or while the size changes
    // every frame.
    virtual GroupState BeginGroup(std::uint64_t key, std::uint64_t revision, PixelSize size,
                                  PixelPoint anchor) {
        (void)key;
        (void)revision;
        (void)size;
        (void)anchor;
        return GroupState::Unavailable;
    }
    virtual void EndGroup() {}
    virtual void DrawGroup(const GroupDraw& draw) { (void)draw; }
    // Writes the last presented frame as a PNG; false when that fails.
    virtual bool SaveScreenshot(const std::string& path) = 0;

    // ---------------------------------------------------------- resources
    // Paths are file-system paths (the core resolves resource names against the
    // asset folder). Loaded resources live as long as the driver.
    virtual ImageInfo LoadImage(const std::string& path) = 0;
    // Reads the whole image file as LoadImage would, to see that it can be
    // shown, and keeps nothing; its size, or none when it cannot be read.
    virtual std::optional<PixelSize> CheckImage(const std::string& path) = 0;
    // A font face at a pixel size; each (path, size, style) is loaded once by
    // the core, which caches the handle.
    virtual FontInfo LoadFont(const std::string& path, int pixelSize, FontStyle style) = 0;
    // Width and height in pixels of one line of text (height = line height).
    virtual PixelPoint MeasureText(FontHandle font, std::string_view text) = 0;

    // -------------------------------------------------------------- audio
    virtual ClipInfo LoadClip(const std::string& path) = 0;
    // A playback channel: plays one clip at a time, plus any number of one-shot
    // overlays. Invalid when the driver has no free channel.
    virtual ChannelHandle CreateChannel() = 0;
    virtual void SetChannel(ChannelHandle channel, const ChannelSettings& settings) = 0;
    // Starts the channel's clip from its beginning, cutting what it played.
    virtual void Play(ChannelHandle channel) = 0;
    virtual void Stop(ChannelHandle channel) = 0;
    // Plays `clip` once on top of whatever the channel plays (it neither cuts
    // nor is cut by Play), at `volume` (0 … 1) and the channel's pitch.
    virtual void PlayOneShot(ChannelHandle channel, ClipHandle clip, float volume) = 0;

    // ------------------------------------------------------------ haptics
    // One short vibration; nothing where the device has no vibration motor.
    virtual void Vibrate() = 0;

    // ------------------------------------------------------ outside world
    // Opens an address with the system (browser, mail client, store).
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual bool SetClipboardText(const std::string& text) = 0;
    // The per-user folder for this program's files, ending in '/', created if
    // needed; empty when the system offers none.
    virtual std::string UserDataFolder() = 0;
    // The platform's name, e.g. "Linux", "Android", "Windows".
    virtual std::string PlatformName() const = 0;
    // Called once, after the engine has filled `facts` from the system: a
    // platform that knows better corrects them (a browser tells its own device
    // type, screen and language, and that this is a web build).
    virtual void DescribeDevice(DeviceFacts& facts) const { (void)facts; }

    // --------------------------------------------------------------- time
    // A monotonic clock in seconds; its zero is arbitrary.
    virtual double Now() = 0;
    // Sleeps until an event arrives or `maxSeconds` have passed, whichever is
    // first. A headless driver returns at once.
    virtual void WaitForEvents(double maxSeconds) = 0;
    // `busy` answers whether work on the real clock is under way (an HTTP
    // request in flight). A driver whose time is virtual lets it run no
    // faster than real time while that is so, so that answers reach the game
    // at the moments they would in a window. A real clock needs nothing.
    virtual void SetRealTimeGate(std::function<bool()> busy) { (void)busy; }
    // Ends a WaitForEvents in progress (or the next one) early. Any thread may call it.
    virtual void Wake() {}
};

}  // namespace platform

#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/DriverTypes.h"

namespace platform {

// The sizes that map SDL's coordinates onto drawable pixels: mouse positions
// come in window points, touch positions as fractions of the window.
struct SdlInputGeometry {
    PixelSize windowPoints;
    PixelSize drawablePixels;
};

// Translates SDL events into the contract's input events. The left mouse
// button and the first finger down are one pointer; SDL's imitations (mouse
// events made from touches, touches made from the mouse) are dropped so that
// nothing arrives twice.
class SdlInput {
public:
    // While off, typed text and editing keys are dropped.
    void SetTextInput(bool on) { mTextInput = on; }
    bool IsTextInputOn() const { return mTextInput; }

    // F11 pressed: the window's own business, never the game's.
    static bool TogglesFullScreen(const SDL_Event& event);
    // Appends what `event` means to the game (nothing, for most events).
    // Ctrl+Q quits, as closing the window does.
    void Translate(const SDL_Event& event, const SdlInputGeometry& geometry, std::vector<InputEvent>& out);

private:
    void TranslateMouseButton(const SDL_MouseButtonEvent& button, InputEventType type,
                              const SdlInputGeometry& geometry, std::vector<InputEvent>& out) const;
    void TranslateFinger(const SDL_TouchFingerEvent& finger, Uint32 type, const SdlInputGeometry& geometry,
                         std::vector<InputEvent>& out);
    void TranslateKey(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out) const;
    void TranslateWindow(const SDL_WindowEvent& window, std::vector<InputEvent>& out);
    // Two quits in a row (window closed, then SDL's own quit) are one.
    static void AddQuit(std::vector<InputEvent>& out);

    std::optional<SDL_FingerID> mFinger;  // the finger that is the pointer
    bool mTextInput = false;
};

}  // namespace platform

/*
 * Turns each SDL event into input events, appended to the caller's list with positions in drawable
 * pixels. Translate picks a helper by the event's type; the helpers drop what the game has no use
 * for. Two things are remembered between events: which finger is the pointer, and whether a text
 * field is taking input, which changes what a key means. Events must therefore pass through one
 * object in the order SDL gave them, or a finger's moves and lift will not match its press.
 */
#include "platform/sdl/SdlInput.h"

namespace platform {

namespace {

// On a window of 1280 x 720 points with 2560 x 1440 pixels both scales are 2, so the point (100,
// 50) becomes (200, 100). A window without width or height keeps the scale at 1 instead of
// dividing by zero.
PixelPoint WindowPointToPixels(int x, int y, const SdlInputGeometry& geometry) {
    const auto& window = geometry.windowPoints;
    const auto& drawable = geometry.drawablePixels;
    const float scaleX =
        window.width > 0 ? static_cast<float>(drawable.width) / static_cast<float>(window.width) : 1.0f;
    const float scaleY =
        window.height > 0 ? static_cast<float>(drawable.height) / static_cast<float>(window.height) : 1.0f;
    return {static_cast<float>(x) * scaleX, static_cast<float>(y) * scaleY};
}

InputEvent PointerEvent(InputEventType type, PixelPoint at) {
    InputEvent event;
    event.type = type;
    event.x = at.x;
    event.y = at.y;
    return event;
}

InputEvent SimpleEvent(InputEventType type) {
    InputEvent event;
    event.type = type;
    return event;
}

// Asked only after the focus keys were taken out, so Tab, Up and Down are missing here. Typed
// characters are missing too: they come as SDL_TEXTINPUT.
EditKey EditKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return EditKey::Backspace;
        case SDLK_DELETE:
            return EditKey::Delete;
        case SDLK_LEFT:
            return EditKey::Left;
        case SDLK_RIGHT:
            return EditKey::Right;
        case SDLK_HOME:
            return EditKey::Home;
        case SDLK_END:
            return EditKey::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return EditKey::Enter;
        default:
            return EditKey::None;
    }
}

// Takes the whole keysym because Tab and Z depend on the modifiers held: Z without Ctrl is no game
// key. Keys are matched by keycode, so the letters follow the keyboard's layout.
GameKey GameKeyOf(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_LEFT:
            return GameKey::Left;
        case SDLK_RIGHT:
            return GameKey::Right;
        case SDLK_UP:
            return GameKey::Up;
        case SDLK_DOWN:
            return GameKey::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return GameKey::Enter;
        case SDLK_TAB:
            return (key.mod & KMOD_SHIFT) != 0 ? GameKey::BackTab : GameKey::Tab;
        case SDLK_p:
            return GameKey::P;
        case SDLK_z:
            return (key.mod & KMOD_CTRL) != 0 ? GameKey::Undo : GameKey::None;
        default:
            return GameKey::None;
    }
}

// The keys that move the focus, which a text field leaves to it (Tab, and Up
// and Down: a one-line field has no lines to move between).
bool MovesFocus(GameKey key) {
    return key == GameKey::Tab || key == GameKey::BackTab || key == GameKey::Up || key == GameKey::Down;
}

// Held, these repeat: the focus runs along the hand or down a list.
bool Repeats(GameKey key) {
    return key == GameKey::Left || key == GameKey::Right || key == GameKey::Up || key == GameKey::Down;
}

InputEvent GameKeyEvent(GameKey key) {
    InputEvent event = SimpleEvent(InputEventType::GameKey);
    event.gameKey = key;
    return event;
}

}  // namespace

// Key repeats are left out, or holding F11 would switch the window back and forth.
bool SdlInput::TogglesFullScreen(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 &&
           event.key.repeat == 0;
}

void SdlInput::Translate(const SDL_Event& event, const SdlInputGeometry& geometry,
                         std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            TranslateMouseButton(event.button, InputEventType::PointerDown, geometry, out);
            break;
        case SDL_MOUSEBUTTONUP:
            TranslateMouseButton(event.button, InputEventType::PointerUp, geometry, out);
            break;
        case SDL_MOUSEMOTION:
            // A mouse move made from a touch is skipped, since the finger's own event brings the
            // same move.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                out.push_back(PointerEvent(InputEventType::PointerMove,
                                           WindowPointToPixels(event.motion.x, event.motion.y, geometry)));
            }
            break;
        case SDL_MOUSEWHEEL: {
            // A wheel event with no vertical part, from sideways scrolling, has nothing to report.
            if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.preciseY == 0.0f) {
                break;
            }
            // SDL counts the wheel turned away from the user as positive, which
            // brings the content down; the game counts content moving up as
            // positive. A "natural scrolling" system already flipped the value,
            // and that choice is the user's, so it stays.
            // Where the mouse is: what is under it scrolls.
            InputEvent scroll =
                PointerEvent(InputEventType::Scroll,
                             WindowPointToPixels(event.wheel.mouseX, event.wheel.mouseY, geometry));
            // One notch away from the user, a preciseY of 1, becomes a scrollY of -1.
            scroll.scrollY = -event.wheel.preciseY;
            out.push_back(scroll);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            TranslateFinger(event.tfinger, event.type, geometry, out);
            break;
        case SDL_KEYDOWN:
            TranslateKey(event.key, out);
            break;
        case SDL_TEXTINPUT:
            if (mTextInput) {
                InputEvent text = SimpleEvent(InputEventType::TextInput);
                text.text = event.text.text;
                out.push_back(text);
            }
            break;
        case SDL_WINDOWEVENT:
            TranslateWindow(event.window, out);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // The lift of a finger may not be delivered once the app is in the background. Were
            // the finger still remembered, the next touch with another id would count as a second
            // finger and give a cancel instead of a press.
            mFinger.reset();
            out.push_back(SimpleEvent(InputEventType::FocusLost));
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            AddQuit(out);
            break;
        default:
            break;
    }
}

// Press and release go through the same filter, so the right button yields neither.
void SdlInput::TranslateMouseButton(const SDL_MouseButtonEvent& button, InputEventType type,
                                    const SdlInputGeometry& geometry, std::vector<InputEvent>& out) const {
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) {
        return;
    }
    out.push_back(PointerEvent(type, WindowPointToPixels(button.x, button.y, geometry)));
}

// Follows one finger from press to lift. Say finger 7 goes down: it becomes the pointer and gives
// PointerDown. Finger 9 going down gives PointerCancel, and its moves and lift are dropped, while
// those of 7 are still passed on. When 7 lifts, mFinger is empty again; 9, if still down, stays
// ignored, and the next finger to go down becomes the pointer.
void SdlInput::TranslateFinger(const SDL_TouchFingerEvent& finger, Uint32 type,
                               const SdlInputGeometry& geometry, std::vector<InputEvent>& out) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) {
        return;
    }
    if (type == SDL_FINGERDOWN && !mFinger) {
        mFinger = finger.fingerId;
    } else if (type == SDL_FINGERDOWN && *mFinger != finger.fingerId) {
        // A second finger: two fingers are no tap and no drag, so the first
        // one's press ends here; its moves and lift then find nothing pressed.
        out.push_back(SimpleEvent(InputEventType::PointerCancel));
        return;
    } else if (!mFinger || *mFinger != finger.fingerId) {
        return;  // a second finger, or one that went down before focus was lost
    }
    // Touch positions are fractions, so they scale by the drawable size alone: 0.25 across 2560
    // pixels is 640.
    const PixelPoint at{finger.x * static_cast<float>(geometry.drawablePixels.width),
                        finger.y * static_cast<float>(geometry.drawablePixels.height)};
    switch (type) {
        case SDL_FINGERDOWN:
            out.push_back(PointerEvent(InputEventType::PointerDown, at));
            break;
        case SDL_FINGERMOTION:
            out.push_back(PointerEvent(InputEventType::PointerMove, at));
            break;
        // Translate passes three event types, so what is left here is the lift. The finger is let
        // go, which lets the next one become the pointer.
        default:
            mFinger.reset();
            out.push_back(PointerEvent(InputEventType::PointerUp, at));
            break;
    }
}

// The order of the checks decides what a key means: going back and quitting come first and work
// inside a text field too, then the game's keys, then editing. A key gives at most one event, as
// each branch that takes it returns.
void SdlInput::TranslateKey(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out) const {
    const SDL_Scancode scancode = key.keysym.scancode;
    if (scancode == SDL_SCANCODE_ESCAPE || scancode == SDL_SCANCODE_AC_BACK) {
        // A held key repeats; going back is one press.
        if (key.repeat == 0) {
            out.push_back(SimpleEvent(InputEventType::Back));
        }
        return;
    }
    // A held Ctrl+Q is swallowed as well, so its repeats do not reach the checks below.
    if (key.keysym.sym == SDLK_q && (key.keysym.mod & KMOD_CTRL) != 0) {
        if (key.repeat == 0) {
            AddQuit(out);
        }
        return;
    }
    const GameKey game = GameKeyOf(key.keysym);
    // A held Return gives one Enter, while a held Left gives a new event with each repeat.
    const bool acts = game != GameKey::None && (key.repeat == 0 || Repeats(game));
    if (!mTextInput) {
        if (acts) {
            out.push_back(GameKeyEvent(game));
        }
        return;
    }
    // In a text field only the focus keys still reach the game. Left, Right and Return go on to
    // become editing keys, and P and Ctrl+Z give no game key. A repeated Tab ends here without any
    // event.
    if (MovesFocus(game)) {
        if (acts) {
            out.push_back(GameKeyEvent(game));
        }
        return;
    }
    if (key.keysym.sym == SDLK_a && (key.keysym.mod & KMOD_CTRL) != 0) {
        InputEvent event = SimpleEvent(InputEventType::EditKey);
        event.key = EditKey::SelectAll;
        out.push_back(event);
        return;
    }
    const bool paste = (key.keysym.sym == SDLK_v && (key.keysym.mod & KMOD_CTRL) != 0) ||
                       (key.keysym.sym == SDLK_INSERT && (key.keysym.mod & KMOD_SHIFT) != 0);
    if (paste) {
        // Pasting is typing the clipboard's text; the field keeps it to one line and its limit.
        if (char* clipboard = SDL_GetClipboardText()) {
            // SDL allocated the clipboard's text, so it goes back through SDL_free, but only after
            // the event has taken the text. An empty clipboard comes as an empty string, not as
            // null, hence the check before adding the event.
            InputEvent text = SimpleEvent(InputEventType::TextInput);
            text.text = clipboard;
            SDL_free(clipboard);
            if (!text.text.empty()) {
                out.push_back(text);
            }
        }
        return;
    }
    // Repeats are let through, unlike for most game keys, so a held Backspace goes on deleting.
    if (const EditKey edit = EditKeyOf(key.keysym.sym); edit != EditKey::None) {
        InputEvent event = SimpleEvent(InputEventType::EditKey);
        event.key = edit;
        out.push_back(event);
    }
}

void SdlInput::TranslateWindow(const SDL_WindowEvent& window, std::vector<InputEvent>& out) {
    switch (window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // a new display may have another density
            out.push_back(SimpleEvent(InputEventType::Resized));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // As when the app goes to the background, the finger is forgotten because its lift may
            // not arrive here.
            mFinger.reset();
            out.push_back(SimpleEvent(InputEventType::FocusLost));
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            out.push_back(SimpleEvent(InputEventType::Exposed));
            break;
        case SDL_WINDOWEVENT_CLOSE:
            AddQuit(out);
            break;
        default:
            break;
    }
}

// Only the last event in the list is compared, so two quits merge when they are neighbours in the
// same list. With a Resized between them, or after the caller has emptied the list, the second is
// added too.
void SdlInput::AddQuit(std::vector<InputEvent>& out) {
    if (out.empty() || out.back().type != InputEventType::Quit) {
        out.push_back(SimpleEvent(InputEventType::Quit));
    }
}

}  // namespace platform

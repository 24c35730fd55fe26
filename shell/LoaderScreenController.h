#pragma once

#include "platform/Elements.h"
#include "presentation/screens/IScreen.h"
#include "presentation/screens/Singleton.h"

namespace platform {
class Image;
class InputBlocker;
}  // namespace platform

namespace Game {

// A full-screen loading cover: its image is the drawing surface and its input
// blocker the switch that lets taps through or not. It hides itself at
// creation; nothing shows it today.
class LoaderScreenController : public platform::Component,
                               public BaseClass::Generic::Singleton<LoaderScreenController> {
public:
    explicit LoaderScreenController(platform::Element& cover);

    // Opacity 1, blocks input, visible; then the listener.
    void Show(Game::Screen::ActionListener listener);
    // Opacity 0, lets input through, hidden; then the listener.
    void Hide(Game::Screen::ActionListener listener);

private:
    platform::Image* mImage = nullptr;
    platform::InputBlocker* mBlocker = nullptr;
};

}  // namespace Game

#pragma once

#include <string>

#include "platform/Elements.h"
#include "platform/Routines.h"

namespace platform {
class Application;
class Element;
class Text;
}  // namespace platform

namespace Game {

// A message the player must see wherever they are (settings that could not
// be saved): a bar at the bottom of the view, over every scene and dialog,
// built on first use as the persistent root's last child. It takes no input
// and hides itself SHOW_SECONDS after the latest message; a new message
// replaces the one shown. A wide view shows it on one line sized to the text;
// a tall one (the whole canvas width on a narrow screen) larger, on two lines
// across the view.
class NoticeBarController {
public:
    static constexpr const char* LAYOUT = "NoticeBar";
    static constexpr float SHOW_SECONDS = 6.0f;
    // Between the bar and the view's bottom edge (and its sides when tall).
    static constexpr float MARGIN = 30.0f;
    static constexpr float PORTRAIT_SCALE = 1.7f;
    static constexpr float PORTRAIT_HEIGHT = 100.0f;

    explicit NoticeBarController(platform::Application& app);
    ~NoticeBarController();
    NoticeBarController(const NoticeBarController&) = delete;
    NoticeBarController& operator=(const NoticeBarController&) = delete;

    void Show(const std::string& message);
    bool IsShown() const;
    std::string Message() const;

private:
    platform::Element* Bar();
    // Sizes and places the bar for `text` in the view as it is now.
    void Place(platform::Element& bar, platform::Text& text) const;

    platform::Application& mApp;
    platform::ElementRef mBar;
    float mBarHeight = 0.0f;  // the layout's, for one line
    float mTextHeight = 0.0f;
    platform::RoutineId mAutoHide = 0;
};

}  // namespace Game

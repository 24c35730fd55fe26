#pragma once

#include <string>

#include "platform/Component.h"

namespace platform {
class Application;
class Text;
}  // namespace platform

namespace Game {

// Makes the links of one rich text tappable: a tap on a link reports it and
// opens its address. Addresses leave the program only through the platform's
// opener and only for the schemes a player expects (web pages and mail).
class OpenHyperlinks : public platform::Component {
public:
    OpenHyperlinks(platform::Element& owner, platform::Application& app);

    // Hands the address to the platform; refused (and logged) unless it is
    // http, https or mailto; nothing in a web-page build. True when opened.
    static bool OpenURL(platform::Application& app, const std::string& URL);
    static bool IsAllowedAddress(const std::string& URL);

    // What a tap on the link with this id does (the text's own tap finds the link).
    void OnLinkTapped(const std::string& linkId);

private:
    // The visible text of the first link with this id.
    std::string LinkText(const std::string& linkId) const;

    platform::Application& mApp;
    platform::Text* mText = nullptr;
};

}  // namespace Game

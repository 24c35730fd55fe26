#pragma once

#include <string>
#include <vector>

#include "platform/Elements.h"

namespace platform {
class Application;
class Text;
}  // namespace platform

namespace Game {

// Makes the links of one rich text tappable: a tap on the text is logged, and
// one on a link also reports it and opens its address. Addresses leave the program only through the
// platform's opener and only for the schemes a player expects (web pages and mail).
class OpenHyperlinks : public platform::Component {
public:
    // `readEvenOnTheWeb`: the documents a player is asked to accept (the
    // consent's terms and privacy policy). A web-page build opens no link, but
    // these it opens all the same (in a new tab): a consent to documents that
    // cannot be read would be no consent.
    OpenHyperlinks(platform::Element& owner, platform::Application& app,
                   std::vector<std::string> readEvenOnTheWeb = {});

    // Hands the address to the platform; refused (and logged) unless it is
    // http, https or mailto; nothing in a web-page build. True when opened.
    static bool OpenURL(platform::Application& app, const std::string& URL);
    static bool IsAllowedAddress(const std::string& URL);

    // What a tap on the link with this id does.
    void OnLinkTapped(const std::string& linkId);

    // The whole text takes taps: one on a link opens it, one beside the links is only logged.
    bool ReceivesPointer() const override;
    void OnTap(const platform::PointerEvent& event) override;

private:
    // The visible text of the first link with this id.
    std::string LinkText(const std::string& linkId) const;

    platform::Application& mApp;
    platform::Text* mText = nullptr;
    std::vector<std::string> mReadEvenOnTheWeb;
};

}  // namespace Game

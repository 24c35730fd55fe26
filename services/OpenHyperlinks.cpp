/*
 * Turns a tap position into a link id through the text component, then logs it, reports it to
 * analytics and opens it, using the id itself as the address. Both routes to the platform's opener
 * pass the same address check first. The text component is looked up once at construction, and
 * when that gives null the object takes no taps.
 */
#include "services/OpenHyperlinks.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "common/core/MyLogger.h"
#include "platform/Application.h"
#include "platform/Elements.h"
#include "platform/Widgets.h"
#include "services/AnalyticsManager.h"

namespace Game {

namespace {

std::string LowerScheme(const std::string& url) {
    const auto colon = url.find(':');
    // Without a colon the scheme is empty, which matches no allowed scheme, so the address is
    // refused.
    if (colon == std::string::npos) {
        return {};
    }
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        // The unsigned char cast matters: tolower is undefined for negative char values, which
        // non-ASCII bytes can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

}  // namespace

OpenHyperlinks::OpenHyperlinks(platform::Element& owner, platform::Application& app,
                               std::vector<std::string> readEvenOnTheWeb)
    : platform::Component(owner),
      mApp(app),
      mText(owner.GetComponent<platform::Text>()),
      mReadEvenOnTheWeb(std::move(readEvenOnTheWeb)) {}

bool OpenHyperlinks::ReceivesPointer() const {
    return mText != nullptr;
}

void OpenHyperlinks::OnTap(const platform::PointerEvent& event) {
    if (mText == nullptr) {
        return;
    }
    if (const auto link = mText->LinkAt(event.position)) {
        OnLinkTapped(*link);
        return;
    }
    // Beside the links: the click is still said, and nothing opens.
    MyLogger::LogWarning(this, "Text clicked");
}

bool OpenHyperlinks::IsAllowedAddress(const std::string& URL) {
    const std::string scheme = LowerScheme(URL);
    if (scheme == "mailto") {
        // "mailto:" alone is 7 characters, so at least one more must follow.
        return URL.size() > 7;
    }
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    // A web address names a host: "https://" and nothing else is no address.
    const std::string rest = URL.substr(scheme.size() + 1);
    return rest.rfind("//", 0) == 0 && rest.size() > 2 && rest[2] != '/';
}

bool OpenHyperlinks::OpenURL(platform::Application& app, const std::string& URL) {
    if (app.Device().webBuild) {
        return false;
    }
    if (!IsAllowedAddress(URL)) {
        MyLogger::LogError(nullptr, "OpenURL=>refused, not a web or mail address: " + URL);
        return false;
    }
    return app.GetOutside().OpenUrl(URL);
}

void OpenHyperlinks::OnLinkTapped(const std::string& linkId) {
    if (mText == nullptr) {
        return;
    }
    MyLogger::LogWarning(this, "Text clicked");
    const std::string linkText = LinkText(linkId);
    MyLogger::LogWarning(this, "linkInfo=>" + linkId + "\n" + linkText);
    // Reported before the address is checked, so a refused link or one in a web build is counted
    // too.
    AnalyticsManager::LogEvent("URL_OPENED", {{"url", linkId}, {"tag", linkText}});
    const bool mustBeReadable =
        std::find(mReadEvenOnTheWeb.begin(), mReadEvenOnTheWeb.end(), linkId) != mReadEvenOnTheWeb.end();
    // This case calls the opener directly because OpenURL returns early in a web build; the
    // address check is therefore repeated here.
    if (mApp.Device().webBuild && mustBeReadable && IsAllowedAddress(linkId)) {
        mApp.GetOutside().OpenUrl(linkId);
        return;
    }
    OpenURL(mApp, linkId);
}

std::string OpenHyperlinks::LinkText(const std::string& linkId) const {
    std::string text;
    bool inLink = false;
    for (const platform::TextSpan& span : platform::RichText::Parse(mText->GetText())) {
        // Joins neighbouring spans of one link, which styling may have split; a line break or a
        // foreign span after the first match ends the text.
        if (span.style.link == linkId && !span.lineBreak) {
            text += span.text;
            inLink = true;
        } else if (inLink) {
            break;
        }
    }
    return text;
}

}  // namespace Game

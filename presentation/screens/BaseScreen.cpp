/*
 * Tracks whether a full screen is open and reports each step of its life to the log and to
 * analytics. OnResume only reports; the other steps set the flag first.
 */
#include "presentation/screens/BaseScreen.h"

#include "common/MyLogger.h"
#include "common/TypeName.h"
#include "services/AnalyticsManager.h"

namespace Game::Screen {

void BaseScreen::Close(ActionListener) {
    mIsOpened = false;
    Report("Screen=>OnClose ", "CLOSED");
}

void BaseScreen::Open(ActionListener) {
    mIsOpened = true;
    Report("Screen=>Open ", "OPENED");
}

void BaseScreen::OnResume(ActionListener) { Report("Screen=>OnResume ", "ON_RESUME"); }

void BaseScreen::ClearData() {
    mIsOpened = false;
    Report("Screen=>ClearData ", "CLEAR_DATA");
}

std::string BaseScreen::ToString() const { return SimpleTypeName(typeid(*this)) + "(" + Owner().Name() + ")"; }

// The prefix is joined straight to the owner's name, so it must bring its own trailing space.
void BaseScreen::Report(const char* logPrefix, const char* eventValue) const {
    const std::string& name = Owner().Name();
    MyLogger::Log(this, [&] { return logPrefix + name; });
    AnalyticsManager::LogEvent("SCREEN_EVENT", {{"screen_name", name}, {"event", std::string(eventValue)}});
}

}  // namespace Game::Screen

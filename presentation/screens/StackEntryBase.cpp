/*
 * Keeps the opened flag of a stack entry and reports each step to the log and to analytics under
 * the wording of its StackEntryKind. Showing, hiding and the listener are left to the derived
 * class, which is why the listener parameters here are unnamed.
 */
#include "presentation/screens/StackEntryBase.h"

#include "common/core/MyLogger.h"
#include "common/core/TypeName.h"
#include "services/AnalyticsManager.h"

namespace Game::Screen {

void StackEntryBase::Close(ActionListener) {
    mIsOpened = false;
    Report("OnClose", "CLOSED");
}

void StackEntryBase::Open(ActionListener) {
    mIsOpened = true;
    Report("Open", "OPENED");
}

// Leaves the flag alone: the screen controller resumes only an entry that is still opened.
void StackEntryBase::OnResume(ActionListener) {
    Report("OnResume", "ON_RESUME");
}

void StackEntryBase::ClearData() {
    mIsOpened = false;
    Report("ClearData", "CLEAR_DATA");
}

std::string StackEntryBase::ToString() const {
    return SimpleTypeName(typeid(*this)) + "(" + Owner().Name() + ")";
}

void StackEntryBase::Report(const char* step, const char* eventValue) const {
    const std::string& name = Owner().Name();
    MyLogger::Log(this, [&] { return std::string(mKind.logWord) + "=>" + step + " " + name; });
    AnalyticsManager::LogEvent(mKind.eventName, {{mKind.nameKey, name}, {"event", std::string(eventValue)}});
}

}  // namespace Game::Screen

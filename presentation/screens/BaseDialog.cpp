/*
 * Tracks whether a dialog is open and reports each step of its life to the log and to analytics.
 * Open sets the flag, Close and ClearData drop it, and OnResume leaves it as it was.
 */
#include "presentation/screens/BaseDialog.h"

#include "common/MyLogger.h"
#include "common/TypeName.h"
#include "services/AnalyticsManager.h"

namespace Game::Dialog {

void BaseDialog::Close(ActionListener) {
    mIsOpened = false;
    Report("Dialog=>OnClose ", "CLOSED");
}

void BaseDialog::Open(ActionListener) {
    mIsOpened = true;
    Report("Dialog=>Open ", "OPENED");
}

void BaseDialog::OnResume(ActionListener) { Report("Dialog=>OnResume ", "ON_RESUME"); }

void BaseDialog::ClearData() {
    mIsOpened = false;
    Report("Dialog=>ClearData ", "CLEAR_DATA");
}

// typeid on the object itself yields the derived dialog's class, not BaseDialog.
std::string BaseDialog::ToString() const { return SimpleTypeName(typeid(*this)) + "(" + Owner().Name() + ")"; }

void BaseDialog::Report(const char* logPrefix, const char* eventValue) const {
    const std::string& name = Owner().Name();
    MyLogger::Log(this, [&] { return logPrefix + name; });
    AnalyticsManager::LogEvent("DIALOG_EVENT", {{"dialog_name", name}, {"event", std::string(eventValue)}});
}

}  // namespace Game::Dialog

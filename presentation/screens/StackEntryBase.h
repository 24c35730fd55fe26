#pragma once

#include <string>
#include <utility>

#include "platform/Elements.h"
#include "platform/Input.h"
#include "presentation/screens/IScreen.h"

namespace Game::Screen {

// What tells a full screen from a dialog on the stack: the word its log lines
// start with, the analytics event it reports and the parameter naming it, and
// the flags it reports.
struct StackEntryKind {
    const char* logWord;    // "Screen" or "Dialog"
    const char* eventName;  // "SCREEN_EVENT" or "DIALOG_EVENT"
    const char* nameKey;    // "screen_name" or "dialog_name"
    bool isDialog;
    bool isDestroyOnHide;
};

// The shared base of screens and dialogs: a component on the entry's element.
// The base steps log, report one event and keep IsOpened; they never call the
// listener (the concrete entry shows or hides its element and calls it).
class StackEntryBase : public platform::Component, public IScreen {
public:
    // Each screen and dialog is a screen for the keyboard too: while it is on
    // top it takes every key (platform::KeyboardFocus).
    StackEntryBase(platform::Element& owner, const StackEntryKind& kind)
        : platform::Component(owner), mKind(kind) {
        owner.GetOrAddComponent<platform::KeyScope>();
    }

    // Adds an entry component and runs its creation hook (which closes it).
    template <class T, class... Args>
    static T& Create(platform::Element& element, Args&&... args) {
        T& entry = element.AddComponent<T>(std::forward<Args>(args)...);
        entry.OnCreate();
        return entry;
    }

    void Close(ActionListener listener) override;
    void Open(ActionListener listener) override;
    void OnResume(ActionListener listener) override;
    void ClearData() override;
    bool IsDialog() const override { return mKind.isDialog; }
    bool IsCancelable() const override { return true; }
    bool IsOpened() const override { return mIsOpened; }
    void SetIsOpened(bool opened) override { mIsOpened = opened; }
    bool IsDestroyOnHide() const override { return mKind.isDestroyOnHide; }
    // The creation hook: closes the entry (most derived Close, no listener).
    virtual void OnCreate() { Close({}); }

    // "ClassName(ElementName)", the entry's text form in the stack listing.
    std::string ToString() const;

private:
    // Logs "<Word>=><step> <element name>" and reports the event.
    void Report(const char* step, const char* eventValue) const;

    const StackEntryKind& mKind;
    bool mIsOpened = false;
};

}  // namespace Game::Screen

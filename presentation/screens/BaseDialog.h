#pragma once

#include <string>
#include <utility>

#include "platform/Component.h"
#include "platform/Element.h"
#include "presentation/screens/IScreen.h"

namespace Game::Dialog {

using Game::Screen::ActionListener;
using Game::Screen::EnumDialogs;

// Base of dialogs: a component on the dialog's element. The base steps log,
// report one "DIALOG_EVENT" and keep IsOpened; they never call the listener
// (the concrete dialog shows or hides its element and calls it).
class BaseDialog : public platform::Component, public Game::Screen::IScreen {
public:
    BaseDialog(platform::Element& owner, EnumDialogs id) : platform::Component(owner), dialogId(id) {}

    // Adds a dialog component and runs its creation hook (which closes it).
    template <class T, class... Args>
    static T& Create(platform::Element& element, Args&&... args) {
        T& dialog = element.AddComponent<T>(std::forward<Args>(args)...);
        dialog.OnCreate();
        return dialog;
    }

    void Close(ActionListener listener) override;
    void Open(ActionListener listener) override;
    void OnResume(ActionListener listener) override;
    void ClearData() override;
    bool IsDialog() const override { return true; }
    bool IsCancelable() const override { return true; }
    bool IsOpened() const override { return mIsOpened; }
    void SetIsOpened(bool opened) override { mIsOpened = opened; }
    bool IsDestroyOnHide() const override { return true; }
    // The creation hook: closes the dialog (most derived Close, no listener).
    virtual void OnCreate() { Close({}); }

    // "ClassName(ElementName)", the dialog's text form in the stack listing.
    std::string ToString() const;

    const EnumDialogs dialogId;

private:
    void Report(const char* logPrefix, const char* eventValue) const;

    bool mIsOpened = false;
};

}  // namespace Game::Dialog

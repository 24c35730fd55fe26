#pragma once

#include <string>
#include <utility>

#include "platform/Component.h"
#include "platform/Element.h"
#include "presentation/screens/IScreen.h"

namespace Game::Screen {

// Base of full screens: a component on the screen's element. The base steps
// log, report one "SCREEN_EVENT" and keep IsOpened; they never call the
// listener (the concrete screen shows or hides its element and calls it).
class BaseScreen : public platform::Component, public IScreen {
public:
    BaseScreen(platform::Element& owner, EnumScreens id) : platform::Component(owner), screenId(id) {}

    // Adds a screen component and runs its creation hook (which closes it).
    template <class T, class... Args>
    static T& Create(platform::Element& element, Args&&... args) {
        T& screen = element.AddComponent<T>(std::forward<Args>(args)...);
        screen.OnCreate();
        return screen;
    }

    void Close(ActionListener listener) override;
    void Open(ActionListener listener) override;
    void OnResume(ActionListener listener) override;
    void ClearData() override;
    bool IsDialog() const override { return true; }
    bool IsCancelable() const override { return true; }
    bool IsOpened() const override { return mIsOpened; }
    void SetIsOpened(bool opened) override { mIsOpened = opened; }
    bool IsDestroyOnHide() const override { return false; }
    // The creation hook: closes the screen (most derived Close, no listener).
    virtual void OnCreate() { Close({}); }

    // "ClassName(ElementName)", the screen's text form in the stack listing.
    std::string ToString() const;

    const EnumScreens screenId;

private:
    void Report(const char* logPrefix, const char* eventValue) const;

    bool mIsOpened = false;
};

}  // namespace Game::Screen

#pragma once

#include <utility>

#include "common/core/ActionExtension.h"
#include "presentation/screens/IScreen.h"

namespace Game::Screen {

// The shape every screen and dialog of the stack shares, written once: Open
// and OnResume run the base step, then show the element; Close runs the base
// step, then hides it; each calls its listener last. What an entry adds goes
// in the hooks, in this order: OnShowing, shown, OnShown, listener; and
// OnHiding, hidden, listener, OnClosed. Base is BaseScreen or BaseDialog.
template <class Base>
class ShownEntry : public Base {
public:
    using Base::Base;

    void Open(ActionListener listener) override {
        Base::Open({});
        Show(std::move(listener));
    }
    void OnResume(ActionListener listener) override {
        Base::OnResume({});
        Show(std::move(listener));
    }
    void Close(ActionListener listener) override {
        Base::Close({});
        OnHiding();
        SetShown(false);
        ActionExtension::Run(listener);
        OnClosed();
    }

protected:
    virtual void OnShowing() {}
    virtual void OnShown() {}
    virtual void OnHiding() {}
    virtual void OnClosed() {}
    // Shows or hides the entry's element (an entry may show more with it).
    virtual void SetShown(bool shown) { this->Owner().SetActive(shown); }

private:
    void Show(ActionListener listener) {
        OnShowing();
        SetShown(true);
        OnShown();
        ActionExtension::Run(listener);
    }
};

}  // namespace Game::Screen

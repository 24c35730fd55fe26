#pragma once

#include "presentation/screens/BaseScreen.h"
#include "presentation/screens/ShownEntry.h"

namespace Game {
class GameServices;
}

namespace Game::Screen {

// The first scene's screen: the version, the consent text with its two links
// (shown until the player has once tapped play) and the play button, which
// records the consent and goes home. The back key does nothing here.
class LoginScreenController : public ShownEntry<BaseScreen> {
public:
    LoginScreenController(platform::Element& owner, GameServices& services);

    bool IsCancelable() const override { return false; }
    bool IsDialog() const override { return false; }

    void Init();

protected:
    void OnShown() override { Init(); }

private:
    void OnPlayClicked();
    void LogDeviceData() const;

    GameServices& mServices;
};

}  // namespace Game::Screen

#include "presentation/GameServices.h"

#include "backend/OnlineServices.h"
#include "platform/Application.h"
#include "presentation/screens/DialogController.h"
#include "presentation/screens/ScreenController.h"
#include "services/OfflineStartupServices.h"
#include "settings/MySoundManager.h"

namespace Game {

GameServices::GameServices(platform::Application& app)
    : mApp(app),
      mTimers(app.GetClock()),
      mSounds(std::make_unique<Sounds::MySoundManager>(app.GetAudio(), app.GetHaptics(),
                                                       app.PersistentRoot().AddChild("MySoundManager"),
                                                       Sounds::MySoundManager::DefaultSounds())),
      mScreens(std::make_unique<Screen::ScreenController>(app, *mSounds)),
      mDialogs(std::make_unique<Dialog::DialogController>(app)),
      mStartup(std::make_unique<OfflineStartupServices>(mTimers)) {}

void GameServices::SetStartupServices(std::unique_ptr<StartupServices> startup) {
    if (startup) {
        mStartup = std::move(startup);
    }
}

void GameServices::SetOnlineServices(std::unique_ptr<OnlineServices> online) {
    mOnline = std::move(online);
}

GameServices::~GameServices() = default;

}  // namespace Game

#pragma once

#include <cstdint>
#include <functional>

namespace Game::Screen {

// Identifiers of full screens.
enum class EnumScreens : std::int32_t { LoginScreen = 0, CreateRoom = 1, HelpScreen = 2 };

// Identifiers of dialogs.
enum class EnumDialogs : std::int32_t {
    HelpDialog = 0,
    StatisticsDialog = 1,
    InfoDialog = 2,
    CreatCustomTableDialog = 3,
    ScoreBoardDialog = 4,
    PlayingBackMenuDialog = 5,
    SimpleAlertDialog = 6,
    UserNameEntryDialog = 7,
    GameInfoDialog = 8,
};

using ActionListener = std::function<void()>;

// Every screen and dialog. They are shown and hidden only through the screen
// stack (ScreenController), which decides what the back key does.
class IScreen {
public:
    virtual ~IScreen() = default;

    virtual bool IsDialog() const = 0;
    virtual bool IsCancelable() const = 0;
    virtual bool IsDestroyOnHide() const = 0;
    virtual bool IsOpened() const = 0;
    virtual void SetIsOpened(bool opened) = 0;
    // Each listener is optional and runs once, when the step is done.
    virtual void Open(ActionListener listener) = 0;
    virtual void Close(ActionListener listener) = 0;
    virtual void OnResume(ActionListener listener) = 0;
    virtual void ClearData() = 0;
};

}  // namespace Game::Screen

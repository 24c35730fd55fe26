#pragma once

#include "presentation/screens/StackEntryBase.h"

namespace Game::Screen {

inline constexpr StackEntryKind SCREEN_ENTRY{"Screen", "SCREEN_EVENT", "screen_name", true, false};

// Base of full screens: logs "Screen=>…" and reports "SCREEN_EVENT"; a hidden
// screen stays built.
class BaseScreen : public StackEntryBase {
public:
    BaseScreen(platform::Element& owner, EnumScreens id)
        : StackEntryBase(owner, SCREEN_ENTRY), screenId(id) {}

    const EnumScreens screenId;
};

}  // namespace Game::Screen

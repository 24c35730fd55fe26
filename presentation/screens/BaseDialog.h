#pragma once

#include "presentation/screens/StackEntryBase.h"

namespace Game::Dialog {

using Game::Screen::ActionListener;
using Game::Screen::EnumDialogs;

inline constexpr Game::Screen::StackEntryKind DIALOG_ENTRY{"Dialog", "DIALOG_EVENT", "dialog_name", true,
                                                           true};

// Base of dialogs: logs "Dialog=>…" and reports "DIALOG_EVENT"; a hidden
// dialog is destroyed.
class BaseDialog : public Game::Screen::StackEntryBase {
public:
    BaseDialog(platform::Element& owner, EnumDialogs id)
        : StackEntryBase(owner, DIALOG_ENTRY), dialogId(id) {}

    const EnumDialogs dialogId;
};

}  // namespace Game::Dialog

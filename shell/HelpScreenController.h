#pragma once

#include "shell/ShownDialog.h"

namespace Game::Dialog {

// The rules in plain words; the content is the dialog's layout. The rules
// scroll: their content is made as tall as their text each time the dialog
// opens (the text's height depends on the fonts) and when the window changes
// shape under it (an upright window gives the rules another width), so the
// last line can be reached, and the scroll bar shows how much there is.
class HelpScreenController : public ShownDialog {
public:
    static constexpr float RULES_BOTTOM_MARGIN = 24.0f;

    HelpScreenController(platform::Element& owner, GameServices& services);

    void OnCloseButtonClicked();

    void FitRulesToTheirText();

protected:
    void SetButtonClickEvent() override;
};

}  // namespace Game::Dialog

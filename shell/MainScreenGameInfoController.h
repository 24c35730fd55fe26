#pragma once

#include <string>

#include "shell/ShownDialog.h"

namespace Game::Dialog {

// The version, the maker's address, and the two credits with their links.
class MainScreenGameInfoController : public ShownDialog {
public:
    MainScreenGameInfoController(platform::Element& owner, GameServices& services);

    static std::string DeveloperInfoText(const std::string& contactURL, const std::string& developerName);
    static std::string RulesDataText(const std::string& rulesURL, const std::string& providerName);

protected:
    void SetButtonClickEvent() override;
};

}  // namespace Game::Dialog

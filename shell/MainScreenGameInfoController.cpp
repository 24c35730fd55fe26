/*
 * Fills the game information dialog with the version, an address and two credits that carry link
 * markup. The constructor attaches a link handler to the two credit texts; SetButtonClickEvent
 * binds the close button and writes the texts from the shared application record, using the two
 * static builders for the credits.
 */
#include "shell/MainScreenGameInfoController.h"

#include "platform/Elements.h"
#include "presentation/GameServices.h"
#include "services/OpenHyperlinks.h"
#include "settings/AppDataManager.h"
#include "shell/ShellWidgets.h"

namespace Game::Dialog {

MainScreenGameInfoController::MainScreenGameInfoController(platform::Element& owner, GameServices& services)
    : ShownDialog(owner, EnumDialogs::GameInfoDialog, services) {
    // These are the two texts that receive link tags. The handler gets no address list here, since
    // the addresses stand in the tags themselves; TextCompanyURL is plain text and gets no
    // handler.
    for (const char* name : {"TextDeveloperInfo", "TextRulesData"}) {
        if (platform::Element* text = owner.FindDescendant(name)) {
            text->AddComponent<OpenHyperlinks>(services.App());
        }
    }
}

// Both values are inserted unescaped, so a double quote in the address would end the link's
// attribute early. Only the name is meant to be read; the address sits inside the tag.
std::string MainScreenGameInfoController::DeveloperInfoText(const std::string& contactURL,
                                                            const std::string& developerName) {
    return "Developed & Design By\n<b><u><link=\"" + contactURL + "\">" + developerName + "</link></u></b>";
}

std::string MainScreenGameInfoController::RulesDataText(const std::string& rulesURL,
                                                        const std::string& providerName) {
    return "Game Rules as per\n <color=\"blue\"><u><link=\"" + rulesURL + "\" >" + providerName +
           "</link></u></color>";
}

void MainScreenGameInfoController::SetButtonClickEvent() {
    ShellWidgets::BindClick(Owner(), "ButtonClose", [this] {
        PlayClick();
        CloseScreen();
    });
    const AppDataManager& record = AppDataManager::Instance();
    ShellWidgets::SetText(Owner(), "TextGameVersion", "v " + record.ApplicationVersion());
    ShellWidgets::SetText(Owner(), "TextCompanyURL", record.LorvaneWebsiteURL());
    ShellWidgets::SetText(Owner(), "TextDeveloperInfo",
                          DeveloperInfoText(record.DeveloperContactURL(), record.DeveloperName()));
    ShellWidgets::SetText(Owner(), "TextRulesData",
                          RulesDataText(record.RulesInfoURL(), record.RulesProviderName()));
}

}  // namespace Game::Dialog

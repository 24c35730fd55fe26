/*
 * Finds a named descendant and its button or text component and changes it; when either is
 * missing, nothing changes and the result is false.
 */
#include "shell/ShellWidgets.h"

#include "platform/Elements.h"
#include "platform/Widgets.h"

namespace Game::ShellWidgets {

bool BindClick(platform::Element& root, const char* name, std::function<void()> onClick) {
    platform::Element* element = root.FindDescendant(name);
    auto* button = element ? element->GetComponent<platform::Button>() : nullptr;
    if (button == nullptr) {
        return false;
    }
    // Dialogs bind again at each showing; without this clearing, one click would run the handler
    // once for each binding.
    button->RemoveAllListeners();
    button->AddListener(std::move(onClick));
    return true;
}

bool SetText(platform::Element& root, const char* name, const std::string& text) {
    platform::Element* element = root.FindDescendant(name);
    auto* label = element ? element->GetComponent<platform::Text>() : nullptr;
    if (label == nullptr) {
        return false;
    }
    label->SetText(text);
    return true;
}

}  // namespace Game::ShellWidgets

#pragma once

#include <functional>
#include <string>

namespace platform {
class Element;
}

namespace Game::ShellWidgets {

// The named descendant's button gets `onClick` as its only handler; false
// when there is no such button.
bool BindClick(platform::Element& root, const char* name, std::function<void()> onClick);
// Sets the named descendant's text; false when there is no such text.
bool SetText(platform::Element& root, const char* name, const std::string& text);

}  // namespace Game::ShellWidgets

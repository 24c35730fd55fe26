#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Game {

// What to make of a "%" that two hex digits do not follow.
enum class MalformedEscape { REFUSE, KEEP };

// Text as a form or a URL's query carries it: "+" is a space and "%XX" the
// byte of two hex digits. A malformed escape refuses the whole text (none),
// or with KEEP stands as it is written.
std::optional<std::string> FormUnescaped(std::string_view text, MalformedEscape malformed);

}  // namespace Game

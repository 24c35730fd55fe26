#pragma once

#include <string>
#include <typeinfo>

namespace Game {

// The simple name of a type: no namespace and no template arguments,
// e.g. "PlayingController" for Playing::PlayingController.
std::string SimpleTypeName(const std::type_info& type);

}  // namespace Game

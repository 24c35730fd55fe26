/*
 * Turns a runtime type name into a short readable one by demangling it, then cutting template
 * arguments and namespaces. A name that cannot be demangled goes through the same cuts as it
 * stands.
 */
#include "common/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Game {

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so it has to be released with free.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return (status == 0 && text) ? std::string(text.get()) : std::string(mangled);
}

}  // namespace

std::string SimpleTypeName(const std::type_info& type) {
    std::string name = Demangle(type.name());
    // Cut template arguments first, so namespaces inside them do not confuse the search.
    if (const auto angle = name.find('<'); angle != std::string::npos) {
        name.erase(angle);
    }
    if (const auto colon = name.rfind("::"); colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    return name;
}

}  // namespace Game

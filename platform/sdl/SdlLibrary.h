#pragma once

#include <memory>
#include <string>

namespace platform {

// SDL itself plus SDL2_ttf, started for as long as this object
// lives. Several may live at once (tests build many drivers); the last one to
// go shuts the libraries down.
class SdlLibrary {
public:
    // Starts events and timers, and video too when `video`. Null with `error`
    // filled when SDL refuses.
    static std::unique_ptr<SdlLibrary> Start(bool video, std::string& error);
    ~SdlLibrary();

private:
    // Only Start constructs one.
    struct Token {
        explicit Token() = default;
    };

public:
    SdlLibrary(Token, unsigned subsystems);

    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

private:
    unsigned mSubsystems;
};

}  // namespace platform

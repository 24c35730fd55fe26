#pragma once

#include <string>

namespace platform {

class Driver;

// The world outside the program: addresses opened with the system (browser,
// mail client, store) and text shared (on the desktop: put on the clipboard).
class Outside {
public:
    explicit Outside(Driver& driver) : mDriver(driver) {}

    bool OpenUrl(const std::string& url);
    bool ShareText(const std::string& text);

private:
    Driver& mDriver;
};

}  // namespace platform

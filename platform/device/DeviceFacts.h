#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/DriverTypes.h"
#include "platform/device/RandomIdHelper.h"

namespace platform {

class Driver;

// What the game may ask about itself and the device it runs on. Detect() fills
// every field from the system; tests change fields freely afterwards.
struct DeviceFacts {
    static constexpr const char* PRODUCT_NAME = "Pellmara";
    static constexpr const char* PACKAGE_ID = "com.lorvane.pellmara";
    static constexpr const char* DEVICE_ID_FILE = "device-id";
    // The id the game makes: this many lower-case hexadecimal digits.
    static constexpr std::size_t DEVICE_ID_LENGTH = RandomIdHelper::LENGTH;

    std::string version;  // the program's version, e.g. "0.1.0"
    std::string productName = PRODUCT_NAME;
    std::string packageId = PACKAGE_ID;
    std::string platformName;   // e.g. "Linux"
    bool development = false;   // the development host (--dev)
    std::string installerName;  // the installing store's package; empty on the desktop
    std::string installMode;    // "DeveloperBuild" with --dev, else "Unknown"
    std::string language;       // English name of the system language, e.g. "English"
    bool mobile = false;
    std::string deviceModel;
    std::string deviceName;
    std::string deviceType;      // "Desktop", "Handheld", "Console" or "Unknown"
    std::string uniqueDeviceId;  // made once, kept in the data folder
    std::string sessionId;       // made at each launch, of the same form
    PixelSize screenSize;        // pixels
    float screenDpi = 0.0f;
    bool webBuild = false;  // the game runs in a web browser (the driver says so)

    // Fills every field from the system, then lets the driver correct them
    // (Driver::DescribeDevice).
    static DeviceFacts Detect(Driver& driver, const std::string& dataFolder, bool development);

    // The language name for a locale text such as "de_DE.UTF-8" ("German");
    // "Unknown" for what it does not know.
    static std::string LanguageName(std::string_view locale);
    // The id stored in `dataFolder`, made (32 hex digits) and stored on first
    // use. It goes into every backend request, so a stored one that is not of
    // that form (whatever replaced or damaged the file) is replaced by a new
    // one, with a warning; the file is read only as far as an id can reach.
    static std::string LoadOrCreateDeviceId(const std::string& dataFolder);
    // Whether `id` is of the form the game makes.
    static bool IsDeviceId(std::string_view id);
};

}  // namespace platform

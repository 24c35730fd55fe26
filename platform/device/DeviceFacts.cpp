/*
 * Gathers facts about the program, the machine and the session into one record. Detect asks the
 * build, the environment, the system and the driver in turn, then lets the driver have the last
 * word. The helpers above it turn a missing answer into a plain value such as "Unknown" or an
 * empty text. The device id takes a longer path: it is read back from the data folder, checked
 * against the form RandomIdHelper makes and replaced when it does not pass, while the session id
 * is drawn anew by each Detect.
 */
#include "platform/device/DeviceFacts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <utility>

#include "common/core/MyLogger.h"
#include "platform/Driver.h"
#include "platform/device/UserNotice.h"
#include "platform/files/FileUtil.h"

#ifndef PELLMARA_VERSION
#define PELLMARA_VERSION "0.0.0"
#endif

namespace platform {

namespace {

// Codes may share a name, as nb, nn and no do. The 43 must match the number of entries: with more
// it does not compile, and with fewer an empty pair is left over, which an empty locale would
// match, giving an empty name instead of "Unknown". Chinese is absent because LanguageName settles
// it first.
constexpr std::array<std::pair<std::string_view, std::string_view>, 43> LANGUAGES{{
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
    {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},
    {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},
    {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},
    {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
    {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
}};

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// The order is the usual POSIX one: LC_ALL overrides LC_MESSAGES, which overrides LANG. A variable
// set to nothing counts as unset.
std::string SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

std::string DeviceModel() {
    if (auto product = FileUtil::Read("/sys/devices/virtual/dmi/id/product_name")) {
        std::string model = Trimmed(*product);
        if (!model.empty()) {
            return model;
        }
    }
    utsname names{};
    return ::uname(&names) == 0 ? std::string(names.machine) : std::string("Unknown");
}

std::string HostName() {
    std::array<char, 256> name{};
    // gethostname need not end a name it cuts short. Offering it 255 of the 256 zeroed bytes keeps
    // the last one zero, so the string has an end.
    if (::gethostname(name.data(), name.size() - 1) != 0) {
        return "Unknown";
    }
    return std::string(name.data());
}

}  // namespace

DeviceFacts DeviceFacts::Detect(Driver& driver, const std::string& dataFolder, bool development) {
    DeviceFacts facts;
    facts.version = PELLMARA_VERSION;
    facts.platformName = driver.PlatformName();
    facts.development = development;
    facts.installMode = development ? "DeveloperBuild" : "Unknown";
    facts.language = LanguageName(SystemLocale());
    facts.mobile = false;
    facts.deviceModel = DeviceModel();
    facts.deviceName = HostName();
    facts.deviceType = "Desktop";
    facts.uniqueDeviceId = LoadOrCreateDeviceId(dataFolder);
    facts.sessionId = RandomIdHelper().Next();
    facts.screenSize = driver.GetDisplaySize();
    facts.screenDpi = driver.GetDisplayDpi();
    // Comes last so that what the driver corrects is not overwritten by the values above.
    driver.DescribeDevice(facts);
    return facts;
}

std::string DeviceFacts::LanguageName(std::string_view locale) {
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    if (code == "zh") {
        // Chinese scripts: Taiwan, Hong Kong and Macau write the traditional one.
        const std::string_view region = locale.size() > 3 ? locale.substr(3, 2) : std::string_view();
        // zh_TW.UTF-8 gives the region TW, so traditional; zh_CN gives CN, so simplified; a bare
        // zh has no region and stays "Chinese". zh-Hant is caught by its script, since the two
        // letters cut from it are "Ha".
        if (locale.find("Hant") != std::string_view::npos || region == "TW" || region == "HK" ||
            region == "MO") {
            return "ChineseTraditional";
        }
        return region.empty() ? "Chinese" : "ChineseSimplified";
    }
    for (const auto& [iso, name] : LANGUAGES) {
        if (iso == code) {
            return std::string(name);
        }
    }
    return "Unknown";
}

bool DeviceFacts::IsDeviceId(std::string_view id) {
    return RandomIdHelper::IsId(id);
}

std::string DeviceFacts::LoadOrCreateDeviceId(const std::string& dataFolder) {
    if (dataFolder.empty()) {
        return {};
    }
    std::string path = dataFolder;
    if (path.back() != '/') {
        path += '/';
    }
    path += DEVICE_ID_FILE;
    // The id, its line break and some slack for stray spaces: anything longer is not ours.
    constexpr std::size_t MOST_BYTES = 2 * DEVICE_ID_LENGTH;
    const auto stored = FileUtil::ReadBounded(path, MOST_BYTES);
    std::string problem;
    switch (stored.status) {
        case FileUtil::ReadStatus::Missing:
            break;  // the first run
        case FileUtil::ReadStatus::Ok:
            // The file is written as the id and a line break, 33 bytes, while IsDeviceId wants
            // exactly 32, so the end is trimmed first.
            if (std::string id = Trimmed(stored.content); IsDeviceId(id)) {
                return id;
            }
            problem = "does not hold an id this game made";
            break;
        case FileUtil::ReadStatus::TooLarge:
            problem = "is too large for an id (" + stored.reason + ")";
            break;
        case FileUtil::ReadStatus::Unreadable:
            problem = "cannot be read (" + stored.reason + ")";
            break;
    }
    const std::string id = RandomIdHelper().Next();
    const bool kept = FileUtil::WriteAtomically(path, id + "\n");
    // An empty problem means there was no file yet; then a failed write gets just a line in the
    // log. The new id is returned whether or not it could be stored.
    if (!problem.empty()) {
        UserNotice::Warn(nullptr, "The device id " + path + " " + problem + ": " +
                                      (kept ? "replaced by a new one" : "a new one is used for this run"));
    } else if (!kept) {
        Game::MyLogger::LogError(nullptr, "The device id could not be stored; it will change next run");
    }
    return id;
}

}  // namespace platform

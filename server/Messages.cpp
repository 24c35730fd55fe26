/*
 * Checks the form fields of the game's messages and copies them into records. Every check answers
 * with a string: empty means good, anything else is the error text, which names the field at
 * fault. The readers are built from Field, which tests presence, length and emptiness, and Choice,
 * which adds a list of allowed values. Fields are copied as they pass, so a record may be partly
 * filled when an error comes back; use it only after an empty result.
 */
#include "server/Messages.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Server {

namespace {

// The limits count bytes, not characters: 64 bytes hold 64 ASCII letters but only 16 characters of
// four UTF-8 bytes each.
constexpr std::size_t ID_LIMIT = 128;
constexpr std::size_t TEXT_LIMIT = 256;
constexpr std::size_t NAME_LIMIT = 64;

// The count in each of these array types must match its list. Too small a count does not compile;
// too large a one leaves empty entries at the end, and OneOf would then accept empty text.
constexpr std::array<std::string_view, 3> PLACEMENTS = {"video", "scoreboardInterstitial", "defaultBanner"};
constexpr std::array<std::string_view, 6> INSTALL_MODES = {"Unknown", "Store",      "DeveloperBuild",
                                                           "Adhoc",   "Enterprise", "Editor"};
constexpr std::array<std::string_view, 4> DEVICE_TYPES = {"Unknown", "Handheld", "Console", "Desktop"};
constexpr std::array<std::string_view, 43> LANGUAGES = {"Afrikaans",
                                                        "Arabic",
                                                        "Basque",
                                                        "Belarusian",
                                                        "Bulgarian",
                                                        "Catalan",
                                                        "Chinese",
                                                        "Czech",
                                                        "Danish",
                                                        "Dutch",
                                                        "English",
                                                        "Estonian",
                                                        "Faroese",
                                                        "Finnish",
                                                        "French",
                                                        "German",
                                                        "Greek",
                                                        "Hebrew",
                                                        "Hungarian",
                                                        "Icelandic",
                                                        "Indonesian",
                                                        "Italian",
                                                        "Japanese",
                                                        "Korean",
                                                        "Latvian",
                                                        "Lithuanian",
                                                        "Norwegian",
                                                        "Polish",
                                                        "Portuguese",
                                                        "Romanian",
                                                        "Russian",
                                                        "SerboCroatian",
                                                        "Slovak",
                                                        "Slovenian",
                                                        "Spanish",
                                                        "Swedish",
                                                        "Thai",
                                                        "Turkish",
                                                        "Ukrainian",
                                                        "Vietnamese",
                                                        "ChineseSimplified",
                                                        "ChineseTraditional",
                                                        "Unknown"};
constexpr std::array<std::string_view, 2> BOOLEANS = {"True", "False"};
// ReadGame turns the accepted text into a number with std::stoi, so each entry here must stay a
// whole number that fits an int.
constexpr std::array<std::string_view, 4> LENGTHS = {"3", "4", "5", "-1"};

// Compares whole strings, case included, so "true" does not match "True".
template <std::size_t N>
bool OneOf(const std::string& value, const std::array<std::string_view, N>& allowed) {
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// Reads a required field of at most limit bytes; empty text is allowed only where said.
std::string Field(const Form& form, const char* name, std::size_t limit, std::string& out,
                  bool mayBeEmpty = false) {
    const auto found = form.find(name);
    if (found == form.end()) {
        return std::string("missing field \"") + name + "\"";
    }
    // The length is tested before the copy, so text over the limit is never copied and out keeps
    // its old value.
    if (found->second.size() > limit) {
        return std::string("field \"") + name + "\" is longer than " + std::to_string(limit) + " bytes";
    }
    if (!mayBeEmpty && found->second.empty()) {
        return std::string("field \"") + name + "\" is empty";
    }
    out = found->second;
    return {};
}

// Runs Field first, so a missing, empty or overlong value gets its own error text before the list
// is searched. When the value is not in the list, out already holds the refused text.
template <std::size_t N>
std::string Choice(const Form& form, const char* name, const std::array<std::string_view, N>& allowed,
                   std::string& out) {
    if (auto error = Field(form, name, TEXT_LIMIT, out); !error.empty()) {
        return error;
    }
    if (!OneOf(out, allowed)) {
        return std::string("field \"") + name + "\" has a value outside its allowed set";
    }
    return {};
}

// Reads the two fields that every message must carry. When both are faulty, the error names uid,
// because pkg is not looked at until uid has passed.
std::string Common(const Form& form, std::string& uid, std::string& pkg) {
    if (auto error = Field(form, "uid", ID_LIMIT, uid); !error.empty()) {
        return error;
    }
    return Field(form, "pkg", ID_LIMIT, pkg);
}

// Splits at the first capital X and wants one to six digits on each side. "1920X1080" gives "1920"
// and "1080" and passes; "1920x1080" has no capital X and fails; "1X2X3" fails because the second
// part is "2X3". Zero is accepted as a size.
bool IsDimensions(const std::string& text) {
    const auto x = text.find('X');
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.size() <= 6 &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The npos test must come first: without an X, x + 1 wraps round to 0 and both parts would be
    // the whole text, so "1920" would pass.
    return x != std::string::npos && digits(std::string_view(text).substr(0, x)) &&
           digits(std::string_view(text).substr(x + 1));
}

// A decimal number in the shortest general form the game writes: 420, 440.5.
bool IsDecimal(const std::string& text) {
    // Ruling out empty text here also keeps the call to back() at the end valid.
    if (text.empty() || text.size() > 16) {
        return false;
    }
    bool digit = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point && digit) {
            point = true;
        } else {
            return false;
        }
    }
    // Refuses a point with nothing after it, as in "440.".
    return text.back() != '.';
}

}  // namespace

bool IsPlacement(const std::string& name) {
    return OneOf(name, PLACEMENTS);
}

// These names must also stand in PLACEMENTS, since the message readers refuse any placement that
// is not listed there.
bool IsFullScreenPlacement(const std::string& name) {
    return name == "video" || name == "scoreboardInterstitial";
}

std::string ReadDeviceReport(const Form& form, DeviceRecord& out) {
    std::string error = Common(form, out.uid, out.pkg);
    // Keeps only the first error. The argument is evaluated before the call, so later fields are
    // still read and copied after a fault, but their errors are dropped; the order of the calls
    // below decides which fault is reported.
    const auto next = [&](std::string e) {
        if (error.empty()) {
            error = std::move(e);
        }
    };
    next(Field(form, "plateform", NAME_LIMIT, out.plateform));
    // The last argument lets the text be empty, but the field itself must still be present.
    next(Field(form, "install_source", TEXT_LIMIT, out.installSource, true));
    next(Choice(form, "install_mode", INSTALL_MODES, out.installMode));
    next(Field(form, "device_model", TEXT_LIMIT, out.deviceModel, true));
    next(Field(form, "device_name", TEXT_LIMIT, out.deviceName, true));
    next(Choice(form, "device_type", DEVICE_TYPES, out.deviceType));
    next(Choice(form, "language", LANGUAGES, out.language));
    next(Choice(form, "is_mobile", BOOLEANS, out.isMobile));
    next(Field(form, "screen_dimensions", NAME_LIMIT, out.screenDimensions));
    // The form is tested only while there is no error; otherwise a field that was never filled
    // would be judged, and its message would replace the first one.
    if (error.empty() && !IsDimensions(out.screenDimensions)) {
        error = "field \"screen_dimensions\" is not WIDTHXHEIGHT";
    }
    next(Field(form, "screen_dpi", NAME_LIMIT, out.screenDpi));
    if (error.empty() && !IsDecimal(out.screenDpi)) {
        error = "field \"screen_dpi\" is not a decimal number";
    }
    return error;
}

std::string ReadNameChange(const Form& form, NameRecord& out) {
    if (auto error = Common(form, out.uid, out.pkg); !error.empty()) {
        return error;
    }
    std::string key;
    if (auto error = Field(form, "key", NAME_LIMIT, key); !error.empty()) {
        return error;
    }
    // The name is the one setting this message can change, so another key is refused before value
    // is read.
    if (key != "name") {
        return "field \"key\" must be \"name\"";
    }
    return Field(form, "value", NAME_LIMIT, out.userName);
}

std::string ReadAdEvent(const Form& form, const std::string& kind, AdEventRecord& out) {
    // kind comes from the caller rather than the form. It is stored unchecked, and before the
    // checks, so it is set even when the message is refused.
    out.kind = kind;
    if (auto error = Common(form, out.uid, out.pkg); !error.empty()) {
        return error;
    }
    return Choice(form, "placement_name", PLACEMENTS, out.placement);
}

std::string ReadAdQuery(const Form& form, AdQueryRecord& out) {
    if (auto error = Common(form, out.uid, out.pkg); !error.empty()) {
        return error;
    }
    return Choice(form, "placement_name", PLACEMENTS, out.placement);
}

std::string ReadGame(const Form& form, GameRecord& out) {
    if (auto error = Common(form, out.uid, out.pkg); !error.empty()) {
        return error;
    }
    // won and round are read into local text first, so out.won and out.rounds change only once
    // both have passed.
    std::string won;
    std::string rounds;
    if (auto error = Choice(form, "won", BOOLEANS, won); !error.empty()) {
        return error;
    }
    if (auto error = Choice(form, "round", LENGTHS, rounds); !error.empty()) {
        return error;
    }
    out.won = won == "True";
    // std::stoi cannot throw here, because Choice let through only the entries of LENGTHS; "-1"
    // becomes the number -1.
    out.rounds = std::stoi(rounds);
    return {};
}

}  // namespace Server

/*
 * Reduces a crash text to a short key that stays the same when only numbers, ids or addresses
 * differ. CrashFingerprint takes the first line with content and walks it once, left to right,
 * building a second string: UUIDs and addresses become fixed marks, other words go through Masked,
 * and Limit cuts the result last.
 */
#include "server/CrashFingerprint.h"

namespace Server {

namespace {

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsWordChar(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsUuidAt(std::string_view line, std::size_t at) {
    // A word character right after the 36 makes them part of a longer word, not a UUID.
    if (at + 36 > line.size() || (at + 36 < line.size() && IsWordChar(line[at + 36]))) {
        return false;
    }
    for (std::size_t i = 0; i < 36; ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? line[at + i] != '-' : !IsHex(line[at + i])) {
            return false;
        }
    }
    return true;
}

std::string_view FirstLine(std::string_view text) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        if (!line.empty() || end == std::string_view::npos) {
            return line;
        }
        text.remove_prefix(end + 1);
    }
    return {};
}

// Expects a whole word. Eight or more hexadecimal characters count as an id only with a digit
// among them: "deadbeef" stays, "12345678" becomes the id mark, and "level12b7" becomes
// "level#b#".
void Masked(std::string_view word, std::string& out) {
    bool hex = word.size() >= 8;
    bool digit = false;
    for (char c : word) {
        hex = hex && IsHex(c);
        digit = digit || IsDigit(c);
    }
    if (hex && digit) {
        out += "<id>";
        return;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (IsDigit(word[i])) {
            out += '#';
            while (i + 1 < word.size() && IsDigit(word[i + 1])) {
                ++i;
            }
        } else {
            out += word[i];
        }
    }
}

// Cuts at the limit without splitting a UTF-8 sequence.
void Limit(std::string& text) {
    if (text.size() <= FINGERPRINT_LIMIT) {
        return;
    }
    std::size_t end = FINGERPRINT_LIMIT;
    // text[end] is the first byte cut off. If a three-byte character fills bytes 199 to 201, end
    // steps back from 200 to 199 and the whole character goes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
}

}  // namespace

std::string CrashFingerprint(std::string_view text) {
    const auto line = FirstLine(text);
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        const bool wordStart = i == 0 || !IsWordChar(line[i - 1]);
        // UUIDs and addresses must be tried before plain words, because Masked would see only the
        // first group of a UUID. "0xZZ" has no hexadecimal digit after the x, so it is masked as a
        // word, "#xZZ".
        if (wordStart && IsUuidAt(line, i)) {
            out += "<id>";
            i += 36;
        } else if (wordStart && line[i] == '0' && i + 2 < line.size() &&
                   (line[i + 1] == 'x' || line[i + 1] == 'X') && IsHex(line[i + 2])) {
            out += "<addr>";
            i += 2;
            while (i < line.size() && IsWordChar(line[i])) {
                ++i;
            }
        } else if (IsWordChar(line[i])) {
            std::size_t end = i;
            while (end < line.size() && IsWordChar(line[end])) {
                ++end;
            }
            Masked(line.substr(i, end - i), out);
            i = end;
        } else {
            // Bytes of non-ASCII letters are no word characters and are copied here unchanged.
            out += line[i++];
        }
    }
    Limit(out);
    return out.empty() ? std::string("(no text)") : out;
}

}  // namespace Server

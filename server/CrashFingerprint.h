#pragma once

#include <string>
#include <string_view>

namespace Server {

// What groups crash lines that are the same fault: their first line that is not
// blank, with what differs between occurrences masked: UUIDs and long hexadecimal
// ids as <id>, addresses (0x…) as <addr>, every other run of digits as #.
// "Error on CanShowAd" stays itself; "timeout after 1500 ms at 0x7ffd2a" becomes
// "timeout after # ms at <addr>". At most FINGERPRINT_LIMIT bytes.
std::string CrashFingerprint(std::string_view text);

constexpr std::size_t FINGERPRINT_LIMIT = 200;

}  // namespace Server

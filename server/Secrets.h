#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Server {

// The few cryptographic pieces the backend needs, from OpenSSL's libcrypto:
// nothing here is home-made.

// n bytes from the system's cryptographic random source; throws when it fails.
std::string RandomBytes(std::size_t n);
// The 32 bytes of SHA-256 and of HMAC-SHA-256.
std::string Sha256(std::string_view data);
std::string HmacSha256(std::string_view key, std::string_view data);
// Equal texts of equal length, in a time that does not depend on where they differ.
bool SameBytes(std::string_view a, std::string_view b);
// Lower-case hexadecimal.
std::string Hex(std::string_view bytes);

}  // namespace Server

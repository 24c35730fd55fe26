// Any bytes as preferences.json: reading never fails, and whatever was read
// can be saved and reads back to the very same values and kept entries.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/files/PreferenceFile.h"

namespace {

using platform::PreferenceFile;

bool SameBits(const PreferenceFile::Value& a, const PreferenceFile::Value& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* f = std::get_if<float>(&a)) {
        return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;  // -0 is not 0
    }
    return a == b;
}

bool SameValues(const PreferenceFile::Values& a, const PreferenceFile::Values& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || !SameBits(i->second, j->second)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PreferenceFile::Parsed parsed = PreferenceFile::Parse(text);
    if (!parsed.readable) {
        if (!parsed.values.empty() || !parsed.kept.empty() || parsed.reason.empty()) {
            std::abort();  // an unreadable file yields nothing, and says why
        }
        return 0;
    }
    const auto saved = PreferenceFile::Serialize(parsed.values, parsed.kept);
    if (!saved) {
        std::abort();  // a value was read that cannot be written
    }
    const PreferenceFile::Parsed reread = PreferenceFile::Parse(*saved);
    if (!reread.readable || reread.kept != parsed.kept || !SameValues(parsed.values, reread.values)) {
        std::abort();  // what was saved does not read back the same
    }
    return 0;
}

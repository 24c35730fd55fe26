#include "server/WebRootFiles.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "server/ContentCoding.h"
#include "server/WebFileKinds.h"

namespace Server {

namespace fs = std::filesystem;

namespace {

constexpr const char* PAGE = "index.html";
constexpr const char* FOR_GOOD = "public, max-age=31536000, immutable";
constexpr const char* ASK_FIRST = "no-cache";
constexpr std::array<ContentCoding, 2> COMPRESSED_CODINGS = {ContentCoding::Brotli, ContentCoding::Gzip};

// One form of a file as sent: its bytes, how they are coded, and its ETag.
struct Representation {
    std::string bytes;
    ContentCoding coding = ContentCoding::Identity;
    std::string etag;
};

// FNV-1a over the bytes, with their length: an ETag that differs whenever the
// bytes do, as a strong validator must, without a cryptographic hash.
std::string EntityTag(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    std::ostringstream out;
    out << '"' << std::hex << hash << '-' << bytes.size() << '"';
    return out.str();
}

std::shared_ptr<const Representation> Represented(std::string bytes, ContentCoding coding) {
    auto representation = std::make_shared<Representation>();
    representation->etag = EntityTag(bytes);
    representation->bytes = std::move(bytes);
    representation->coding = coding;
    return representation;
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    std::ifstream in(file, std::ios::binary);
    if (error || !in) {
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        return std::nullopt;
    }
    return bytes;
}

struct Stamp {
    std::uintmax_t size = 0;
    fs::file_time_type modified;
    bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> StampOf(const fs::path& file) {
    std::error_code error;
    Stamp stamp;
    stamp.size = fs::file_size(file, error);
    if (!error) {
        stamp.modified = fs::last_write_time(file, error);
    }
    return error ? std::nullopt : std::optional<Stamp>(stamp);
}

// A request path's parts may not be empty (no absolute or doubled paths), "."
// or "..", start with a dot (no hidden files), or hold a NUL or a backslash.
bool IsPlainRelative(const std::string& relative) {
    std::size_t start = 0;
    while (true) {
        const auto slash = relative.find('/', start);
        const auto part = std::string_view(relative).substr(start, slash - start);
        if (part.empty() || part.front() == '.' || part.find('\0') != std::string_view::npos ||
            part.find('\\') != std::string_view::npos) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
        start = slash + 1;
    }
}

std::string FileName(const std::string& relative) {
    const auto slash = relative.rfind('/');
    return slash == std::string::npos ? relative : relative.substr(slash + 1);
}

bool MatchesAny(const std::string& ifNoneMatch, const std::string& etag) {
    std::string_view rest = ifNoneMatch;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        auto tag = rest.substr(0, comma);
        while (!tag.empty() && tag.front() == ' ') {
            tag.remove_prefix(1);
        }
        while (!tag.empty() && tag.back() == ' ') {
            tag.remove_suffix(1);
        }
        if (tag.rfind("W/", 0) == 0) {
            tag.remove_prefix(2);  // If-None-Match compares weakly
        }
        if (tag == "*" || tag == etag) {
            return true;
        }
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return false;
}

const char* SuffixOf(ContentCoding coding) {
    return coding == ContentCoding::Brotli ? ".br" : ".gz";
}

}  // namespace

// A file as read, with the compressed forms made of it so far.
struct CachedWebFile {
    Stamp stamp;
    std::shared_ptr<const Representation> identity;
    std::array<fs::path, COMPRESSED_CODINGS.size()> beside;  // a precompressed file to use, or empty
    std::array<std::once_flag, COMPRESSED_CODINGS.size()> made;
    std::array<std::shared_ptr<const Representation>, COMPRESSED_CODINGS.size()> compressed;

    // The form in that coding, made on first demand; null when it would not be smaller.
    std::shared_ptr<const Representation> CompressedAs(std::size_t index) {
        std::call_once(made[index], [&] {
            const auto coding = COMPRESSED_CODINGS[index];
            auto bytes = beside[index].empty() ? std::nullopt : ReadWhole(beside[index]);
            if (!bytes) {
                bytes = Compressed(coding, identity->bytes);
            }
            if (!bytes->empty() && bytes->size() < identity->bytes.size()) {
                compressed[index] = Represented(std::move(*bytes), coding);
            }
        });
        return compressed[index];
    }

    // The smallest form the client accepts.
    std::shared_ptr<const Representation> For(const std::string& acceptEncoding, bool compressible) {
        for (std::size_t i = 0; compressible && i < COMPRESSED_CODINGS.size(); ++i) {
            if (Accepts(acceptEncoding, COMPRESSED_CODINGS[i])) {
                if (auto form = CompressedAs(i)) {
                    return form;
                }
            }
        }
        return identity;
    }
};

WebRootFiles::WebRootFiles(const std::string& folder) {
    std::error_code error;
    mRoot = fs::canonical(folder, error);
    if (error || !fs::is_directory(mRoot, error)) {
        throw std::runtime_error("the web root " + folder + " is not a folder");
    }
}

WebRootFiles::~WebRootFiles() = default;

bool WebRootFiles::Inside(const fs::path& real) const {
    const auto [rootPart, realPart] = std::mismatch(mRoot.begin(), mRoot.end(), real.begin(), real.end());
    if (rootPart != mRoot.end() || realPart == real.end()) {
        return false;
    }
    // A link inside the folder may still name a hidden file of it.
    return std::none_of(realPart, real.end(),
                        [](const fs::path& part) { return !part.empty() && part.native().front() == '.'; });
}

std::optional<fs::path> WebRootFiles::Resolved(const std::string& relative) const {
    if (!IsPlainRelative(relative)) {
        return std::nullopt;
    }
    std::error_code error;
    const auto real = fs::canonical(mRoot / relative, error);
    if (error || !Inside(real) || !fs::is_regular_file(real, error)) {
        return std::nullopt;
    }
    return real;
}

std::shared_ptr<CachedWebFile> WebRootFiles::Cached(const fs::path& file) {
    const auto before = StampOf(file);
    if (!before) {
        return nullptr;
    }
    {
        std::lock_guard lock(mMutex);
        const auto found = mFiles.find(file);
        if (found != mFiles.end() && found->second->stamp == *before) {
            return found->second;
        }
    }
    if (before->size > MAX_FILE_BYTES) {
        std::cerr << "pellmara-backend: " << file.string()
                  << " is not served: the web root keeps files of up to " << MAX_FILE_BYTES / (1024 * 1024)
                  << " MB in memory\n";
        return nullptr;
    }
    auto bytes = ReadWhole(file);
    if (!bytes) {
        std::cerr << "pellmara-backend: cannot read " << file.string() << "\n";
        return nullptr;
    }
    auto cached = std::make_shared<CachedWebFile>();
    cached->stamp = *before;
    cached->identity = Represented(std::move(*bytes), ContentCoding::Identity);
    for (std::size_t i = 0; i < COMPRESSED_CODINGS.size(); ++i) {
        cached->beside[i] = Precompressed(file, SuffixOf(COMPRESSED_CODINGS[i]), before->modified);
    }
    // A file rewritten while it was read is sent as read, and read again next time.
    if (StampOf(file) == before) {
        std::lock_guard lock(mMutex);
        mFiles[file] = cached;
    }
    return cached;
}

fs::path WebRootFiles::Precompressed(const fs::path& file, const char* suffix,
                                     fs::file_time_type notBefore) const {
    std::error_code error;
    const auto real = fs::canonical(fs::path(file.native() + suffix), error);
    if (error || !Inside(real) || !fs::is_regular_file(real, error)) {
        return {};
    }
    // One left from an earlier build would send the old file.
    const auto modified = fs::last_write_time(real, error);
    return !error && modified >= notBefore ? real : fs::path();
}

void WebRootFiles::Answer(const std::string& relative, const httplib::Request& request,
                          httplib::Response& response) {
    // httplib has read any Range header into the request already; these files
    // are always sent whole, which a server may do, so the ranges are dropped
    // (the request itself is not const, only the handlers' view of it).
    const_cast<httplib::Request&>(request).ranges.clear();

    const auto path = relative.empty() ? std::string(PAGE) : relative;
    const auto name = FileName(path);
    const auto kind = KindOfWebFile(name);
    const auto file = kind ? Resolved(path) : std::nullopt;
    const auto cached = file ? Cached(*file) : nullptr;
    if (!cached) {
        response.status = 404;
        return;
    }
    const auto form = cached->For(request.get_header_value("Accept-Encoding"), kind->compressible);
    response.set_header("Cache-Control", IsHashedName(name) ? FOR_GOOD : ASK_FIRST);
    response.set_header("ETag", form->etag);
    if (kind->compressible) {
        response.set_header("Vary", "Accept-Encoding");
    }
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Accept-Ranges", "none");
    if (MatchesAny(request.get_header_value("If-None-Match"), form->etag)) {
        response.status = 304;
        return;
    }
    response.status = 200;
    if (form->coding != ContentCoding::Identity) {
        response.set_header("Content-Encoding", CodingToken(form->coding));
    }
    if (form->bytes.empty()) {
        response.set_content("", kind->mediaType);
        return;
    }
    // Sent through a provider of known length: httplib compresses a body it is
    // given itself, and would compress what is compressed already.
    response.set_content_provider(form->bytes.size(), kind->mediaType,
                                  [form](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      return sink.write(form->bytes.data() + offset, length);
                                  });
}

}  // namespace Server

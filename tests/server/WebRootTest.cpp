// The web game's files at /play/ over real HTTP, from a scratch web root: their
// types, compressed forms, caching rules and revalidation, and the paths that
// must never reach a file (outside the folder, hidden, or not the game's).
#include <brotli/decode.h>
#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "server/BackendServer.h"
#include "server/ContentCoding.h"
#include "server/OpenStorage.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Runs a real BackendServer on a loopback port and checks its answers as a browser would get them.
// The fixture writes a fresh web folder with regular files, hidden files and links, then starts
// the server on its own thread, and stops it after the test. The client leaves bodies compressed
// and paths unencoded, so the tests see the exact bytes sent and choose the exact path asked for.
// Expected bodies are read from disk again at comparison time, after Decoded has undone the coding
// the answer names. This string fills the files that must not be served, so a leak shows up in a
// body.
const std::string SECRET = "the secret outside the web root";

// Text that compresses well, long enough that every compressed form is smaller.
std::string Repeated(const std::string& line, int times = 200) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        // The running number makes the lines differ: Repeated("a", 2) gives "a0\na1\n".
        out += line + std::to_string(i) + "\n";
    }
    return out;
}

// Inflates the whole input in one call into a 4 MiB buffer (1 << 22 bytes). Input that is damaged,
// cut short or larger than that once unpacked gives the marker text, which then fails the caller's
// comparison with a readable reason.
std::string Gunzipped(const std::string& data) {
    z_stream stream{};
    // 15 is the largest window; adding 16 tells zlib to accept the gzip wrapper alone, so a zlib
    // or raw deflate stream sent under the name gzip fails here.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) {
        return "(not gzip)";
    }
    std::string out(1 << 22, '\0');
    // next_in is a pointer to non-const unless zlib is configured otherwise; inflate just reads
    // through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // Z_FINISH asks for everything at once, so a result other than Z_STREAM_END means the stream
    // did not reach its end within the buffer.
    const bool ended = inflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return ended ? out : "(not gzip)";
}

std::string Unbrotlied(const std::string& data) {
    std::string out(1 << 22, '\0');
    // Goes in as the room available and comes back as the decoded length, which is why out is cut
    // to it afterwards.
    std::size_t size = out.size();
    if (BrotliDecoderDecompress(data.size(), reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                                reinterpret_cast<std::uint8_t*>(out.data())) !=
        BROTLI_DECODER_RESULT_SUCCESS) {
        return "(not brotli)";
    }
    out.resize(size);
    return out;
}

// Undoes the coding the answer itself declares; a body without one of these two codings is
// returned as it came. The result is dereferenced at once, so callers must first check that an
// answer arrived.
std::string Decoded(const httplib::Result& result) {
    const auto coding = result->get_header_value("Content-Encoding");
    return coding == "gzip" ? Gunzipped(result->body)
           : coding == "br" ? Unbrotlied(result->body)
                            : result->body;
}

class WebRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("index.html", "<!DOCTYPE html><title>Pellmara</title>\n" + Repeated("<p>the page "));
        Write("sw.js", Repeated("self.addEventListener('fetch', () => {}); // "));
        Write("manifest.webmanifest",
              "{\"name\": \"Pellmara\", \"icons\": [" + Repeated("{}, ", 50) + "{}]}");
        Write("pellmara.3f2a9c1e.js", Repeated("var Module = Module || {}; // "));
        // The length 8 is needed because the header starts with a zero byte: built from the
        // literal alone, the string would be empty. The literal is split before "code" since c is
        // a hex digit, and \x02c would be read as the single byte 0x2c.
        Write("pellmara.3f2a9c1e.wasm", std::string("\0asm\1\0\0\0", 8) + Repeated("\x01\x02"
                                                                                   "code",
                                                                                   400));
        // The same kind of file without a hash in its name, to show that the long caching follows
        // the name and not the type.
        Write("pellmara.wasm", std::string("\0asm\1\0\0\0", 8) + Repeated("unhashed"));
        Write("cards.0123456789abcdef.data", Repeated("packed layouts "));
        Write("style.css", Repeated("body { margin: 0 } /* "));
        // These 18 bytes are as many as gzip's own header and trailer take, so a gzip form cannot
        // be smaller.
        Write("version.json", "{\"version\": \"1.0\"}");
        Write("icon-192.png", "\x89PNG\r\n\x1a\n" + Repeated("png"));
        Write("assets/felt.webp", "RIFF....WEBPVP8L" + Repeated("webp"));
        Write("assets/card.png", "\x89PNG\r\n\x1a\n" + Repeated("card"));
        Write(".env", SECRET);
        Write(".git/config", SECRET);
        Write("build.ninja", SECRET);
        // A sibling of the web folder, so one step up from the root reaches it.
        fs::create_directories(mFolder / "outside");
        std::ofstream(mFolder / "outside/secret.js") << SECRET;
        // A relative link target is resolved from the link's own folder: web/leak.js leads to
        // web/../outside/secret.js.
        fs::create_symlink("../outside/secret.js", Web("leak.js"));
        fs::create_directory_symlink("../outside", Web("linked"));
        // The link has a harmless name and type, and its target stays inside the root, so the
        // hidden target is the one reason to refuse it.
        fs::create_symlink(".env", Web("hidden.js"));
        // The counterpart of the links above: its target is an ordinary file inside the root, and
        // it must be served.
        fs::create_symlink("sw.js", Web("alias.js"));
        Start();
    }
    void TearDown() override { Stop(); }

    // Brings the server up in the order it needs: storage, server, port, thread, client. It
    // returns once a request has been answered or the tries run out.
    void Start() {
        // The database lies beside the web folder, not in it.
        mStorage = Server::OpenStorage("sqlite:" + mFolder.File("backend.db"), 2);
        Server::BackendSettings settings;
        settings.threads = 8;
        settings.webRoot = Web("");
        mServer = std::make_unique<Server::BackendServer>(*mStorage, Server::AdminAccess("", true),
                                                          std::move(settings));
        // Port 0 lets the system choose a free port, so test runs side by side do not collide;
        // Bind returns the port chosen.
        mPort = mServer->Bind("127.0.0.1", 0);
        ASSERT_GT(mPort, 0);
        mThread = std::thread([this] { mServer->Run(); });
        mClient = std::make_unique<httplib::Client>("127.0.0.1", mPort);
        mClient->set_decompress(false);  // the bytes as sent
        mClient->set_url_encode(false);  // the paths as written here
        // Any answer ends the wait, a 404 included, because a Result is false just when no
        // response came. There are at most 100 pauses of 10 ms, about a second.
        for (int i = 0; i < 100 && !mClient->Get("/probe"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // The order matters: Stop lets Run return, join waits for that, and then the server the thread
    // was using may be destroyed. The reset also turns a second call into a no-op.
    void Stop() {
        if (mServer) {
            mServer->Stop();
            mThread.join();
            mServer.reset();
        }
    }

    std::string Web(const std::string& name) const { return mFolder.File("web/" + name); }
    // Reads the file at the time of the call, so after a rewrite it gives the new bytes. A missing
    // file gives an empty string.
    std::string Original(const std::string& name) const {
        std::ifstream in(Web(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& name, const std::string& bytes) const {
        fs::create_directories(fs::path(Web(name)).parent_path());
        // Binary mode keeps every byte as given, and the temporary stream closes at the end of the
        // statement, so the file is complete when Write returns.
        std::ofstream(Web(name), std::ios::binary) << bytes;
    }
    httplib::Result Get(const std::string& path, httplib::Headers headers = {}) {
        return mClient->Get(path.c_str(), headers);
    }

    // Declared first and so destroyed last, after the storage whose database file lies in it.
    TestSupport::TempFolder mFolder;
    std::unique_ptr<Server::Storage> mStorage;
    std::unique_ptr<Server::BackendServer> mServer;
    std::unique_ptr<httplib::Client> mClient;
    // Must be joined before the fixture is destroyed, since destroying a joinable std::thread ends
    // the program.
    std::thread mThread;
    int mPort = 0;
};

TEST_F(WebRootTest, EachFileHasItsTypeAndOnlyHashedNamesAreKeptForGood) {
    // 31536000 seconds are 365 days of 86400 seconds.
    const std::string forGood = "public, max-age=31536000, immutable";
    struct Case {
        std::string path;
        std::string file;
        std::string type;
        std::string cacheControl;
    };
    const std::vector<Case> cases = {
        {"/play/", "index.html", "text/html; charset=utf-8", "no-cache"},
        {"/play/index.html", "index.html", "text/html; charset=utf-8", "no-cache"},
        {"/play/sw.js", "sw.js", "text/javascript; charset=utf-8", "no-cache"},
        {"/play/manifest.webmanifest", "manifest.webmanifest", "application/manifest+json", "no-cache"},
        {"/play/pellmara.3f2a9c1e.js", "pellmara.3f2a9c1e.js", "text/javascript; charset=utf-8", forGood},
        {"/play/pellmara.3f2a9c1e.wasm", "pellmara.3f2a9c1e.wasm", "application/wasm", forGood},
        {"/play/pellmara.wasm", "pellmara.wasm", "application/wasm", "no-cache"},
        {"/play/cards.0123456789abcdef.data", "cards.0123456789abcdef.data", "application/octet-stream",
         forGood},
        {"/play/style.css", "style.css", "text/css; charset=utf-8", "no-cache"},
        {"/play/version.json", "version.json", "application/json", "no-cache"},
        {"/play/icon-192.png", "icon-192.png", "image/png", "no-cache"},
        {"/play/assets/felt.webp", "assets/felt.webp", "image/webp", "no-cache"},
        {"/play/alias.js", "sw.js", "text/javascript; charset=utf-8", "no-cache"},  // a link inside the root
    };
    for (const auto& c : cases) {
        const auto result = Get(c.path);
        ASSERT_TRUE(result) << c.path;
        EXPECT_EQ(result->status, 200) << c.path;
        EXPECT_EQ(result->get_header_value("Content-Type"), c.type) << c.path;
        EXPECT_EQ(result->get_header_value("Cache-Control"), c.cacheControl) << c.path;
        EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff") << c.path;
        EXPECT_FALSE(result->has_header("Content-Encoding")) << c.path;  // none asked for
        // The file is named apart from the path because they differ for "/play/" and for the link
        // alias.js.
        EXPECT_EQ(result->body, Original(c.file)) << c.path;
    }

    // The address without its slash leads to the page, keeping the game's options.
    for (const auto& [path, where] : std::vector<std::pair<std::string, std::string>>{
             {"/play", "/play/"}, {"/play?autoplay&games=3&seed=5", "/play/?autoplay&games=3&seed=5"}}) {
        // The client does not follow redirects by default, so the 301 itself is what gets checked.
        const auto result = Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 301) << path;
        EXPECT_EQ(result->get_header_value("Location"), where) << path;
    }
}

TEST_F(WebRootTest, FilesAreCompressedAsTheClientAccepts) {
    // An empty coding means the file must come uncompressed.
    struct Case {
        std::string path;
        std::string acceptEncoding;
        std::string coding;
    };
    // With br and gzip equally welcome, br wins. A quality of 0 refuses a coding, so "br;q=0,
    // gzip;q=0.8" gives gzip. The star covers codings not named, so "*;q=0, gzip" leaves gzip
    // alone. Names count whole and in any case: "GZIP" works, while "brotli" and "xgzip" match
    // nothing.
    const std::vector<Case> cases = {
        {"/play/pellmara.3f2a9c1e.wasm", "gzip, deflate, br", "br"},
        {"/play/pellmara.3f2a9c1e.wasm", "gzip", "gzip"},
        {"/play/pellmara.3f2a9c1e.wasm", "br;q=0, gzip;q=0.8", "gzip"},
        {"/play/pellmara.3f2a9c1e.wasm", "GZIP", "gzip"},
        {"/play/pellmara.3f2a9c1e.wasm", "gzip;q=0.000", ""},
        {"/play/pellmara.3f2a9c1e.wasm", "deflate", ""},
        {"/play/pellmara.3f2a9c1e.wasm", "identity", ""},
        {"/play/pellmara.3f2a9c1e.wasm", "*", "br"},
        {"/play/pellmara.3f2a9c1e.wasm", "*;q=0, gzip", "gzip"},
        {"/play/pellmara.3f2a9c1e.wasm", "brotli, xgzip", ""},
        {"/play/", "gzip", "gzip"},
        {"/play/sw.js", "br", "br"},
        {"/play/manifest.webmanifest", "gzip", "gzip"},
        {"/play/cards.0123456789abcdef.data", "gzip", "gzip"},
        {"/play/style.css", "gzip", "gzip"},
        {"/play/version.json", "gzip", ""},  // too short to gain from it
        {"/play/icon-192.png", "gzip, br", ""},
        {"/play/assets/felt.webp", "gzip, br", ""},
    };
    for (const auto& c : cases) {
        const auto what = c.path + " with " + c.acceptEncoding;
        const auto result = Get(c.path, {{"Accept-Encoding", c.acceptEncoding}});
        ASSERT_TRUE(result) << what;
        EXPECT_EQ(result->status, 200) << what;
        // An absent header reads as an empty string, so an empty expected coding also demands that
        // no Content-Encoding was sent.
        EXPECT_EQ(result->get_header_value("Content-Encoding"), c.coding) << what;
        // Vary depends on the kind of file, not on this answer: version.json carries it even
        // though it goes out plain, because a cache must know that the request header counts. The
        // images have one form and so no Vary.
        const bool compressible =
            c.path.find(".png") == std::string::npos && c.path.find(".webp") == std::string::npos;
        EXPECT_EQ(result->get_header_value("Vary"), compressible ? "Accept-Encoding" : "") << what;
        // "/play/" is six characters long, so "/play/style.css" becomes "style.css".
        const auto file = c.path == "/play/" ? std::string("index.html") : c.path.substr(6);
        EXPECT_EQ(Decoded(result), Original(file)) << what;
        if (!c.coding.empty()) {
            EXPECT_LT(result->body.size(), Original(file).size()) << what;
        }
    }
}

TEST_F(WebRootTest, ACompressedFileBesideIsSentUnlessItIsOlderThanTheOriginal) {
    const std::string wasm = "pellmara.3f2a9c1e.wasm";
    // Built at another strength than the server's own, so that its bytes tell it apart.
    std::string beside(BrotliEncoderMaxCompressedSize(Original(wasm).size()), '\0');
    std::size_t size = beside.size();
    // Quality 1 is the fast, weak setting. The size argument holds the buffer's room before the
    // call and the compressed length after it.
    ASSERT_TRUE(BrotliEncoderCompress(1, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, Original(wasm).size(),
                                      reinterpret_cast<const std::uint8_t*>(Original(wasm).data()), &size,
                                      reinterpret_cast<std::uint8_t*>(beside.data())));
    beside.resize(size);
    // If both encoders gave the same bytes, the body comparison below could not tell the stored
    // file from one the server compressed itself.
    ASSERT_NE(beside, Server::Compressed(Server::ContentCoding::Brotli, Original(wasm)));
    Write(wasm + ".br", beside);
    // A gzip file of an earlier build, left older than the file beside it.
    Write(wasm + ".gz", Server::Compressed(Server::ContentCoding::Gzip, "an older build"));
    // A full hour leaves no doubt about the order, however coarse the file system's times are.
    fs::last_write_time(Web(wasm + ".gz"), fs::last_write_time(Web(wasm)) - std::chrono::hours(1));

    const auto brotli = Get("/play/" + wasm, {{"Accept-Encoding", "br"}});
    ASSERT_TRUE(brotli);
    EXPECT_EQ(brotli->get_header_value("Content-Encoding"), "br");
    EXPECT_EQ(brotli->body, beside);
    const auto gzip = Get("/play/" + wasm, {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(gzip);
    EXPECT_EQ(gzip->get_header_value("Content-Encoding"), "gzip");
    // Had the stale file been sent, this would unpack to "an older build".
    EXPECT_EQ(Gunzipped(gzip->body), Original(wasm));
}

TEST_F(WebRootTest, ACurrentETagIsAnswered304AndAChangedFileIsSentAgain) {
    const auto first = Get("/play/", {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(first);
    const auto etag = first->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    // A leading quote means a strong tag; a weak one would start with W/.
    EXPECT_EQ(etag.front(), '"');
    const auto plain = Get("/play/");
    ASSERT_TRUE(plain);
    EXPECT_NE(plain->get_header_value("ETag"), etag);  // each coding's bytes have their own tag

    // The same tag as clients and proxies may send it back: alone, marked weak, within a list, and
    // the star that matches any current version.
    for (const auto& ifNoneMatch : {etag, "W/" + etag, "\"other\", " + etag, std::string("*")}) {
        const auto again = Get("/play/", {{"Accept-Encoding", "gzip"}, {"If-None-Match", ifNoneMatch}});
        ASSERT_TRUE(again) << ifNoneMatch;
        EXPECT_EQ(again->status, 304) << ifNoneMatch;
        EXPECT_TRUE(again->body.empty()) << ifNoneMatch;
        EXPECT_EQ(again->get_header_value("ETag"), etag) << ifNoneMatch;
        EXPECT_EQ(again->get_header_value("Cache-Control"), "no-cache") << ifNoneMatch;
        EXPECT_EQ(again->get_header_value("Vary"), "Accept-Encoding") << ifNoneMatch;
    }
    const auto otherCoding = Get("/play/", {{"If-None-Match", etag}});
    ASSERT_TRUE(otherCoding);
    EXPECT_EQ(otherCoding->status, 200);  // the plain page is another representation
    EXPECT_EQ(otherCoding->body, Original("index.html"));

    // Done while the server runs, so a restart is not needed for the change to count. The new page
    // is 991 bytes shorter (200 lines lose 5 each, the title gains 9), so its size differs even if
    // both writes get the same file time.
    Write("index.html", "<!DOCTYPE html><title>Pellmara, rebuilt</title>\n" + Repeated("<p>new "));
    const auto rebuilt = Get("/play/", {{"Accept-Encoding", "gzip"}, {"If-None-Match", etag}});
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->status, 200);
    EXPECT_NE(rebuilt->get_header_value("ETag"), etag);
    EXPECT_EQ(Gunzipped(rebuilt->body), Original("index.html"));
}

TEST_F(WebRootTest, HeadSendsTheHeadersOfGetAndRangesAreIgnored) {
    // The empty value asks for no coding, so both the plain and the gzip form are compared.
    for (const char* accept : {"", "gzip"}) {
        const auto get = Get("/play/pellmara.3f2a9c1e.wasm", {{"Accept-Encoding", accept}});
        const auto head = mClient->Head("/play/pellmara.3f2a9c1e.wasm", {{"Accept-Encoding", accept}});
        ASSERT_TRUE(get && head) << accept;
        EXPECT_EQ(head->status, 200) << accept;
        EXPECT_TRUE(head->body.empty()) << accept;
        for (const char* header :
             {"Content-Type", "Content-Length", "Content-Encoding", "ETag", "Cache-Control"}) {
            EXPECT_EQ(head->get_header_value(header), get->get_header_value(header))
                << accept << " " << header;
        }
        // GET's body is still compressed here, so this is the length of the bytes sent and not of
        // the file on disk.
        EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(get->body.size())) << accept;
    }
    // A whole file rather than a slice of it labelled as the whole.
    for (const char* range : {"bytes=0-9", "bytes=-5", "bytes=0-1,4-5", "bytes=100000000-"}) {
        // A server that honoured ranges would answer 206 to the first and 416 to the last, which
        // starts far past the end of the file.
        const auto result = Get("/play/sw.js", {{"Range", range}});
        ASSERT_TRUE(result) << range;
        EXPECT_EQ(result->status, 200) << range;
        EXPECT_EQ(result->body, Original("sw.js")) << range;
        EXPECT_EQ(result->get_header_value("Accept-Ranges"), "none") << range;
    }
}

TEST_F(WebRootTest, NoPathReachesAFileOutsideHiddenOrNotTheGames) {
    // The paths cover dot segments plain, encoded once and encoded twice, backslashes, absolute
    // paths, zero bytes that would cut a C string short ("index.html%00.png" to "index.html"),
    // links, hidden names, folders and unserved types. "/play/assets/./card.png" is refused
    // although it names a served file, and "/playground" merely begins like "/play".
    const std::vector<std::string> hostile = {
        "/play/../outside/secret.js",
        "/play/%2e%2e/outside/secret.js",
        "/play/%2E%2E%2Foutside%2Fsecret.js",
        "/play/..%2foutside%2fsecret.js",
        "/play/assets/../../outside/secret.js",
        "/play/%252e%252e/outside/secret.js",
        "/play/..\\outside\\secret.js",
        "/play/..%5coutside%5csecret.js",
        "/play//etc/passwd",
        "/play/%2fetc%2fpasswd",
        "/play/" + Web("index.html"),
        "/play/index.html%00.png",
        "/play/sw.js%00",
        "/play/leak.js",
        "/play/linked/secret.js",
        "/play/.env",
        "/play/%2eenv",
        "/play/.git/config",
        "/play/hidden.js",
        "/play/assets/./card.png",
        "/play/assets",
        "/play/assets/",
        "/play/linked",
        "/play/build.ninja",
        "/play/pellmara.3f2a9c1e.wasm.br",
        "/play/nothing-here.js",
        "/playground/index.html",
    };
    for (const auto& path : hostile) {
        const auto result = Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
        EXPECT_EQ(result->body.find(SECRET), std::string::npos) << path;
        // This text comes from index.html, so falling back to the game's page for an unknown path
        // would fail too.
        EXPECT_EQ(result->body.find("<p>the page"), std::string::npos) << path;
    }
    const auto card = Get("/play/assets/card.png");  // while the files themselves are there
    ASSERT_TRUE(card);
    EXPECT_EQ(card->status, 200);
}

TEST_F(WebRootTest, ClientsAtOnceGetTheSameCompressedBytes) {
    // Sized before the threads start and not resized after, so each thread can write its own slot
    // without a lock.
    std::vector<std::string> bodies(8);
    std::vector<std::thread> clients;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        clients.emplace_back([&, i] {
            // One client per thread gives each its own connection, so the requests can overlap.
            httplib::Client client("127.0.0.1", mPort);
            client.set_decompress(false);
            // Odd clients ask for gzip and even ones for br, four of each, so both forms are
            // requested at the same time.
            const auto result =
                client.Get("/play/cards.0123456789abcdef.data", {{"Accept-Encoding", i % 2 ? "gzip" : "br"}});
            // A missing answer becomes text that fails the comparison on the main thread.
            bodies[i] = result ? Decoded(result) : "(no answer)";
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    for (const auto& body : bodies) {
        EXPECT_EQ(body, Original("cards.0123456789abcdef.data"));
    }
}

TEST_F(WebRootTest, TheDashboardLinksToTheWebGame) {
    const auto page = Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // The whole element is matched, so a change to its attributes, their order or its text fails
    // here. The address ends in a slash, which spares the player the 301 that "/play" gives.
    EXPECT_NE(page->body.find("<a id=\"play\" href=\"/play/\">Play in the browser</a>"), std::string::npos);
}

}  // namespace

// The web game's files as the backend serves them at /play/. For every file
// under DIR that it would send: its size, then its gzip and brotli sizes and
// times at the strengths the backend uses (gzip 6, brotli 5) and at the ones
// worth comparing; then, through a real server, the first request of each
// coding (which makes the compressed form) beside the next (from memory), and
// what a first load of every file costs in bytes.
//   web_files_bench DIR
#include <brotli/encode.h>
#include <httplib.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/BackendServer.h"
#include "server/OpenStorage.h"
#include "server/WebFileKinds.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Fractional milliseconds, from a steady clock that does not jump when the system time is set.
double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
// own. The output is sized by deflateBound, so one deflate call with Z_FINISH can take the whole
// input, and total_out is then the full gzip size.
std::size_t GzipSize(const std::string& data, int level) {
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    const auto size = stream.total_out;
    deflateEnd(&stream);
    return size;
}

// `size` works both ways: it goes in as the room in `out` and comes back as the number of bytes
// written.
std::size_t BrotliSize(const std::string& data, int quality) {
    std::size_t size = BrotliEncoderMaxCompressedSize(data.size());
    std::string out(size, '\0');
    BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, data.size(),
                          reinterpret_cast<const std::uint8_t*>(data.data()), &size,
                          reinterpret_cast<std::uint8_t*>(out.data()));
    return size;
}

// One pair of columns in a file's row. The time covers the whole call, including the codec's setup
// and its output buffer, but not reading the file. The widths match the header that main prints.
template <typename Compress>
void Column(const std::string& data, Compress compress) {
    const auto start = Clock::now();
    const auto size = compress(data);
    std::printf("  %9zu %7.1f", size, MsSince(start));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !fs::is_directory(argv[1])) {
        std::fprintf(stderr, "usage: web_files_bench DIR (a web build, for example build/web)\n");
        return 2;
    }
    // A canonical root gives every path below the same base to be made relative to.
    const fs::path root = fs::canonical(argv[1]);
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto relative = fs::relative(entry.path(), root).string();
        // Hidden files are left out at any depth: the first character catches ".x" and the search
        // for "/." catches "a/.x". Symbolic links are resolved by fs::relative, so a link leading
        // out of DIR becomes "../..." and drops out too.
        if (entry.is_regular_file() && relative.front() != '.' &&
            Server::KindOfWebFile(entry.path().filename()) && relative.find("/.") == std::string::npos) {
            files.push_back(relative);
        }
    }

    std::printf("%-40s %9s  %9s %7s  %9s %7s  %9s %7s  %9s %7s  %9s %7s\n", "file", "bytes", "gzip-6", "ms",
                "gzip-9", "ms", "br-5", "ms", "br-9", "ms", "br-11", "ms");
    for (const auto& file : files) {
        const auto data = ReadWhole(root / file);
        std::printf("%-40s %9zu", file.c_str(), data.size());
        Column(data, [](const std::string& d) { return GzipSize(d, 6); });
        Column(data, [](const std::string& d) { return GzipSize(d, 9); });
        Column(data, [](const std::string& d) { return BrotliSize(d, 5); });
        Column(data, [](const std::string& d) { return BrotliSize(d, 9); });
        Column(data, [](const std::string& d) { return BrotliSize(d, 11); });
        std::printf("\n");
    }

    // The process id keeps runs at the same time out of each other's database.
    const fs::path scratch = fs::temp_directory_path() / ("web-files-bench-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    int status = 0;
    {
        // The storage and the server live in this inner block so that both are gone before the
        // scratch folder holding the database is removed.
        auto storage = Server::OpenStorage("sqlite:" + (scratch / "backend.db").string(), 2);
        Server::BackendSettings settings;
        settings.threads = 4;
        settings.webRoot = root.string();
        Server::BackendServer server(*storage, Server::AdminAccess("", false), settings);
        const int port = server.Bind("127.0.0.1", 0);
        // The server runs on its own thread because this one plays the client.
        std::thread serving([&] { server.Run(); });
        httplib::Client client("127.0.0.1", port);
        // Bodies stay as they were sent, so their size below is the compressed one.
        client.set_decompress(false);
        // Any answer ends the wait, even an error status; only a failed connection or exchange is
        // tried again, every 5 ms.
        while (!client.Get("/probe")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::printf("\n%-40s %12s %9s %9s %12s %9s %9s\n", "through /play/", "br bytes", "first ms",
                    "next ms", "gzip bytes", "first ms", "next ms");
        std::size_t brTotal = 0, gzipTotal = 0;
        for (const auto& file : files) {
            std::printf("%-40s", file.c_str());
            for (const char* coding : {"br", "gzip"}) {
                double times[2] = {0, 0};
                std::size_t bytes = 0;
                // The same request twice: times[0] is the first one, times[1] the repeat. `bytes`
                // keeps the size from the second, so a file adds to its coding's total once.
                for (double& time : times) {
                    const auto start = Clock::now();
                    const auto result = client.Get(("/play/" + file).c_str(), {{"Accept-Encoding", coding}});
                    time = MsSince(start);
                    // A failed request does not stop the table; it only turns the exit code to 1,
                    // apart from the 2 for wrong usage. No answer at all counts as 0 bytes.
                    if (!result || result->status != 200) {
                        status = 1;
                    }
                    bytes = result ? result->body.size() : 0;
                }
                (std::string(coding) == "br" ? brTotal : gzipTotal) += bytes;
                std::printf(" %12zu %9.1f %9.2f", bytes, times[0], times[1]);
            }
            std::printf("\n");
        }
        std::printf("%-40s %12zu %19s %12zu\n", "every file once", brTotal, "", gzipTotal);
        // Stop comes before join, which waits for Run to return; the thread must be joined before
        // its object goes out of scope.
        server.Stop();
        serving.join();
    }
    fs::remove_all(scratch);
    return status;
}

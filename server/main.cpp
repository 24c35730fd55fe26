// pellmara-backend: the makers' side of the game's reports, its advertisement
// permission, its remote configuration, its probe and its analytics upload.
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/BackendOptions.h"
#include "server/BackendServer.h"
#include "server/ChartLibrary.h"
#include "server/HttpFront.h"
#include "server/OpenStorage.h"
#include "server/RawLinePruner.h"
#include "server/RollupFolder.h"

namespace {

// Written by the signal handler and polled by the watcher thread in main; volatile sig_atomic_t is
// the type the language lets a handler write to.
volatile std::sig_atomic_t gStopRequested = 0;

// Sets a flag and no more: stopping the server from here could take locks or allocate memory,
// which a handler interrupting arbitrary code must not do.
extern "C" void RequestStop(int) {
    gStopRequested = 1;
}

}  // namespace

// Exit codes: 2 for a command line that does not parse, 1 when starting or running fails, 0 after
// help, version or a requested stop. The order of the locals in the try block matters, because
// they are destroyed in reverse.
int main(int argc, char** argv) {
    Server::BackendOptions options;
    const auto error = Server::ParseBackendOptions(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!error.empty()) {
        std::cerr << "pellmara-backend: " << error << "\n" << Server::BACKEND_USAGE;
        return 2;
    }
    if (options.help) {
        std::cout << Server::BACKEND_USAGE;
        return 0;
    }
    if (options.version) {
        std::cout << "pellmara-backend " << Server::BACKEND_VERSION << "\n";
        return 0;
    }
    try {
        const auto token = Server::LoadAdminToken(options.adminTokenFile);
        if (!options.webRoot.empty()) {
            if (!std::filesystem::is_directory(options.webRoot)) {
                std::cerr << "pellmara-backend: the web root " << options.webRoot << " is not a folder\n";
                return 1;
            }
            // Worth a warning but no refusal: WebRootFiles looks the page up on every request, so
            // a build put there later is served without a restart.
            if (!std::filesystem::is_regular_file(std::filesystem::path(options.webRoot) / "index.html")) {
                std::cerr << "pellmara-backend: " << options.webRoot
                          << " has no index.html: /play/ answers 404 until the web game is built there\n";
            }
        }
        // Declared before the server, the folder and the pruner, which are all given *storage, so
        // that it is destroyed after them.
        auto storage = Server::OpenStorage(options.database, options.databaseConnections);
        Server::RaiseOpenFileLimit();  // thousands of clients may be connected at once
        Server::BackendSettings settings;
        settings.threads = options.threads;
        settings.connectionsPerAddress = options.connectionsPerAddress;
        settings.trustedProxies = options.trustedProxies;
        settings.accessLog = options.accessLog;
        settings.publicUrl = options.publicUrl;
        settings.webRoot = options.webRoot;
        settings.corsOrigins = options.corsOrigins;
        Server::BackendServer server(*storage, Server::AdminAccess(token, options.publicDashboard), settings);
        Server::RollupFolder folder(*storage);
        // The pruner gets its clock as a function returning wall-clock milliseconds, the unit
        // PruneRawLines takes for beforeMs.
        Server::RawLinePruner pruner(*storage, options.keepEventsDays, [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        });
        // Binding comes before any address is printed, so the line on standard output names a port
        // that is already taken for this server. The returned port is the one printed; a negative
        // one means failure.
        const int port = server.Bind(options.host, options.port);
        const auto host =
            options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
        if (port < 0) {
            std::cerr << "pellmara-backend: cannot listen on " << host << ":" << options.port << ": "
                      << server.BindError() << "\n";
            return 1;
        }
        // While serving, this is the one line main writes to standard output; notices go to
        // standard error, so a script can read the address alone. std::endl flushes it before Run
        // blocks, even into a pipe.
        std::cout << "http://" << host << ":" << port << std::endl;
        if (!options.webRoot.empty()) {
            std::cerr << "pellmara-backend: the web game from " << options.webRoot << " is at /play/\n";
        }
        if (!std::filesystem::is_regular_file(Server::ChartLibrary::DEBIAN_FILE)) {
            std::cerr << "pellmara-backend: no " << Server::ChartLibrary::DEBIAN_FILE
                      << " (Debian's libjs-chart.js): the dashboard shows its figures without charts\n";
        }
        if (token.empty()) {
            std::cerr << "pellmara-backend: no admin token (--admin-token-file or PELLMARA_ADMIN_TOKEN): "
                      << (options.publicDashboard ? "the dashboard is read-only"
                                                  : "the dashboard and /api/stats are closed")
                      << "\n";
        }

        // The handlers only note the signal; this watcher stops the server, which
        // finishes the requests in flight, and the storage then commits what waits.
        std::signal(SIGTERM, RequestStop);
        std::signal(SIGINT, RequestStop);
        // Lets the watcher end when Run returns without a signal; otherwise the join below would
        // wait for one.
        std::atomic<bool> served{false};
        // Polls because the handler cannot wake a thread through a condition variable. A signal is
        // noticed within about 50 ms, and Stop then makes Run return on the main thread.
        std::thread watcher([&] {
            while (gStopRequested == 0 && !served) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            server.Stop();
        });
        server.Run();
        // Has to be set before the join, or a watcher that saw no signal would loop on.
        served = true;
        watcher.join();
        std::cerr << "pellmara-backend: stopped\n";
    } catch (const std::exception& e) {
        // Exceptions from opening the storage or building the server end here as one line and exit
        // code 1; the objects built so far are destroyed by then.
        std::cerr << "pellmara-backend: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

#pragma once

#include <string>
#include <vector>

namespace Server {

struct BackendOptions {
    std::string host = "127.0.0.1";
    int port = 8650;
    std::string database = "sqlite:pellmara-backend.db";
    std::string adminTokenFile;
    bool publicDashboard = false;
    std::string publicUrl;
    std::size_t threads = 64;
    std::string webRoot;                   // the web build to serve at /play/
    std::vector<std::string> corsOrigins;  // other sites' pages that may call the game's routes
    // PostgreSQL connections per process: several processes share one server's limit.
    std::size_t databaseConnections = 16;
    int keepEventsDays = 90;                  // raw collector lines; 0 keeps them all
    std::size_t connectionsPerAddress = 64;   // 0: no cap
    std::vector<std::string> trustedProxies;  // reverse proxies in front of us, by address
    bool accessLog = true;
    bool help = false;
    bool version = false;
};

// Reads the command line (without the program name). Returns the error text,
// or empty text.
std::string ParseBackendOptions(const std::vector<std::string>& arguments, BackendOptions& out);

// The text of --help, and the version --version prints.
extern const char* const BACKEND_USAGE;
extern const char* const BACKEND_VERSION;

}  // namespace Server

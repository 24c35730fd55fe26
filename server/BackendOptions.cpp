/*
 * Turns the command line into a BackendOptions and holds the help text that describes it.
 * ParseBackendOptions walks the arguments once, from left to right, and the first one it cannot
 * accept ends the walk with an error text; empty text means success. It only fills in fields:
 * acting on help, version or any other option is left to the caller. A new option has to be added
 * both to the usage text and to the parser's branches.
 */
#include "server/BackendOptions.h"

#include <arpa/inet.h>

#include <algorithm>

#include "server/CrossOrigin.h"

namespace Server {

const char* const BACKEND_VERSION = PELLMARA_VERSION;

// The defaults and limits quoted here are plain text: the parser does not read them and sets no
// defaults, so fields not given keep what the caller passed in.
const char* const BACKEND_USAGE =
    "usage: pellmara-backend [--listen HOST:PORT] [--database sqlite:FILE | --database postgresql://...]\n"
    "                        [--admin-token-file FILE] [--public-dashboard] [--public-url URL]\n"
    "                        [--threads N] [--database-connections N] [--connections-per-address N]\n"
    "                        [--trusted-proxy ADDRESS]... [--web-root DIR] [--cors-origin ORIGIN]...\n"
    "                        [--keep-events-days N] [--no-access-log] [--version] [--help]\n"
    "  --listen HOST:PORT     where to listen (default 127.0.0.1:8650; port 0 picks a free one;\n"
    "                         [::]:PORT or 0.0.0.0:PORT for every address)\n"
    "  --database URL         sqlite:FILE (default sqlite:pellmara-backend.db) or postgresql://...\n"
    "                         (any number of instances may share one PostgreSQL database)\n"
    "  --admin-token-file F   the admin token for the dashboard and /metrics (else PELLMARA_ADMIN_TOKEN);\n"
    "                         the file must be its owner's alone (chmod 600)\n"
    "  --public-dashboard     show the figures without the token (editing still needs it)\n"
    "  --public-url URL       the address devices use, for the remote document (default: the address\n"
    "                         listened on); https makes the sign-in cookie https-only\n"
    "  --threads N            request threads (default 64)\n"
    "  --database-connections N\n"
    "                         PostgreSQL connections of this instance (default 16)\n"
    "  --connections-per-address N\n"
    "                         open connections one client address may hold (default 64; 0: no cap)\n"
    "  --trusted-proxy ADDRESS\n"
    "                         a reverse proxy in front of the backend (for example 127.0.0.1): its\n"
    "                         connections have no cap, and its X-Forwarded-For and X-Forwarded-Proto\n"
    "                         are believed; repeatable\n"
    "  --web-root DIR         serve the web game built in DIR at /play/ (for example build/web)\n"
    "  --cors-origin ORIGIN   a site whose pages may call the game's routes (/config.json, /probe,\n"
    "                         /collect, the messages under /api/), for a web game hosted there, for\n"
    "                         example https://games.example.com; repeatable, none by default\n"
    "  --keep-events-days N   keep the raw collector lines N days (default 90; 0 keeps them all); the\n"
    "                         figures and crash samples are kept whatever N is\n"
    "  --no-access-log        write no line per request to standard error\n"
    "  --version              show the version and exit\n"
    "  --help                 show this text and exit\n";

namespace {

// Five digits give at most 99999, so the std::stoi calls that follow cannot overflow. Signs,
// spaces and empty text are refused; leading zeros pass, so "00080" reads as 80.
bool Digits(const std::string& text) {
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsAddress(const std::string& text) {
    // Sixteen bytes hold an IPv6 address, the larger of the two kinds; the parsed bytes are
    // dropped, since only the verdict counts. Host names fail, as inet_pton looks nothing up.
    unsigned char bytes[16];
    return inet_pton(AF_INET, text.c_str(), bytes) == 1 || inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

// http:// or https://, a host, and nothing a URL would not hold.
bool IsBaseUrl(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos ||
        (url.substr(0, scheme) != "http" && url.substr(0, scheme) != "https")) {
        return false;
    }
    const auto host = url.substr(scheme + 3, url.find('/', scheme + 3) - scheme - 3);
    return !host.empty() && std::all_of(url.begin(), url.end(), [](char c) {
        return c > ' ' && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\';
    });
}

}  // namespace

// Writes into out as it goes, so after an error the options before the bad one are already set. A
// repeated option overwrites its earlier value, except --cors-origin and --trusted-proxy, which
// add to their lists.
std::string ParseBackendOptions(const std::vector<std::string>& arguments, BackendOptions& out) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // This reference stays on the option's own name even after value() has moved i on, which
        // the comparisons and error texts below rely on.
        const auto& name = arguments[i];
        // Steps i onto the value, so the loop does not read it as an option next. It takes
        // whatever follows: "--web-root --version" makes "--version" the directory. At the end of
        // the list it gives null and leaves i alone.
        const auto value = [&]() -> const std::string* {
            return i + 1 < arguments.size() ? &arguments[++i] : nullptr;
        };
        if (name == "--help" || name == "-h") {
            out.help = true;
        } else if (name == "--version") {
            out.version = true;
        } else if (name == "--public-dashboard") {
            out.publicDashboard = true;
        } else if (name == "--no-access-log") {
            out.accessLog = false;
        } else if (name == "--listen" || name == "--database" || name == "--admin-token-file" ||
                   name == "--public-url" || name == "--threads" || name == "--web-root" ||
                   name == "--cors-origin" || name == "--keep-events-days" ||
                   name == "--database-connections" || name == "--connections-per-address" ||
                   name == "--trusted-proxy") {
            const std::string* text = value();
            if (text == nullptr) {
                return name + " needs a value";
            }
            if (name == "--listen") {
                // The last colon splits host from port, so "[::1]:8650" gives "[::1]" and 8650. A
                // colon at the start would mean an empty host and is refused.
                const auto colon = text->rfind(':');
                if (colon == std::string::npos || colon == 0 || !Digits(text->substr(colon + 1)) ||
                    std::stoi(text->substr(colon + 1)) > 65535) {
                    return "--listen takes HOST:PORT, for example 127.0.0.1:8650";
                }
                out.host = text->substr(0, colon);
                // The brackets only set an IPv6 address apart from its port, so "[::1]" is stored
                // as "::1".
                if (out.host.size() > 2 && out.host.front() == '[' && out.host.back() == ']') {
                    out.host = out.host.substr(1, out.host.size() - 2);
                }
                out.port = std::stoi(text->substr(colon + 1));
            } else if (name == "--database") {
                out.database = *text;
            } else if (name == "--admin-token-file") {
                out.adminTokenFile = *text;
            } else if (name == "--public-url") {
                if (!IsBaseUrl(*text)) {
                    return "--public-url takes an http:// or https:// address, for example "
                           "https://games.example.com";
                }
                out.publicUrl = *text;
            } else if (name == "--keep-events-days") {
                // Digits comes first: || stops there when it fails, so std::stoi never sees text
                // it would throw on.
                if (!Digits(*text) || std::stoi(*text) > 36500) {
                    return "--keep-events-days takes a number of days from 0 (keep all) to 36500";
                }
                out.keepEventsDays = std::stoi(*text);
            } else if (name == "--web-root") {
                out.webRoot = *text;
            } else if (name == "--cors-origin") {
                // The normalised origin is stored, not the text as typed; an empty result means
                // that it was refused.
                const auto origin = CrossOrigin::Normalised(*text);
                if (origin.empty()) {
                    return "--cors-origin takes an origin such as https://games.example.com (scheme and "
                           "host, no path)";
                }
                out.corsOrigins.push_back(origin);
            } else if (name == "--trusted-proxy") {
                if (!IsAddress(*text)) {
                    return "--trusted-proxy takes an IP address, for example 127.0.0.1";
                }
                out.trustedProxies.push_back(*text);
            } else if (name == "--connections-per-address") {
                if (!Digits(*text)) {
                    return "--connections-per-address takes a number (0: no cap)";
                }
                out.connectionsPerAddress = static_cast<std::size_t>(std::stoi(*text));
            } else if (name == "--database-connections") {
                if (!Digits(*text) || std::stoi(*text) < 1 || std::stoi(*text) > 1000) {
                    return "--database-connections takes a number from 1 to 1000";
                }
                out.databaseConnections = static_cast<std::size_t>(std::stoi(*text));
            } else {
                // Whatever is left of the list of names above lands here: a name added there
                // without a branch of its own would be read as a thread count.
                if (!Digits(*text) || std::stoi(*text) < 2 || std::stoi(*text) > 1024) {
                    return "--threads takes a number from 2 to 1024";
                }
                out.threads = static_cast<std::size_t>(std::stoi(*text));
            }
        } else {
            return "unknown option " + name;
        }
    }
    return {};
}

}  // namespace Server

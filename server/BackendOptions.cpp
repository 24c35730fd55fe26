#include "server/BackendOptions.h"

#include <algorithm>

#include "server/CrossOrigin.h"

namespace Server {

const char* const BACKEND_USAGE =
    "usage: pellmara-backend [--listen HOST:PORT] [--database sqlite:FILE | --database postgresql://...]\n"
    "                        [--admin-token-file FILE] [--public-dashboard] [--public-url URL] [--threads "
    "N]\n"
    "                        [--web-root DIR] [--cors-origin ORIGIN]... [--keep-events-days N]\n"
    "  --listen HOST:PORT     where to listen (default 127.0.0.1:8650; port 0 picks a free one)\n"
    "  --database URL         sqlite:FILE (default sqlite:pellmara-backend.db) or postgresql://...\n"
    "  --admin-token-file F   the admin token for the dashboard (else PELLMARA_ADMIN_TOKEN)\n"
    "  --public-dashboard     show the figures without the token (editing still needs it)\n"
    "  --public-url URL       the address devices use, for the remote document (default: the address\n"
    "                         listened on)\n"
    "  --threads N            request threads (default 64)\n"
    "  --web-root DIR         serve the web game built in DIR at /play/ (for example build/web)\n"
    "  --cors-origin ORIGIN   a site whose pages may call the game's routes (/config.json, /probe,\n"
    "                         /collect, the messages under /api/), for a web game hosted there, for\n"
    "                         example https://games.example.com; repeatable, none by default\n"
    "  --keep-events-days N   keep the raw collector lines N days (default 90; 0 keeps them all); the\n"
    "                         figures and crash samples are kept whatever N is\n";

namespace {

bool Digits(const std::string& text) {
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string ParseBackendOptions(const std::vector<std::string>& arguments, BackendOptions& out) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& name = arguments[i];
        const auto value = [&]() -> const std::string* {
            return i + 1 < arguments.size() ? &arguments[++i] : nullptr;
        };
        if (name == "--help" || name == "-h") {
            out.help = true;
        } else if (name == "--public-dashboard") {
            out.publicDashboard = true;
        } else if (name == "--listen" || name == "--database" || name == "--admin-token-file" ||
                   name == "--public-url" || name == "--threads" || name == "--web-root" ||
                   name == "--cors-origin" || name == "--keep-events-days") {
            const std::string* text = value();
            if (text == nullptr) {
                return name + " needs a value";
            }
            if (name == "--listen") {
                const auto colon = text->rfind(':');
                if (colon == std::string::npos || colon == 0 || !Digits(text->substr(colon + 1)) ||
                    std::stoi(text->substr(colon + 1)) > 65535) {
                    return "--listen takes HOST:PORT, for example 127.0.0.1:8650";
                }
                out.host = text->substr(0, colon);
                out.port = std::stoi(text->substr(colon + 1));
            } else if (name == "--database") {
                out.database = *text;
            } else if (name == "--admin-token-file") {
                out.adminTokenFile = *text;
            } else if (name == "--public-url") {
                out.publicUrl = *text;
            } else if (name == "--keep-events-days") {
                if (!Digits(*text) || std::stoi(*text) > 36500) {
                    return "--keep-events-days takes a number of days from 0 (keep all) to 36500";
                }
                out.keepEventsDays = std::stoi(*text);
            } else if (name == "--web-root") {
                out.webRoot = *text;
            } else if (name == "--cors-origin") {
                const auto origin = CrossOrigin::Normalised(*text);
                if (origin.empty()) {
                    return "--cors-origin takes an origin such as https://games.example.com (scheme and "
                           "host, no path)";
                }
                out.corsOrigins.push_back(origin);
            } else {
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

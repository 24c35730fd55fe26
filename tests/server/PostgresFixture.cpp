/*
 * Runs a throwaway PostgreSQL server through shell commands. The constructor goes through initdb
 * and pg_ctl start, and sets mUrl only once both have succeeded; a failed step leaves its reason
 * in mWhy and stops there. A non-empty mUrl is therefore what the destructor takes as a server to
 * stop, and what NewDatabase needs before it can connect.
 */
#include "tests/server/PostgresFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pqxx/pqxx>

namespace ServerTest {

namespace {
const std::string BIN = "/usr/lib/postgresql/15/bin/";
constexpr int PORT = 5439;
}  // namespace

// Empty on success, otherwise the command and what it printed. mFolder and mAsUser must be set
// first, as both go into the shell line; each run overwrites the same log, so the text is that of
// the last command.
std::string PostgresFixture::Run(const std::string& command) const {
    const std::string log = mFolder + "/command.log";
    const std::string full = mAsUser + command + " > " + log + " 2>&1";
    if (std::system(full.c_str()) == 0) {
        return {};
    }
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return command + " failed: " + text;
}

PostgresFixture::PostgresFixture() {
    if (!std::filesystem::exists(BIN + "initdb")) {
        mWhy = "PostgreSQL 15 is not installed (" + BIN + "initdb missing; tools/setup.sh installs it)";
        return;
    }
    char pattern[] = "/tmp/pellmara-pg-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        mWhy = "no temporary folder";
        return;
    }
    mFolder = pattern;
    // initdb refuses to run as root: the server then runs as the postgres user.
    if (geteuid() == 0) {
        mAsUser = "runuser -u postgres -- ";
        if (std::system(("chown postgres " + mFolder).c_str()) != 0) {
            mWhy = "cannot hand " + mFolder + " to the postgres user";
            return;
        }
    }
    if (auto error = Run(BIN + "initdb -D " + mFolder + "/data -A trust -U pellmara --no-sync");
        !error.empty()) {
        mWhy = error;
        return;
    }
    if (auto error = Run(BIN + "pg_ctl -D " + mFolder + "/data -w -l " + mFolder + "/server.log -o \"" +
                         ServerOptions() + "\" start");
        !error.empty()) {
        mWhy = error;
        return;
    }
    mUrl = "postgresql://pellmara@/postgres?host=" + mFolder + "&port=" + std::to_string(PORT);
}

std::string PostgresFixture::ServerOptions() const {
    // The empty listen_addresses turns TCP off, so the port just names the socket file in mFolder
    // and must match the one in the URLs. The data is thrown away at the end, so fsync=off costs
    // nothing.
    return "-k " + mFolder + " -p " + std::to_string(PORT) +
           " -c listen_addresses='' -c fsync=off -c max_connections=200";
}

std::string PostgresFixture::Restart() {
    return Run(BIN + "pg_ctl -D " + mFolder + "/data -w -m fast -l " + mFolder + "/server.log -o \"" +
               ServerOptions() + "\" restart");
}

PostgresFixture::~PostgresFixture() {
    if (!mUrl.empty()) {
        Run(BIN + "pg_ctl -D " + mFolder + "/data -w -m fast stop");
    }
    // Also reached when initdb or the start failed, so a half-made folder goes too.
    if (!mFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
}

std::string PostgresFixture::NewDatabase() {
    const std::string name = "test" + std::to_string(++mDatabases);
    pqxx::connection admin(mUrl);
    pqxx::nontransaction work(admin);
    work.exec("CREATE DATABASE " + name);
    return "postgresql://pellmara@/" + name + "?host=" + mFolder + "&port=" + std::to_string(PORT);
}

PostgresFixture& SharedPostgres() {
    static PostgresFixture fixture;
    return fixture;
}

}  // namespace ServerTest

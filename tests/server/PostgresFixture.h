#pragma once

#include <string>

namespace ServerTest {

// A private PostgreSQL server for one test program: initdb in a temporary
// folder owned by the postgres user, started on a unix socket in that folder,
// stopped and removed at the end. Url() is empty when it could not start, and
// Why() then says what was missing.
class PostgresFixture {
public:
    PostgresFixture();
    ~PostgresFixture();
    PostgresFixture(const PostgresFixture&) = delete;
    PostgresFixture& operator=(const PostgresFixture&) = delete;

    const std::string& Url() const { return mUrl; }
    const std::string& Why() const { return mWhy; }

    // A fresh empty database on the server, for one test.
    std::string NewDatabase();
    // pg_ctl restart in fast mode: every connection is cut, and the server is
    // back when this returns. Empty, or what failed.
    std::string Restart();

private:
    std::string Run(const std::string& command) const;
    std::string ServerOptions() const;

    std::string mFolder;
    std::string mUrl;
    std::string mWhy;
    std::string mAsUser;
    int mDatabases = 0;
};

// The one server the program shares, started on first use.
PostgresFixture& SharedPostgres();

}  // namespace ServerTest

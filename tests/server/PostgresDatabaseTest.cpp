// The PostgreSQL pool against a server that drops its connections (a restart, a
// fail-over) and against engines that refuse a transaction for a conflict.
#include <gtest/gtest.h>

#include <pqxx/pqxx>

#include "server/PostgresDatabase.h"
#include "tests/server/PostgresFixture.h"

namespace {

class PostgresDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& postgres = ServerTest::SharedPostgres();
        if (postgres.Url().empty()) {
            GTEST_SKIP() << "no PostgreSQL server for this test: " << postgres.Why();
        }
        mUrl = postgres.NewDatabase();
        mDatabase = std::make_unique<Server::PostgresDatabase>(mUrl, 4);
        mDatabase->Write([](Server::SqlSession& s) { s.Run("CREATE TABLE t (v INTEGER NOT NULL)"); });
    }
    // What a restart does to the pool: the server ends every session but this one.
    void DropOtherConnections() const {
        pqxx::connection admin(mUrl);
        pqxx::nontransaction work(admin);
        work.exec(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
            "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    }
    std::string Count() {
        std::string count;
        mDatabase->Read([&](Server::SqlSession& s) { count = s.Run("SELECT COUNT(*) FROM t")[0][0]; });
        return count;
    }

    std::string mUrl;
    std::unique_ptr<Server::PostgresDatabase> mDatabase;
};

TEST_F(PostgresDatabaseTest, AConnectionTheServerDroppedIsReplacedAndTheWorkRunsOnce) {
    int runs = 0;
    DropOtherConnections();
    mDatabase->Write([&](Server::SqlSession& s) {
        ++runs;
        s.Run("INSERT INTO t (v) VALUES (1)");
    });
    EXPECT_EQ(Count(), "1");
    EXPECT_LE(runs, 2);

    DropOtherConnections();
    EXPECT_EQ(Count(), "1");  // a read on a dropped connection is answered too
}

TEST_F(PostgresDatabaseTest, AConnectionDroppedInTheMiddleOfTheWorkIsRetriedOnceOnAFreshOne) {
    int runs = 0;
    mDatabase->Write([&](Server::SqlSession& s) {
        if (++runs == 1) {
            s.Run("SELECT pg_terminate_backend(pg_backend_pid())");
        }
        s.Run("INSERT INTO t (v) VALUES (1)");
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Count(), "1");

    // A connection that breaks again on the retry is not tried a third time.
    runs = 0;
    EXPECT_THROW(mDatabase->Write([&](Server::SqlSession& s) {
        ++runs;
        s.Run("SELECT pg_terminate_backend(pg_backend_pid())");
    }),
                 std::exception);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Count(), "1");  // and the pool goes on serving
}

// The connection breaks in the middle of COMMIT (a trigger deferred to commit
// time ends its own session, once): nobody can know from the client whether
// the write was stored. The database is asked, the write found not stored, and
// it is run once more, so the caller is told it is stored, and it is, once.
TEST_F(PostgresDatabaseTest, AWriteWhoseCommitWasCutShortIsAskedAfterAndRunAgainWhenNotStored) {
    mDatabase->Write([](Server::SqlSession& s) {
        s.Run("CREATE SEQUENCE cuts");
        s.Run(
            "CREATE FUNCTION cut_once() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF nextval('cuts') = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; "
            "RETURN NULL; END $$");
        s.Run(
            "CREATE CONSTRAINT TRIGGER cut_at_commit AFTER INSERT ON t DEFERRABLE INITIALLY DEFERRED "
            "FOR EACH ROW EXECUTE FUNCTION cut_once()");
    });
    int runs = 0;
    mDatabase->Write([&](Server::SqlSession& s) {
        ++runs;
        s.Run("INSERT INTO t (v) VALUES (7)");
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Count(), "1");
}

// Distributed engines refuse a read that met a conflicting write with a
// serialization failure (SQLSTATE 40001); the read is run again, as a write is.
TEST_F(PostgresDatabaseTest, AReadRefusedForASerializationFailureIsRunAgain) {
    int runs = 0;
    std::string count;
    mDatabase->Read([&](Server::SqlSession& s) {
        if (++runs == 1) {
            s.Run("DO $$ BEGIN RAISE EXCEPTION 'conflict' USING ERRCODE = '40001'; END $$");
        }
        count = s.Run("SELECT COUNT(*) FROM t")[0][0];
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(count, "0");
}

}  // namespace

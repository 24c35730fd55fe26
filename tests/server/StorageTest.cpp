// The storage against both databases: the same cases run on SQLite and on a
// PostgreSQL server the test program starts for itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "server/Migrations.h"
#include "server/OpenStorage.h"
#include "server/PostgresDatabase.h"
#include "server/SchemaLock.h"
#include "server/SqliteDatabase.h"
#include "tests/server/CollectorLines.h"
#include "tests/server/PostgresFixture.h"
#include "tests/support/TestFiles.h"

namespace {

using Server::Storage;

// The braces fill the record by position, so the order here must follow the order of its fields.
// Only the id, platform and language differ between calls; a second call with the same id stands
// for the same device reporting again.
Server::DeviceRecord Device(const std::string& uid, const std::string& platform,
                            const std::string& language) {
    return {uid,
            "com.pellmara.game",
            platform,
            "com.android.vending",
            "Store",
            "Pixel 7",
            "Anna's phone",
            "Handheld",
            language,
            "True",
            "1080X2340",
            "420",
            1000};
}

// Each case runs once per parameter, on a new database that SetUp opens. The tests work through
// the Storage interface alone, so what they expect must hold for both databases alike.
class StorageTest : public ::testing::TestWithParam<std::string> {
protected:
    // A skip in here also keeps the test body from running, so no test meets the null mStorage it
    // leaves behind.
    void SetUp() override {
        if (GetParam() == "sqlite") {
            mUrl = "sqlite:" + mFolder.File("backend.db");
        } else {
            auto& postgres = ServerTest::SharedPostgres();
            if (postgres.Url().empty()) {
                GTEST_SKIP() << "no PostgreSQL server for this test: " << postgres.Why();
            }
            mUrl = postgres.NewDatabase();
        }
        mStorage = Server::OpenStorage(mUrl, 8);
    }

    // Kept after opening so that a test can close the storage and open the same database again.
    std::string mUrl;
    TestSupport::TempFolder mFolder;
    // Declared after mFolder and so destroyed before it: the storage is closed before the folder
    // with its file goes.
    std::unique_ptr<Storage> mStorage;
};

TEST_P(StorageTest, ReportsOfEveryKindAreCountedAsTheDashboardShowsThem) {
    mStorage->AddDevice(Device("a", "Android", "English"));
    mStorage->AddDevice(Device("a", "Android", "German"));  // the same device, reported again
    mStorage->AddDevice(Device("b", "Android", "English"));
    mStorage->AddDevice(Device("c", "Linux", "French"));
    mStorage->AddNameChange({"a", "com.pellmara.game", "Anna", 1100});
    mStorage->AddGame({"a", "com.pellmara.game", true, 3, 1200});
    mStorage->AddGame({"a", "com.pellmara.game", false, 3, 1300});
    // A length of -1 is stored like any other and comes back under the key "-1".
    mStorage->AddGame({"b", "com.pellmara.game", true, -1, 1400});
    mStorage->AddAdEvent({"a", "com.pellmara.game", "shown", "scoreboardInterstitial", 1500});
    mStorage->AddAdEvent({"a", "com.pellmara.game", "shown", "defaultBanner", 1600});
    mStorage->AddAdEvent({"a", "com.pellmara.game", "clicked", "defaultBanner", 1700});
    // The first list holds events, the second crash lines. They are counted apart: three events
    // under their kinds, two crash lines in crashLines.
    mStorage->AddCollected(
        {ServerTest::Event("t1", "PLAYING", 1800, {}, {{"event", "Opened"}}),
         ServerTest::Event("t2", "PLAYING", 1800), ServerTest::Event("t3", "SCREEN_EVENT", 1800)},
        {ServerTest::Crash("t4", "log", "Error on CanShowAd\nHttps Error", 1900),
         ServerTest::Crash("t5", "exception", "boom", 2000)});

    const auto stats = mStorage->ReadStats(10);
    EXPECT_EQ(stats.devices, 3);
    ASSERT_EQ(stats.byPlatform.size(), 2u);
    EXPECT_EQ(stats.byPlatform[0].key, "Android");
    EXPECT_EQ(stats.byPlatform[0].count, 2);
    ASSERT_EQ(stats.byLanguage.size(), 3u);  // the latest report of a device is the one counted
    // Device a now counts as German, which leaves English, German and French at one each, and
    // English has to come first in that tie. Had its first report stayed, English would stand at 2
    // and German would be missing.
    EXPECT_EQ(stats.byLanguage[0].key, "English");
    EXPECT_EQ(stats.byLanguage[0].count, 1);
    EXPECT_EQ(stats.gamesTotal, 3);
    // Won are the game of a with length 3 and the game of b with length -1, so only one of the two
    // wins falls under "3".
    EXPECT_EQ(stats.gamesWon, 2);
    EXPECT_EQ(stats.gamesByLength.at("3"), 2);
    EXPECT_EQ(stats.wonByLength.at("3"), 1);
    EXPECT_EQ(stats.gamesByLength.at("-1"), 1);
    // No game had length 5, yet the key must be there with 0, as at() throws on a missing one.
    // Clicks are different: a placement nobody clicked has no entry.
    EXPECT_EQ(stats.gamesByLength.at("5"), 0);
    EXPECT_EQ(stats.adsShown.at("scoreboardInterstitial"), 1);
    EXPECT_EQ(stats.adsShown.at("defaultBanner"), 1);
    EXPECT_EQ(stats.adsClicked.at("defaultBanner"), 1);
    EXPECT_EQ(stats.adsClicked.count("scoreboardInterstitial"), 0u);
    EXPECT_EQ(stats.events.at("PLAYING"), 2);
    EXPECT_EQ(stats.events.at("SCREEN_EVENT"), 1);
    EXPECT_EQ(stats.crashLines, 2);
    ASSERT_EQ(stats.latestCrashes.size(), 2u);
    EXPECT_EQ(stats.latestCrashes[0].text, "boom");  // newest first
    EXPECT_EQ(stats.latestCrashes[1].text, "Error on CanShowAd\nHttps Error");
}

TEST_P(StorageTest, TextThatLooksLikeSqlIsStoredAsItIs) {
    // The quote and bracket would close a literal if the text were pasted into a statement. It
    // goes in both as a device id and as a crash text, and a dropped table would make the count of
    // devices below fail.
    const std::string name = "Robert'); DROP TABLE devices;--";
    mStorage->AddDevice(Device(name, "Android", "English"));
    mStorage->AddCollected({}, {ServerTest::Crash("t", "log", name, 5)});
    const auto stats = mStorage->ReadStats(1);
    EXPECT_EQ(stats.devices, 1);
    ASSERT_EQ(stats.latestCrashes.size(), 1u);
    EXPECT_EQ(stats.latestCrashes[0].text, name);
}

TEST_P(StorageTest, AFullScreenAdvertisementIsAllowedOncePerDeviceInTheGap) {
    const std::int64_t gap = 60000;
    // Asks for one placement at a given time. By default the placement is switched on and full
    // screen, the case in which the gap applies.
    const auto ask = [&](const std::string& uid, std::int64_t at, bool on = true, bool fullScreen = true) {
        return mStorage->AnswerAdQuery({uid, "pkg", "scoreboardInterstitial", at}, on, fullScreen, gap);
    };
    EXPECT_TRUE(ask("a", 1000));
    // The first grant was at 1000, so 60999 is one millisecond short and 61000 is just far enough.
    // This refusal must not start a new gap, or the request at 61000 would be refused as well.
    EXPECT_FALSE(ask("a", 1000 + gap - 1));
    EXPECT_TRUE(ask("b", 1000 + gap - 1));  // another device has its own gap
    EXPECT_TRUE(ask("a", 1000 + gap));
    // The grant at 61000 started the gap anew, so 61005 is too early.
    EXPECT_FALSE(ask("a", 1000 + gap + 5));
    EXPECT_TRUE(ask("a", 1000 + gap + 5, true, false));  // a banner has no gap
    EXPECT_FALSE(ask("c", 1000, false));                 // a placement switched off
    EXPECT_TRUE(ask("c", 1001));                         // a refusal did not start the gap
}

TEST_P(StorageTest, SettingsAreKeptAndOverwrittenAcrossReopening) {
    EXPECT_TRUE(mStorage->Settings().empty());
    mStorage->SaveSettings({{"show_ads", "on"}, {"game_id", "3000001"}});
    // Saving one key must leave the others alone: game_id is expected below with its first value.
    mStorage->SaveSettings({{"show_ads", "off"}});
    mStorage->AddGame({"a", "pkg", true, 4, 1});
    // Closed before the new one is opened. A plain assignment would open the second storage while
    // the first was still alive, and the test would not show what a restart finds.
    mStorage.reset();
    mStorage = Server::OpenStorage(mUrl, 2);  // the migrations find the schema in place
    const auto settings = mStorage->Settings();
    EXPECT_EQ(settings.at("show_ads"), "off");
    EXPECT_EQ(settings.at("game_id"), "3000001");
    EXPECT_EQ(mStorage->ReadStats(1).gamesByLength.at("4"), 1);
}

// Eight threads with 40 games each make 320 games. Every even i is a win, 20 per thread and 160 in
// all.
TEST_P(StorageTest, ConcurrentWritersLoseNothing) {
    constexpr int THREADS = 8;
    constexpr int EACH = 40;
    std::atomic<int> grants{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < EACH; ++i) {
                mStorage->AddGame({"device" + std::to_string(t), "pkg", i % 2 == 0, 5, i});
                // One device asking from every thread at once gets one grant in the gap.
                if (mStorage->AnswerAdQuery({"shared", "pkg", "video", 1000}, true, true, 60000)) {
                    ++grants;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto stats = mStorage->ReadStats(1);
    EXPECT_EQ(stats.gamesTotal, THREADS * EACH);
    EXPECT_EQ(stats.gamesWon, THREADS * EACH / 2);
    // All 320 requests carry the time 1000, so after the first grant the rest fall inside the gap.
    // Looking up the last grant and recording the new one must be one step, or two threads could
    // both find the gap open.
    EXPECT_EQ(grants, 1);
}

// The last argument names the cases after the database, so a failure reads ".../sqlite" or
// ".../postgresql" instead of a number. GoogleTest takes only letters, digits and underscores in
// such names.
INSTANTIATE_TEST_SUITE_P(Databases, StorageTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

// The database holds every device's id and name: its files are its owner's alone.
TEST(SqliteDatabaseTest, ItsFilesAreCreatedReadableByTheirOwnerOnly) {
    TestSupport::TempFolder folder;
    // With this mask a file created in the usual way would get 0644, so the 0600 expected below
    // has to come from the storage itself. The mask belongs to the whole process and is put back
    // at the end.
    const auto mask = umask(022);
    {
        auto storage = Server::OpenStorage("sqlite:" + folder.File("private.db"), 1);
        storage->AddGame({"a", "pkg", true, 3, 1});
        storage->ReadStats(0);
        // Checked while the storage is still open, as SQLite removes the -wal and -shm files when
        // the last connection closes. The write and the read before this make sure that they
        // exist.
        for (const char* name : {"private.db", "private.db-wal", "private.db-shm"}) {
            struct stat status {};
            ASSERT_EQ(stat(folder.File(name).c_str(), &status), 0) << name;
            // st_mode also holds the file type, so only the permission bits are compared.
            EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
        }
    }
    umask(mask);
}

// Group commit: a job that fails is rolled back alone; the jobs sharing its
// transaction are committed and their writers told so.
TEST(SqliteDatabaseTest, AFailingWriteRollsBackAloneInItsBatch) {
    TestSupport::TempFolder folder;
    Server::SqliteDatabase database(folder.File("db"));
    database.Write([](Server::SqlSession& s) { s.Run("CREATE TABLE t (v INTEGER NOT NULL)"); });
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // Sixteen writers at once give their jobs the chance to share a transaction. Those with t = 0,
    // 4, 8 and 12 fail, so 4 exceptions and 12 rows are expected.
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&, t] {
            try {
                database.Write([&](Server::SqlSession& s) {
                    // The good insert comes first, so a failing job has already written a row that
                    // must be undone. If it stayed, the count would be 16.
                    s.Run("INSERT INTO t (v) VALUES ($1)", {std::int64_t{t}});
                    if (t % 4 == 0) {
                        s.Run("INSERT INTO missing_table (v) VALUES (1)");
                    }
                });
            } catch (const std::exception&) {
                // The error has to come back from Write in the thread whose job failed, and in no
                // other.
                ++failures;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, 4);
    std::string count;
    database.Read([&](Server::SqlSession& s) { count = s.Run("SELECT COUNT(*), SUM(v) FROM t")[0][0]; });
    EXPECT_EQ(count, "12");
}

}  // namespace

namespace {

// Migrations on both databases: each step is applied once, in a transaction
// of its own; one that fails leaves nothing of itself behind, and the next
// start goes on from it. Any number of processes may start at once.
class MigrationTest : public ::testing::TestWithParam<std::string> {
protected:
    // Each call gives a new database object on the same database, which lets a test act as a later
    // start or as several processes. Returns null when there is no PostgreSQL server, and the
    // tests then skip.
    std::unique_ptr<Server::SqlDatabase> Open() {
        if (GetParam() == "sqlite") {
            return std::make_unique<Server::SqliteDatabase>(mFolder.File("migrations.db"));
        }
        auto& postgres = ServerTest::SharedPostgres();
        if (postgres.Url().empty()) {
            return nullptr;
        }
        // Only the first call creates the database; later ones find its URL here. As this writes a
        // member without a lock, a test must call Open once before its threads do.
        if (mUrl.empty()) {
            mUrl = postgres.NewDatabase();
        }
        return std::make_unique<Server::PostgresDatabase>(mUrl, 2);
    }
    // Gives the first column of the first row as text, which is why the tests compare with "1" and
    // not 1. The query must return a row; COUNT and SUM without GROUP BY do so even on an empty
    // table.
    static std::string Count(Server::SqlDatabase& database, const std::string& sql) {
        std::string count;
        database.Read([&](Server::SqlSession& s) { count = s.Run(sql)[0][0]; });
        return count;
    }

    TestSupport::TempFolder mFolder;
    std::string mUrl;
};

TEST_P(MigrationTest, EachStepIsAppliedOnceAndAFailedStepIsTakenUpAgainNextTime) {
    auto database = Open();
    if (!database) {
        GTEST_SKIP() << "no PostgreSQL server for this test: " << ServerTest::SharedPostgres().Why();
    }
    const std::vector<Server::Migration> first = {
        {1, {"CREATE TABLE a (v INTEGER NOT NULL)", "INSERT INTO a (v) VALUES (1)"}}};
    EXPECT_EQ(Server::ApplyMigrations(*database, first), 1);
    // The result is the version the database has reached, not the number of steps applied: this
    // second call has nothing left to do and still gives 1.
    EXPECT_EQ(Server::ApplyMigrations(*database, first), 1);
    EXPECT_EQ(Count(*database, "SELECT COUNT(*) FROM a"), "1");  // not run twice

    auto broken = first;
    // The third statement names a table that doesn't exist, so the migration breaks off after two
    // statements have gone through.
    broken.push_back({2,
                      {"CREATE TABLE b (v INTEGER NOT NULL)", "INSERT INTO b (v) VALUES (2)",
                       "INSERT INTO no_such_table (v) VALUES (1)"}});
    EXPECT_THROW(Server::ApplyMigrations(*database, broken), std::exception);
    EXPECT_EQ(Count(*database, "SELECT COUNT(*) FROM schema_migrations"), "1");  // 2 is not applied
    EXPECT_EQ(Count(*database, "SELECT COUNT(*) FROM b"), "1");                  // its first two steps are

    auto mended = broken;
    // Only the statement that failed is changed. The two before it are skipped because they are
    // already done; running them again would fail on the existing table b.
    mended[1].statements[2] = "INSERT INTO b (v) VALUES (3)";
    database.reset();
    database = Open();  // a later start
    EXPECT_EQ(Server::ApplyMigrations(*database, mended), 2);
    EXPECT_EQ(Count(*database, "SELECT COUNT(*) FROM b"), "2");  // the steps done were not done again
    // 2 from before the failure and 3 from the mended statement. A repeated insert would have made
    // it 7.
    EXPECT_EQ(Count(*database, "SELECT SUM(v) FROM b"), "5");
    EXPECT_EQ(Count(*database, "SELECT COUNT(*) FROM schema_migrations"), "2");
    EXPECT_EQ(Count(*database, "SELECT COUNT(*) FROM schema_lock"), "0");  // the lock was given back
}

TEST_P(MigrationTest, ManyStartingTogetherOnAnEmptyOrAnOlderDatabaseApplyEachStepOnce) {
    // Besides finding out whether there is a server, this call sets mUrl while only one thread is
    // running, so the threads below just read it.
    if (!Open()) {
        GTEST_SKIP() << "no PostgreSQL server for this test: " << ServerTest::SharedPostgres().Why();
    }
    const auto startTogether = [&](const std::vector<Server::Migration>& migrations) {
        constexpr std::size_t STARTS = 8;
        std::atomic<int> finished{0};
        // One place per thread, so the threads write without a lock. The messages are checked
        // after the joins, on the test's own thread.
        std::vector<std::string> failures(STARTS);
        std::atomic<std::size_t> connected{0};
        std::vector<std::thread> starts;
        for (std::size_t i = 0; i < STARTS; ++i) {
            starts.emplace_back([&, i] {
                try {
                    auto database = Open();  // a connection of its own, as a process of its own has
                    ++connected;
                    // Nobody goes on until all eight have opened the database. Without this the
                    // first could be done before the last had connected, and nothing would compete
                    // for the lock.
                    while (connected < STARTS) {
                        std::this_thread::yield();  // then all at once
                    }
                    // Every start must report the last version, also those that found the steps
                    // already applied by another.
                    if (Server::ApplyMigrations(*database, migrations) == migrations.back().version) {
                        ++finished;
                    }
                } catch (const std::exception& e) {
                    failures.at(i) = e.what();
                }
            });
        }
        for (auto& start : starts) {
            start.join();
        }
        for (const auto& failure : failures) {
            EXPECT_EQ(failure, "");
        }
        EXPECT_EQ(static_cast<std::size_t>(finished), STARTS);
    };
    // Steps 1 and 2 each add a row to a, so a step run twice would show in its count or fail on a
    // table that exists already.
    std::vector<Server::Migration> migrations = {
        {1, {"CREATE TABLE a (v INTEGER NOT NULL)", "INSERT INTO a (v) VALUES (1)"}},
        {2, {"CREATE TABLE b (v INTEGER NOT NULL)", "INSERT INTO a (v) VALUES (2)"}},
        {3, {"CREATE INDEX b_by_v ON b (v)"}}};
    startTogether(migrations);
    auto database = Open();
    EXPECT_EQ(Count(*database, "SELECT COUNT(*) FROM a"), "2");
    EXPECT_EQ(Count(*database, "SELECT COUNT(*) FROM schema_migrations"), "3");

    // The next release, started everywhere at once on the database the last one left.
    migrations.push_back({4, {"CREATE TABLE c (v INTEGER NOT NULL)", "INSERT INTO a (v) VALUES (4)"}});
    migrations.push_back({5, {"ALTER TABLE c ADD COLUMN w INTEGER"}});
    // The whole list is passed again, but only 4 and 5 are new. Step 5 alters the table that 4
    // creates, so the order matters. The sum of a becomes 1 + 2 + 4 = 7; steps 3 and 5 add no
    // rows.
    startTogether(migrations);
    EXPECT_EQ(Count(*database, "SELECT SUM(v) FROM a"), "7");
    EXPECT_EQ(Count(*database, "SELECT COUNT(*) FROM schema_migrations"), "5");
}

// While another process holds the lock the migrations wait; a process that
// died holding it leaves a lease that runs out, and the lock is taken over.
TEST_P(MigrationTest, TheLockMakesOthersWaitUntilGivenBackOrItsLeaseRunsOut) {
    auto database = Open();
    if (!database) {
        GTEST_SKIP() << "no PostgreSQL server for this test: " << ServerTest::SharedPostgres().Why();
    }
    {
        // The lock lives only within this block, so that afterwards nothing but the rows written
        // by holdLock stands in the way.
        Server::SchemaLock made(*database, [] { return false; });
    }  // its table exists now
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // Plays another process by writing its row straight into the table. The time is in
    // milliseconds since the epoch, on the system clock, as processes share no other starting
    // point.
    const auto holdLock = [&](const std::string& holder, std::int64_t expiresMs) {
        database->Write([&](Server::SqlSession& s) {
            s.Run("INSERT INTO schema_lock (name, holder, expires_ms) VALUES ('schema', $1, $2)",
                  {holder, expiresMs});
        });
    };

    // The lease has ten minutes to run, far longer than the test, so only deleting the row can let
    // the waiting thread go on.
    holdLock("alive", now + 600000);
    std::atomic<bool> applied{false};
    std::thread waiting([&] {
        auto own = Open();
        Server::ApplyMigrations(*own, {{1, {"CREATE TABLE a (v INTEGER NOT NULL)"}}});
        applied = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Half a second is plenty for creating one small table, so migrations that ignored the lock
    // would be done by now.
    EXPECT_FALSE(applied);  // still waiting for the holder
    database->Write([](Server::SqlSession& s) { s.Run("DELETE FROM schema_lock WHERE holder = 'alive'"); });
    waiting.join();
    // Zero rows, but the query would throw if the table weren't there, so this shows that the
    // migration did run after the wait.
    EXPECT_EQ(Count(*database, "SELECT COUNT(*) FROM a"), "0");

    // This lease ended a millisecond ago and nobody deletes the row, so the call below must take
    // the lock over by itself. Step 1 is already applied, which leaves only step 2.
    holdLock("dead", now - 1);
    Server::ApplyMigrations(*database, {{1, {"CREATE TABLE a (v INTEGER NOT NULL)"}},
                                        {2, {"CREATE TABLE b (v INTEGER NOT NULL)"}}});
    EXPECT_EQ(Count(*database, "SELECT COUNT(*) FROM b"), "0");
    // The row of the dead holder is gone too: the lock was taken over and then given back, not
    // left beside a second one.
    EXPECT_EQ(Count(*database, "SELECT COUNT(*) FROM schema_lock"), "0");
}

// Without a PostgreSQL server the second set of cases skips, and the SQLite set still runs.
INSTANTIATE_TEST_SUITE_P(Databases, MigrationTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace

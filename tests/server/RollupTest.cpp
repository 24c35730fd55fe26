// The figures kept as data arrives, on both databases: who was active, who came
// back, which version crashed, what a batch sent twice adds, and what pruning
// the raw lines leaves.
#include <gtest/gtest.h>

#include <thread>

#include "server/MetricTime.h"
#include "server/MetricsJson.h"
#include "server/MetricsReader.h"
#include "server/Migrations.h"
#include "server/OpenStorage.h"
#include "server/PostgresDatabase.h"
#include "server/RawLinePruner.h"
#include "server/RollupFolder.h"
#include "server/SqliteDatabase.h"
#include "tests/server/CollectorLines.h"
#include "tests/server/PostgresFixture.h"
#include "tests/support/TestFiles.h"

namespace {

using Server::MS_PER_DAY;
using Server::MS_PER_HOUR;
using ServerTest::Crash;
using ServerTest::Event;

// 2026-12-01, a Tuesday.
constexpr std::int64_t DAY0 = 20788;
constexpr std::int64_t MINUTE = 60000;

// A moment counted from DAY0, in milliseconds since 1970: At(0, 10, 10) is 10:10 on 1 December,
// and a negative day goes back, so At(-28, 12) is noon on 3 November.
std::int64_t At(std::int64_t day, std::int64_t hour, std::int64_t minute = 0) {
    return (DAY0 + day) * MS_PER_DAY + hour * MS_PER_HOUR + minute * MINUTE;
}

std::string TimeAt(std::int64_t ms) {
    return Server::TimeText(ms);
}

// The install mode matters to the figures: a "DeveloperBuild" device is left out unless the
// request sets testDevices, while a "Store" one is counted.
Server::DeviceRecord Device(const std::string& uid, const std::string& installMode, std::int64_t ms) {
    return {uid,        "pkg",     "Android", "",          installMode, "M", "N",
            "Handheld", "English", "True",    "1080X2340", "420",       ms};
}

// A line as the game's spool sends it: its time, a fresh id, its device, version and launch.
Server::AnalyticsRecord Line(const std::string& device, const std::string& version,
                             const std::string& session, std::int64_t ms, const std::string& name = "PLAYING",
                             std::vector<std::pair<std::string, std::string>> parameters = {
                                 {"event", "Opened"}}) {
    // The counter is shared by all tests of the program, so a batch meant as a repeat must reuse
    // its records instead of calling Line again. It is not locked: build the lines before starting
    // threads. 33 bytes hold the 32 hex digits and the closing zero.
    static int next = 0;
    char id[33];
    std::snprintf(id, sizeof id, "%032x", ++next);
    return Event(TimeAt(ms), name, ms + 1000, {id, device, version, session}, std::move(parameters));
}

// Both ends are included: Days(0, 1) covers 48 hours, from DAY0 * 24 to DAY0 * 24 + 47. `nowMs`
// stands for the present, so that what is already known, such as a return on day 30, does not
// depend on the real clock.
Server::MetricsRequest Days(std::int64_t first, std::int64_t last, std::int64_t nowMs) {
    Server::MetricsRequest request;
    request.firstDay = DAY0 + first;
    request.lastDay = DAY0 + last;
    request.firstHour = request.firstDay * 24;
    request.lastHour = request.lastDay * 24 + 23;
    request.nowMs = nowMs;
    return request;
}

std::vector<std::int64_t> Values(const std::vector<Server::BucketValue>& buckets) {
    std::vector<std::int64_t> out;
    for (const auto& bucket : buckets) {
        out.push_back(bucket.value);
    }
    return out;
}

class RollupTest : public ::testing::TestWithParam<std::string> {
protected:
    // Each test starts on an empty database of its own, a file in mFolder or a new PostgreSQL
    // database, so exact totals can be expected. A skip here also keeps the test body from
    // running, which would otherwise use a null mStorage.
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

    // Rows of a raw table, read beside the storage.
    std::int64_t RawRows(const std::string& table) {
        // Opens the same database a second time, so it sees what the storage has committed. The 7
        // characters cut off are "sqlite:". `table` is joined into the SQL as it is: pass a plain
        // table name.
        std::unique_ptr<Server::SqlDatabase> database;
        if (GetParam() == "sqlite") {
            database = std::make_unique<Server::SqliteDatabase>(mUrl.substr(7));
        } else {
            database = std::make_unique<Server::PostgresDatabase>(mUrl, 1);
        }
        std::string count;
        database->Read([&](Server::SqlSession& s) { count = s.Run("SELECT COUNT(*) FROM " + table)[0][0]; });
        return std::stoll(count);
    }

    // Three devices over two days: "a" on 0.1.0, "b" on 0.2.0 (back the next
    // day), and "t", a development build; one line from an older spool.
    void PlayTwoDays() {
        // "b" does not announce itself like "a" and "t": it is first known by its lines and still
        // counts as a new device of day 0.
        mStorage->AddDevice(Device("a", "Store", At(0, 10)));
        mStorage->AddDevice(Device("t", "DeveloperBuild", At(0, 10)));
        // Session a1 arrives in two batches: 10 minutes long after the first, 20 after the second.
        mStorage->AddCollected({Line("a", "0.1.0", "a1", At(0, 10)), Line("a", "0.1.0", "a1", At(0, 10, 10))},
                               {});
        mStorage->AddCollected({Line("a", "0.1.0", "a1", At(0, 10, 20))}, {});
        // The last record takes "t" as its time text, not as a device: it names no device, and its
        // milliseconds place it at 14:00. It counts as an event without making anyone active.
        mStorage->AddCollected({Line("b", "0.2.0", "b1", At(0, 12)), Line("b", "0.2.0", "b1", At(0, 12, 2)),
                                Line("t", "0.2.0", "t1", At(0, 13)), Event("t", "SCREEN_EVENT", At(0, 14))},
                               {});
        mStorage->AddCollected(
            {Line("b", "0.2.0", "b2", At(1, 9), "SCREEN_EVENT", {{"screen_name", "Home"}})}, {});
        mStorage->AddGame({"a", "pkg", true, 3, At(0, 10, 30)});
        mStorage->AddGame({"b", "pkg", false, -1, At(0, 12, 5)});
        mStorage->AddGame({"t", "pkg", true, 3, At(0, 13, 5)});
        mStorage->AddAdEvent({"a", "pkg", "shown", "defaultBanner", At(0, 10, 31)});
        mStorage->AddAdEvent({"a", "pkg", "clicked", "defaultBanner", At(0, 10, 32)});
        mStorage->AnswerAdQuery({"a", "pkg", "defaultBanner", At(0, 10, 33)}, true, false, 0);
        mStorage->AnswerAdQuery({"b", "pkg", "defaultBanner", At(0, 12, 6)}, false, false, 0);
    }

    TestSupport::TempFolder mFolder;
    std::string mUrl;
    std::unique_ptr<Server::Storage> mStorage;
};

// With "t" left out, day 0 has a and b and day 1 has b alone, so the daily counts are 2 and 1.
// Over the range b still counts once: adding the days would give 3 where activeDevices must be 2.
TEST_P(RollupTest, DevicesGamesAdsAndSessionsAreCountedPerDayAndVersionWithoutTestDevices) {
    PlayTwoDays();
    auto request = Days(0, 1, At(1, 23));
    const auto figures = mStorage->ReadMetrics(request);

    EXPECT_EQ(Values(figures.activeByDay), (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(figures.activeDevices, 2);
    ASSERT_EQ(figures.activeByWeek.size(), 1u);  // both days in the week of Monday 2026-11-30
    EXPECT_EQ(figures.activeByWeek[0].bucket, DAY0 - 1);
    EXPECT_EQ(figures.activeByWeek[0].value, 2);
    ASSERT_EQ(figures.activeByMonth.size(), 1u);
    EXPECT_EQ(figures.activeByMonth[0].value, 2);
    EXPECT_EQ(Values(figures.newByDay), (std::vector<std::int64_t>{2, 0}));

    ASSERT_EQ(figures.series.size(), 2u);
    EXPECT_EQ(figures.series[0].games, 2);
    EXPECT_EQ(figures.series[0].won, 1);
    EXPECT_EQ(figures.series[0].events, 6);  // a: 3, b: 2, and the line without a device
    EXPECT_EQ(figures.series[1].events, 1);
    EXPECT_EQ(figures.gamesByLength.at("3").games, 1);
    EXPECT_EQ(figures.gamesByLength.at("-1").won, 0);

    const auto& banner = figures.ads.at("defaultBanner");
    EXPECT_EQ(banner.asked, 2);
    EXPECT_EQ(banner.allowed, 1);
    EXPECT_EQ(banner.shown, 1);
    EXPECT_EQ(banner.clicked, 1);

    // a1 20 minutes (its 10-minute share from the first batch taken back), b1 2, b2 one line.
    EXPECT_EQ(figures.sessionsTotal, 3);
    // Session a1 runs from 10:00 to 10:20, b1 lasts 2 minutes and b2, a single line, 0: 20 + 2 + 0
    // = 22. Adding both batches of a1 without correcting the first would give 10 + 20 + 2 = 32.
    EXPECT_EQ(figures.sessionMsTotal, 22 * MINUTE);
    EXPECT_EQ(figures.sessionLengths.at("15-30m"), 1);
    EXPECT_EQ(figures.sessionLengths.at("1-5m"), 1);
    EXPECT_EQ(figures.sessionLengths.at("0-1m"), 1);
    // The bucket a1 left may be missing or hold a zero; both pass.
    EXPECT_EQ(figures.sessionLengths.count("5-15m") ? figures.sessionLengths.at("5-15m") : 0, 0);

    // The messages carry no version: they count for the version the device's lines named.
    ASSERT_EQ(figures.versions.count("0.1.0"), 1u);
    EXPECT_EQ(figures.versions.at("0.1.0").devices, 1);
    EXPECT_EQ(figures.versions.at("0.1.0").games, 1);
    EXPECT_EQ(figures.versions.at("0.2.0").devices, 1);
    EXPECT_EQ(figures.versions.at("0.2.0").games, 1);
    EXPECT_EQ(figures.versions.at("0.2.0").events, 3);

    request.testDevices = true;
    const auto withTests = mStorage->ReadMetrics(request);
    EXPECT_EQ(Values(withTests.activeByDay), (std::vector<std::int64_t>{3, 1}));
    EXPECT_EQ(withTests.activeDevices, 3);
    EXPECT_EQ(Values(withTests.newByDay), (std::vector<std::int64_t>{3, 0}));
    EXPECT_EQ(withTests.series[0].games, 3);
    EXPECT_EQ(withTests.versions.at("0.2.0").devices, 2);

    request.testDevices = false;
    // One version narrows the whole answer: b is active on both days with sessions b1 and b2,
    // while a's game and session belong to 0.1.0.
    request.version = "0.2.0";
    const auto oneVersion = mStorage->ReadMetrics(request);
    EXPECT_EQ(Values(oneVersion.activeByDay), (std::vector<std::int64_t>{1, 1}));
    EXPECT_EQ(oneVersion.series[0].games, 1);
    EXPECT_EQ(oneVersion.sessionsTotal, 2);
    EXPECT_EQ(oneVersion.versions.size(), 1u);
}

// Writes add rows to rollup_deltas, and folding moves their sums into rollup_counts. The figures
// must be the same whichever table holds a sum; comparing the whole JSON also covers those not
// checked one by one.
TEST_P(RollupTest, FoldingTheWritesSumsChangesNoFigure) {
    PlayTwoDays();
    auto request = Days(0, 1, At(1, 23));
    request.event = "PLAYING";
    const auto before = Server::MetricsJson(mStorage->ReadMetrics(request));
    const auto stats = mStorage->ReadStats(5);
    EXPECT_GT(RawRows("rollup_deltas"), 0);
    Server::RollupFolder folder(*mStorage, false);
    EXPECT_GT(folder.FoldAll(), 0u);
    EXPECT_EQ(RawRows("rollup_deltas"), 0);
    EXPECT_GT(RawRows("rollup_counts"), 0);
    EXPECT_EQ(Server::MetricsJson(mStorage->ReadMetrics(request)), before);
    EXPECT_EQ(mStorage->ReadStats(5).events, stats.events);
    // Later writes add to the folded sums.
    mStorage->AddGame({"a", "pkg", true, 3, At(1, 20)});
    // Day 1 had no game before, so this one comes from an unfolded row beside folded sums; after
    // the second fold it must still be 1, not 0 (lost) or 2 (counted twice).
    EXPECT_EQ(mStorage->ReadMetrics(request).series[1].games, 1);
    folder.FoldAll();
    EXPECT_EQ(mStorage->ReadMetrics(request).series[1].games, 1);
}

TEST_P(RollupTest, TheLastDayAloneAndTheLast24HoursCountOnlyTheirOwnTime) {
    PlayTwoDays();
    const auto secondDay = mStorage->ReadMetrics(Days(1, 1, At(1, 23)));
    EXPECT_EQ(secondDay.activeDevices, 1);
    ASSERT_EQ(secondDay.events.size(), 1u);
    EXPECT_EQ(secondDay.events[0].first, "SCREEN_EVENT");

    auto hours = Days(0, 1, At(1, 11, 30));
    hours.hourly = true;
    // Entry 0 of the series is 12:00 on day 0 and entry 23 is 11:00 on day 1, so 09:00 on day 1 is
    // at 12 + 9 = 21. The day bounds still cover both days in full, so it is the hour bounds that
    // must keep a's morning out.
    hours.firstHour = Server::HourOf(At(0, 12));  // the 24 hours from 12:00 the day before
    hours.lastHour = Server::HourOf(At(1, 11));
    const auto figures = mStorage->ReadMetrics(hours);
    EXPECT_EQ(figures.activeDevices, 1);  // b; a was seen before noon
    ASSERT_EQ(figures.series.size(), 24u);
    EXPECT_EQ(figures.series[0].events, 2);  // b1 at 12:00 and 12:02
    EXPECT_EQ(figures.series[21].events, 1);
    // 12:00 on day 0 and 09:00 on day 1, both from b. The line at 14:00 adds an event but no
    // device, and t is left out.
    ASSERT_EQ(figures.activeByHour.size(), 2u);  // only the hours with devices
    EXPECT_EQ(figures.activeByHour[1].bucket, Server::HourOf(At(1, 9)));
}

TEST_P(RollupTest, DevicesOverALongRangeAreCountedOnceThroughItsMonthsWeeksAndDays) {
    // Day 0 is 2026-12-01; the range below runs from 2026-10-03 to 2026-12-31.
    const std::vector<std::pair<std::string, std::vector<int>>> seen = {
        {"in-both-months", {-28, 19}},
        {"in-a-week", {-15, -14}},
        {"on-a-lone-day", {-58}},
        {"every-part", {-59, -50, -25, 5, 30}},
        {"before", {-60}}};
    // A long range is read in parts, and a device may turn up in several of them. "every-part"
    // falls on a lone day (-59), in a whole week (-50), in November (-25) and in December (5 and
    // 30), yet counts once; adding up the parts would count it four times.
    for (const auto& [device, days] : seen) {
        for (int day : days) {
            mStorage->AddGame({device, "pkg", true, 3, At(day, 12)});
        }
    }
    const auto figures = mStorage->ReadMetrics(Days(-59, 30, At(31, 0)));
    EXPECT_EQ(figures.activeDevices, 4);
    EXPECT_EQ(figures.versions.at("").devices, 4);
    EXPECT_EQ(mStorage->ReadMetrics(Days(-30, -1, At(31, 0))).activeDevices, 3);  // November alone
    EXPECT_EQ(mStorage->ReadMetrics(Days(-58, -58, At(31, 0))).activeDevices, 1);

    // The 90 days split without overlap: November and December are 61 days; the Mondays -57, -50
    // and -43 start whole weeks, 21 days; the other 8 stand alone. The week from -36 is not used
    // whole because its last day, -30, is 1 November, which the month already covers.
    const auto cover = Server::MetricsReader::CoverDays(DAY0 - 59, DAY0 + 30);
    EXPECT_EQ(cover.months, (std::vector<std::int64_t>{DAY0 - 30, DAY0}));
    EXPECT_EQ(cover.weeks, (std::vector<std::int64_t>{DAY0 - 57, DAY0 - 50, DAY0 - 43}));
    EXPECT_EQ(cover.days, (std::vector<std::int64_t>{DAY0 - 59, DAY0 - 58, DAY0 - 36, DAY0 - 35, DAY0 - 34,
                                                     DAY0 - 33, DAY0 - 32, DAY0 - 31}));
}

TEST_P(RollupTest, EachDaysNewDevicesAreFollowedOnDayOneSevenAndThirty) {
    // Four devices form the cohort of day 0; d3 does not come back at all. The indexes 0, 1 and 2
    // of `back` and `known` stand for days 1, 7 and 30 after the first day.
    for (int device = 0; device < 4; ++device) {
        mStorage->AddDevice(Device("d" + std::to_string(device), "Store", At(0, 8)));
    }
    mStorage->AddGame({"d0", "pkg", true, 3, At(1, 8)});  // back on day 1
    mStorage->AddGame({"d1", "pkg", true, 3, At(1, 9)});
    mStorage->AddGame({"d1", "pkg", true, 3, At(1, 10)});  // twice the same day: still one device
    mStorage->AddGame({"d1", "pkg", true, 3, At(7, 9)});   // and on day 7
    mStorage->AddGame({"d2", "pkg", true, 3, At(30, 9)});  // only on day 30
    mStorage->AddDevice(Device("late", "Store", At(2, 8)));

    // Now is noon on day 8, so day 7 of the first cohort is known while day 30 is not, although
    // d2's game of day 30 is already stored.
    const auto figures = mStorage->ReadMetrics(Days(0, 2, At(8, 12)));
    ASSERT_EQ(figures.retention.size(), 3u);
    const auto& first = figures.retention[0];
    EXPECT_EQ(first.cohort, 4);
    EXPECT_EQ(first.back[0], 2);
    EXPECT_EQ(first.back[1], 1);
    EXPECT_TRUE(first.known[1]);
    EXPECT_FALSE(first.known[2]);  // day 30 has not come at day 8
    EXPECT_EQ(figures.retention[1].cohort, 0);
    EXPECT_EQ(figures.retention[2].cohort, 1);
    EXPECT_EQ(figures.retention[2].back[0], 0);

    const auto later = mStorage->ReadMetrics(Days(0, 0, At(31, 0)));
    EXPECT_TRUE(later.retention[0].known[2]);
    EXPECT_EQ(later.retention[0].back[2], 1);
}

TEST_P(RollupTest, CrashLinesAreGroupedByTheirFirstLineWithNumbersAndAddressesMasked) {
    // The variable parts are masked, so 1500 ms at 0x7ffd2a and 20 ms at 0x11aa meet in one group.
    // The address has to be matched whole: masking its digits alone would give #x#ffd#a and #x#aa,
    // two groups.
    mStorage->AddCollected({}, {Crash(TimeAt(At(0, 9)), "log", "Error on CanShowAd\nHttps Error 500",
                                      At(0, 9), {"", "a", "0.1.0", ""}),
                                Crash(TimeAt(At(0, 11)), "log", "timeout after 1500 ms at 0x7ffd2a\nstack",
                                      At(0, 11), {"", "a", "0.1.0", ""})});
    mStorage->AddCollected(
        {},
        {Crash(TimeAt(At(1, 9)), "log", "Error on CanShowAd\nConnection refused", At(1, 9),
               {"", "b", "0.2.0", ""}),
         Crash(TimeAt(At(1, 10)), "log", "timeout after 20 ms at 0x11aa", At(1, 10), {"", "a", "0.1.0", ""}),
         Crash(TimeAt(At(1, 11)), "exception", "<script>alert(1)</script>", At(1, 11))});
    const auto figures = mStorage->ReadMetrics(Days(0, 1, At(1, 23)));
    ASSERT_EQ(figures.crashGroups.size(), 3u);
    // The first two groups both have a count of 2, so their order is left open and each is found
    // by its fingerprint. The third, with a count of 1, comes last.
    const auto& canShow = figures.crashGroups[0].fingerprint == "Error on CanShowAd" ? figures.crashGroups[0]
                                                                                     : figures.crashGroups[1];
    EXPECT_EQ(canShow.fingerprint, "Error on CanShowAd");
    EXPECT_EQ(canShow.count, 2);
    EXPECT_EQ(canShow.devices, 2);
    EXPECT_EQ(canShow.versions, (std::vector<std::string>{"0.1.0", "0.2.0"}));
    EXPECT_EQ(canShow.sample, "Error on CanShowAd\nHttps Error 500");  // the first one stays the sample
    EXPECT_EQ(canShow.firstMs, At(0, 9));
    EXPECT_EQ(canShow.lastMs, At(1, 9));
    const auto& timeout = figures.crashGroups[0].fingerprint == "Error on CanShowAd" ? figures.crashGroups[1]
                                                                                     : figures.crashGroups[0];
    EXPECT_EQ(timeout.fingerprint, "timeout after # ms at <addr>");
    EXPECT_EQ(timeout.count, 2);
    EXPECT_EQ(timeout.devices, 1);
    EXPECT_EQ(figures.crashGroups[2].fingerprint, "<script>alert(#)</script>");
    EXPECT_EQ(figures.crashGroups[2].devices, 0);  // an older spool's line names no device
    EXPECT_EQ(figures.versions.at("0.1.0").crashes, 3);

    auto one = Days(1, 1, At(1, 23));
    one.version = "0.2.0";
    const auto onlyB = mStorage->ReadMetrics(one);
    ASSERT_EQ(onlyB.crashGroups.size(), 1u);
    EXPECT_EQ(onlyB.crashGroups[0].count, 1);
}

TEST_P(RollupTest, ABatchSentTwiceIsStoredAndCountedOnce) {
    const std::string hex = "0123456789abcdef0123456789abcdef";
    auto first = Event(TimeAt(At(0, 9)), "PLAYING", At(0, 9), {hex, "a", "0.1.0", "s"});
    auto sameAsUuid = first;
    sameAsUuid.origin.id = hex;  // the collector turns "01234567-89AB-…" into this form
    auto second =
        Event(TimeAt(At(0, 9)), "PLAYING", At(0, 9), {std::string(31, '0') + "1", "a", "0.1.0", "s"});
    const auto old = Event(TimeAt(At(0, 9)), "PLAYING", At(0, 9));  // an older spool: no id
    const auto crash = Crash(TimeAt(At(0, 9)), "log", "boom", At(0, 9), {std::string(32, 'c'), "a", "", ""});

    // The first call stores first, second, old and the crash; sameAsUuid has the id of first and
    // is dropped within the batch itself. On the second call old, having no id to compare, is
    // stored again. That leaves 4 event rows, old twice, and 1 crash.
    EXPECT_EQ(mStorage->AddCollected({first, sameAsUuid, second, old}, {crash}), 4u);
    EXPECT_EQ(mStorage->AddCollected({first, sameAsUuid, second, old}, {crash}),
              1u);  // only the line without id

    const auto figures = mStorage->ReadMetrics(Days(0, 0, At(0, 23)));
    ASSERT_EQ(figures.events.size(), 1u);
    EXPECT_EQ(figures.events[0].second, 4);
    EXPECT_EQ(figures.sessionsTotal, 1);
    EXPECT_EQ(figures.crashGroups.at(0).count, 1);
    EXPECT_EQ(RawRows("analytics_events"), 4);
    EXPECT_EQ(RawRows("crash_lines"), 1);
}

TEST_P(RollupTest, TheSameBatchFromManyConnectionsAtOnceIsCountedOnce) {
    std::vector<Server::AnalyticsRecord> batch;
    for (int i = 0; i < 20; ++i) {
        batch.push_back(Line("a", "0.1.0", "s", At(0, 9, i)));
    }
    std::vector<std::thread> threads;
    std::atomic<std::size_t> stored{0};
    for (int t = 0; t < 8; ++t) {
        // The threads send the same records with the same ids, so their calls race to store each
        // one. A sum of 20 means that no line was reported as stored by two calls.
        threads.emplace_back([&] { stored += mStorage->AddCollected(batch, {}); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(stored, 20u);
    const auto figures = mStorage->ReadMetrics(Days(0, 0, At(0, 23)));
    EXPECT_EQ(figures.events.at(0).second, 20);
    EXPECT_EQ(figures.sessionsTotal, 1);
    // The lines run from minute 0 to minute 19; a session added by several threads would come out
    // longer.
    EXPECT_EQ(figures.sessionMsTotal, 19 * MINUTE);
    EXPECT_EQ(Values(figures.activeByDay), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(Values(figures.newByDay), (std::vector<std::int64_t>{1}));
}

TEST_P(RollupTest, PruningTakesTheOldRawLinesAndLeavesTheFiguresAndCrashSamples) {
    mStorage->AddCollected(
        {Line("a", "0.1.0", "s", At(0, 9)), Line("a", "0.1.0", "s", At(0, 10))},
        {Crash(TimeAt(At(0, 9)), "log", "Error on SendAdShown\nx", At(0, 9), {"", "a", "", ""})});
    mStorage->AddCollected({Line("a", "0.1.0", "s2", At(5, 9))},
                           {Crash(TimeAt(At(5, 9)), "log", "later", At(5, 9))});
    int batches = 0;
    // A call takes part of the old lines and returns true while it found some, so it is repeated
    // until false; the limit of 100 ends the loop should that not happen. The lines of day 0 lie
    // in two hours, 09:00 and 10:00, hence at least 2 rounds.
    while (mStorage->PruneRawLines(At(3, 0)) && batches < 100) {
        ++batches;
    }
    EXPECT_GE(batches, 2);  // an hour at a time
    EXPECT_EQ(RawRows("analytics_events"), 1);
    EXPECT_EQ(RawRows("crash_lines"), 1);
    EXPECT_FALSE(mStorage->PruneRawLines(At(3, 0)));

    // Day 0 still shows its 2 events although their raw lines are gone, and the crash group must
    // hold its own copy of the sample text for the same reason.
    const auto figures = mStorage->ReadMetrics(Days(0, 5, At(5, 23)));
    EXPECT_EQ(figures.series[0].events, 2);
    EXPECT_EQ(figures.series[5].events, 1);
    ASSERT_EQ(figures.crashGroups.size(), 2u);
    bool sampleKept = false;
    for (const auto& group : figures.crashGroups) {
        sampleKept = sampleKept || group.sample == "Error on SendAdShown\nx";
    }
    EXPECT_TRUE(sampleKept);
}

TEST_P(RollupTest, ThePrunerKeepsTheConfiguredDaysAndNoneWhenToldToKeepAll) {
    mStorage->AddCollected({Line("a", "0.1.0", "s", At(0, 9)), Line("a", "0.1.0", "s", At(2, 9))}, {});
    // The pruners take their time from this variable, so the test sets the date without waiting.
    // In their second argument, the days to keep, 0 means keep everything.
    std::int64_t now = At(3, 12);
    Server::RawLinePruner keepAll(
        *mStorage, 0, [&] { return now; }, false);
    EXPECT_EQ(keepAll.PruneDue(), 0);
    EXPECT_EQ(RawRows("analytics_events"), 2);
    Server::RawLinePruner keepTwo(
        *mStorage, 2, [&] { return now; }, false);
    EXPECT_EQ(keepTwo.PruneDue(), 1);  // the line of day 0; day 2 is within two days of day 3
    EXPECT_EQ(RawRows("analytics_events"), 1);
    EXPECT_EQ(keepTwo.PruneDue(), 0);
}

TEST_P(RollupTest, EventsStoredBeforeTheRollupsAreCountedAfterTheUpgrade) {
    // A database of the first schema, with events in it, opened by this version.
    mStorage.reset();
    std::string url = GetParam() == "sqlite" ? "sqlite:" + mFolder.File("older.db")
                                             : ServerTest::SharedPostgres().NewDatabase();
    {
        // The rows go in by plain SQL into a schema with just the first migration applied, so
        // nothing but raw events exists. The block closes this connection before the storage opens
        // the database.
        std::unique_ptr<Server::SqlDatabase> older;
        if (GetParam() == "sqlite") {
            older = std::make_unique<Server::SqliteDatabase>(url.substr(7));
        } else {
            older = std::make_unique<Server::PostgresDatabase>(url, 1);
        }
        Server::ApplyMigrations(*older, {Server::SchemaMigrations().front()});
        older->Write([](Server::SqlSession& s) {
            for (const auto& [name, hour] :
                 std::vector<std::pair<std::string, std::int64_t>>{{"PLAYING", DAY0 * 24 + 9},
                                                                   {"PLAYING", DAY0 * 24 + 9},
                                                                   {"SCREEN_EVENT", (DAY0 + 1) * 24}}) {
                s.Run(
                    "INSERT INTO analytics_events (event_time, name, params, hour, received_ms) "
                    "VALUES ($1, $2, '[]', $3, $4)",
                    {std::string("t"), name, hour, hour * MS_PER_HOUR});
            }
        });
    }
    // Two PLAYING rows on day 0 and one SCREEN_EVENT on day 1 must now be in the figures, though
    // no write of the storage put them there.
    mStorage = Server::OpenStorage(url, 2);
    const auto figures = mStorage->ReadMetrics(Days(0, 1, At(1, 23)));
    ASSERT_EQ(figures.series.size(), 2u);
    EXPECT_EQ(figures.series[0].events, 2);
    EXPECT_EQ(figures.series[1].events, 1);
    EXPECT_EQ(mStorage->ReadStats(1).events.at("PLAYING"), 2);
    // And new lines add to them.
    mStorage->AddCollected({Line("a", "0.1.0", "s", At(0, 9))}, {});
    EXPECT_EQ(mStorage->ReadMetrics(Days(0, 1, At(1, 23))).series[0].events, 3);
}

// Runs each test above once per database. The parameter is what SetUp compares with "sqlite", and
// it also ends the test's name, where letters, digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(Databases, RollupTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace

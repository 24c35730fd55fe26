/*
 * Turns each record into sums, device sightings, session spans and crash groups, which Flush then
 * writes through one session. The record handlers first call Seen, which settles the version and
 * test flag a record counts under, and then add their own sums with that result. The counter is
 * shared: the session spans and the newly added device rows put their share into it during Flush,
 * so it has to be written last.
 */
#include "server/Rollups.h"

#include "server/CrashFingerprint.h"
#include "server/MetricTime.h"
#include "server/RollupNames.h"

namespace Server {

namespace {

constexpr const char* DEVELOPER_BUILD = "DeveloperBuild";

std::string Clipped(const std::string& value, std::size_t limit) {
    if (value.size() <= limit) {
        return value;
    }
    // value[end] is the first byte dropped. While it is a continuation byte (10xxxxxx) the cut
    // moves back, so a whole character goes. With limit 100 and a two-byte character at bytes 99
    // and 100, end becomes 99.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) {
        --end;  // not inside a UTF-8 sequence
    }
    return value.substr(0, end);
}

}  // namespace

void Rollups::Prepare(const std::vector<std::string>& devices) {
    mProfiles.Load(mSession, devices);
}

Attribution Rollups::Seen(const std::string& device, const std::string& lineVersion, std::int64_t ms,
                          std::optional<bool> test) {
    // A record without a device still counts in the sums, under its own version, but touches
    // neither a profile nor the distinct devices.
    if (device.empty()) {
        return {{}, 0, lineVersion, test.value_or(false)};
    }
    auto& profile = mProfiles.Sighted(device, ms);
    if (test) {
        mProfiles.SetTest(profile, *test);
    }
    if (!lineVersion.empty()) {
        // Copied before NamedVersion gets the profile to work on, because the -1 below must hit
        // the same version the device was first counted under. A profile that is still new is left
        // out: its +1 is only added in Flush, which reads firstVersion then.
        const std::string before = profile.firstVersion;
        if (mProfiles.NamedVersion(profile, lineVersion, ms) && !profile.isNew) {
            // Counted as new under no version when it first came; now its version is known.
            mCounter.Add(Rollup::NEW_DEVICES, profile.firstMs, before, profile.firstTest, {}, {}, {}, -1);
            mCounter.Add(Rollup::NEW_DEVICES, profile.firstMs, lineVersion, profile.firstTest);
        }
    }
    // Built after SetTest and NamedVersion, so it carries what this record taught. The version on
    // the line wins over the profile's.
    Attribution who{device, profile.number, lineVersion.empty() ? profile.version : lineVersion,
                    profile.test};
    mSets.Add(Rollup::DEVICES, {}, ms, who, true);
    return who;
}

void Rollups::DeviceReport(const DeviceRecord& record) {
    // Passes a definite true or false, so a report can also clear the flag; handlers that pass
    // nothing leave it as the profile has it.
    Seen(record.uid, {}, record.receivedMs, record.installMode == DEVELOPER_BUILD);
}

void Rollups::NameChange(const NameRecord& record) {
    Seen(record.uid, {}, record.receivedMs);
}

void Rollups::AdEvent(const AdEventRecord& record) {
    const auto who = Seen(record.uid, {}, record.receivedMs);
    mCounter.Add(Rollup::ADS, record.receivedMs, who.version, who.test, record.placement, record.kind);
}

void Rollups::AdQuery(const AdQueryRecord& record, bool allowed) {
    const auto who = Seen(record.uid, {}, record.receivedMs);
    // An allowed query adds to both "asked" and "allowed", so "allowed" is a part of "asked" and
    // the two must not be added up.
    mCounter.Add(Rollup::ADS, record.receivedMs, who.version, who.test, record.placement, "asked");
    if (allowed) {
        mCounter.Add(Rollup::ADS, record.receivedMs, who.version, who.test, record.placement, "allowed");
    }
}

void Rollups::Game(const GameRecord& record) {
    const auto who = Seen(record.uid, {}, record.receivedMs);
    mCounter.Add(Rollup::GAMES, record.receivedMs, who.version, who.test, std::to_string(record.rounds),
                 record.won ? "1" : "0");
}

void Rollups::Event(const AnalyticsRecord& record) {
    const auto ms = CountedTime(record.time, record.receivedMs);
    // The first run's "Device Data" event names the install mode as the device report does.
    // A development build marks its lines; without the mark the device's report says.
    std::optional<bool> test;
    if (record.origin.test) {
        test = true;
    }
    if (record.name == "Device Data") {
        for (const auto& [name, value] : record.parameters) {
            if (name == "InstallMode") {
                // A mark already set on the line survives any InstallMode value. Without the mark,
                // another install mode gives an explicit false instead of no statement.
                test = test.value_or(false) || value == DEVELOPER_BUILD;
            }
        }
    }
    const auto who = Seen(record.origin.device, record.origin.version, ms, test);
    mCounter.Add(Rollup::EVENTS, ms, who.version, who.test, record.name);
    // Values that share their first VALUE_LIMIT bytes fall into one sum.
    for (const auto& [name, value] : record.parameters) {
        mCounter.Add(Rollup::PARAMS, ms, who.version, who.test, record.name, name,
                     Clipped(value, VALUE_LIMIT));
    }
    if (!record.origin.session.empty()) {
        mSessions.Add(record.origin.session, who, ms);
    }
}

void Rollups::Crash(const CrashRecord& record) {
    const auto ms = CountedTime(record.time, record.receivedMs);
    // Only true or nothing is passed: an unmarked crash does not prove that the device is no test
    // device.
    const auto who = Seen(record.origin.device, record.origin.version, ms,
                          record.origin.test ? std::optional<bool>(true) : std::nullopt);
    const auto fingerprint = CrashFingerprint(record.text);
    mCounter.Add(Rollup::CRASHES, ms, who.version, who.test, fingerprint);
    mSets.Add(Rollup::CRASH_DEVICES, fingerprint, ms, who, false);
    mCrashGroups.Add(fingerprint, record.kind, record.text, record.time, ms);
    if (!record.origin.session.empty()) {
        mSessions.Add(record.origin.session, who, ms);
    }
}

void Rollups::CountReturningDevices(const std::vector<DeviceSets::Row>& added) {
    for (const auto& row : added) {
        if (row.metric != Rollup::DEVICES) {
            continue;
        }
        // The row already names its span and bucket, so AddTo takes them as they are, where Add
        // would work out an hour and a day from a time.
        mCounter.AddTo({Rollup::DEVICES, row.span, row.bucket, row.version, row.test, {}, {}, {}}, 1);
        // A device's first row of a day (counted once, among all devices of every
        // version) tells whether its cohort came back on day 1, 7 or 30.
        if (row.span != Rollup::DAY || row.version != Rollup::ANY_VERSION ||
            row.test != Rollup::ALL_DEVICES) {
            continue;
        }
        const auto* profile = mProfiles.Find(mSets.Device(row.device));
        if (profile == nullptr) {
            continue;
        }
        const auto cohort = DayOf(profile->firstMs);
        // Both are day numbers. A cohort of day 20000 seen on day 20007 gives 7, which adds one to
        // "d7" in bucket 20000: the sum belongs to the day the device first came, not to the day
        // it returned.
        const auto after = row.bucket - cohort;
        if (after == 1 || after == 7 || after == 30) {
            mCounter.AddTo({Rollup::RETAINED,
                            Rollup::DAY,
                            cohort,
                            profile->firstVersion,
                            profile->firstTest ? Rollup::TEST : Rollup::NOT_TEST,
                            "d" + std::to_string(after),
                            {},
                            {}},
                           1);
        }
    }
}

void Rollups::Flush() {
    // Sessions and device sets go first because both still add to mCounter. New devices are
    // counted only now, when every record has been handed over, so a version learnt from a later
    // record of the same write is the one used.
    mSessions.Flush(mSession, mCounter);
    CountReturningDevices(mSets.Flush(mSession));
    for (const auto& [device, profile] : mProfiles.All()) {
        if (profile.isNew) {
            mCounter.Add(Rollup::NEW_DEVICES, profile.firstMs, profile.firstVersion, profile.firstTest);
        }
    }
    mCrashGroups.Flush(mSession);
    mProfiles.Save(mSession);
    mCounter.Flush(mSession);
}

}  // namespace Server

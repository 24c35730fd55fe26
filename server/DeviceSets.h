#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "server/Attribution.h"
#include "server/SqlDatabase.h"

namespace Server {

// Which devices were seen in which hour, day, week and month (device_sets): the
// rows one transaction adds, written by one multi-row insert that reports back
// the rows that were new, so that distinct counts can be kept as sums.
class DeviceSets {
public:
    struct Row {
        std::string metric;
        std::string key;
        std::string span;
        std::string version;
        int test = 0;
        std::int64_t bucket = 0;
        std::int64_t device = 0;  // its number
        auto operator<=>(const Row&) const = default;
    };

    // The device was seen at ms: its rows under its own version and every
    // version, among all devices and, unless a test device, among the others.
    // withCalendar adds the week and month to the hour and day.
    void Add(const std::string& metric, const std::string& key, std::int64_t ms, const Attribution& who,
             bool withCalendar);
    // Writes the rows; returns those that were not stored before.
    std::vector<Row> Flush(SqlSession& session);

    // The device a number stands for, among those added.
    const std::string& Device(std::int64_t number) const { return mDevices.at(number); }

private:
    std::set<Row> mRows;
    std::map<std::int64_t, std::string> mDevices;
};

}  // namespace Server

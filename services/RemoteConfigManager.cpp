/*
 * Sets defaults, starts a fetch, and on its answer activates the new values and logs the keys
 * before handing on the caller's callback. The readers ask the client afresh at each call, so they
 * keep no copy that could go stale. The advertising game id is kept as a number shifted by a fixed
 * offset and is turned back when read. A value that cannot be turned back gives nullopt instead of
 * an exception.
 */
#include "services/RemoteConfigManager.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"

namespace Game {

namespace {

void Say(const std::string& text) {
    MyLogger::Log(nullptr, std::string(RemoteConfigManager::_TAG) + " " + text);
}

std::string DateTimeText(platform::RemoteConfigClient::TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    // The format gives 19 characters for a four-digit year, so the 32-byte buffer has room for it
    // and the terminator.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// A 32-bit signed decimal integer with blanks around and a sign allowed.
long long ParseInt32(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t\r\n");
    std::size_t end = text.find_last_not_of(" \t\r\n");
    // Both searches fail together on empty or all-blank text, so checking start covers end as
    // well.
    if (start == std::string::npos) {
        throw std::invalid_argument("Input string was not in a correct format.");
    }
    const std::string digits = text.substr(start, end - start + 1);
    // Skips one sign; a sign with no digits after it is then rejected, as is any other non-digit
    // such as in "12a4".
    std::size_t first = digits[0] == '+' || digits[0] == '-' ? 1 : 0;
    if (first == digits.size() || digits.find_first_not_of("0123456789", first) != std::string::npos) {
        throw std::invalid_argument("Input string was not in a correct format.");
    }
    // strtoll sets errno only on failure and never clears it, so an old ERANGE would otherwise
    // reject a good number.
    errno = 0;
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    // ERANGE catches what overflows long long; the limits catch what fits there but not in 32
    // bits, such as 2147483648.
    if (errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw std::out_of_range("Value was either too large or too small for an Int32.");
    }
    return value;
}

}  // namespace

RemoteConfigManager::RemoteConfigManager(platform::RemoteConfigClient& client) : mClient(client) {
    Say("Constructor Called...");
}

void RemoteConfigManager::Initialize(std::function<void()> done) {
    Say("Initialize Called...");
    // Defaults go in before the fetch starts, so the keys have values whatever the fetch brings.
    mClient.SetDefaults(nlohmann::json{
        {"show_ads", false}, {"gameid_android", ""}, {"gameid_apple", ""}, {"sever_data", ""}});
    FetchDataAsync(std::move(done));
}

void RemoteConfigManager::FetchDataAsync(std::function<void()> done) {
    Say("Fetching data...");
    // The callback captures this, so the manager must still exist when the fetch answers.
    // Activation is handled before done runs, so done can already read the new values.
    mClient.Fetch([this, done = std::move(done)](bool succeeded) {
        FetchComplete(succeeded ? FetchTaskStatus::Completed : FetchTaskStatus::Faulted);
        ActionExtension::Run(done);
    });
}

void RemoteConfigManager::FetchComplete(FetchTaskStatus fetchTask) {
    // This switch only logs the task's outcome; whether anything is activated depends on the
    // client's own status below.
    switch (fetchTask) {
        case FetchTaskStatus::Canceled:
            Say("Fetch canceled.");
            break;
        case FetchTaskStatus::Faulted:
            Say("Fetch encountered an error.");
            break;
        case FetchTaskStatus::Completed:
            Say("Fetch completed successfully!");
            break;
    }
    using Status = platform::RemoteConfigClient::LastFetchStatus;
    using Reason = platform::RemoteConfigClient::FetchFailureReason;
    const auto& info = mClient.Info();
    switch (info.status) {
        case Status::Pending:
            // Returns without activating; the callback from FetchDataAsync still runs afterwards.
            Say("Latest Fetch call still pending.");
            return;
        case Status::Failure:
            if (info.reason == Reason::Throttled) {
                Say("Fetch throttled until " + DateTimeText(info.throttledUntil));
            } else if (info.reason == Reason::Error) {
                Say("Fetch failed for unknown reason");
            }
            return;
        case Status::Success:
            // Activation comes before the key listing, so the list shows the state the readers
            // will see.
            mClient.Activate();
            MyLogger::Log(nullptr, std::string(_TAG) + " Remote data loaded and ready (last fetch time " +
                                       DateTimeText(info.lastFetchTime) + ").");
            DisplayAllKeys();
            return;
    }
}

void RemoteConfigManager::DisplayAllKeys() {
    Say("Current Keys:");
    for (const std::string& key : mClient.Keys()) {
        MyLogger::Log(nullptr, std::string(_TAG) + "     " + key);
    }
}

bool RemoteConfigManager::CanShowAds() {
    const bool showAds = mClient.GetBoolean("show_ads");
    MyLogger::Log(nullptr, std::string(_TAG) + " show_ads[" + ToText(showAds) + "]");
    return showAds;
}

std::optional<std::string> RemoteConfigManager::getAdsGameID() {
    const std::string text = mClient.GetString("gameid_android");
    Say("gameid_android[" + text + "]");
    return DecryptGameId(text);
}

std::optional<std::string> RemoteConfigManager::DecryptGameId(
    const std::optional<std::string>& valueFromRemote) {
    // The length counts blanks and a sign too; anything of 6 characters or fewer is taken as no id
    // and skips parsing.
    if (!valueFromRemote || valueFromRemote->size() <= 6) {
        return std::nullopt;
    }
    try {
        // For example "5711234" gives 5711234 - 4711000 = 1000234. The subtraction is done in long
        // long, so even the lowest 32-bit value does not overflow.
        const std::string result = std::to_string(ParseInt32(*valueFromRemote) - GAME_ID_OFFSET);
        Say("DecryptGameId decryptedValue[" + result + "]");
        return result;
    } catch (const std::exception& exception) {
        Say(std::string("DecryptGameId e[") + exception.what() + "]");
        return std::nullopt;
    }
}

std::string RemoteConfigManager::GetServerDetails() {
    const std::string text = mClient.GetString("sever_data");
    Say("GetServerDetails[" + text + "]");
    return text;
}

}  // namespace Game

/*
 * Fetches one JSON document over HTTP and serves its members as configuration values laid over a
 * set of defaults. A fetched document waits in mFetched until Activate moves it to mActive, and
 * lookups read mActive before mDefaults, so a fetch alone changes no value. mState carries the
 * outcome and the throttle; its times and the activated values are written to the state file,
 * which the constructor reads back. Callbacks hold a weak reference to mLife and do nothing once
 * the client is gone.
 */
#include "platform/standins/RemoteConfigClient.h"

#include <algorithm>
#include <cctype>

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "platform/device/UserNotice.h"
#include "platform/files/FileUtil.h"

namespace platform {

namespace {

constexpr std::size_t MAX_STATE_BYTES = 4 * 1024 * 1024;
// Copying, comparing and writing a JSON value recurse once per level: a
// document nested deeper than this (hostile or broken) would overflow the stack.
constexpr int MAX_LEVELS = 64;

// The JSON value of `text`, or a discarded value when the text is not JSON or
// nests more than `levels` arrays and objects.
nlohmann::json ParseBounded(const std::string& text, int levels) {
    // Depth counts from 0 at the outermost value, so with 64 levels the depths 0 to 63 pass and
    // the 65th nested array or object sets the flag. The flag is needed because a callback that
    // returns false merely drops that element: the parser could still hand back the rest as a
    // valid document.
    bool tooDeep = false;
    nlohmann::json value = nlohmann::json::parse(
        text,
        [&tooDeep, levels](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            using Event = nlohmann::json::parse_event_t;
            if ((event == Event::object_start || event == Event::array_start) && depth >= levels) {
                tooDeep = true;
            }
            return !tooDeep;  // once too deep, nothing more is built
        },
        false);
    return tooDeep ? nlohmann::json(nlohmann::json::value_t::discarded) : value;
}

// Cuts to whole milliseconds since the epoch. An unset time point becomes 0 and loads as the same
// past moment, so it does not throttle.
long long Milliseconds(RemoteConfigClient::TimePoint time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

RemoteConfigClient::TimePoint FromMilliseconds(long long milliseconds) {
    return RemoteConfigClient::TimePoint(std::chrono::milliseconds(milliseconds));
}

// Retry-After is either seconds or an HTTP date.
std::chrono::seconds RetryAfter(const HttpClient& http, const HttpResult& result,
                                RemoteConfigClient::TimePoint now) {
    const auto found = result.headers.find("retry-after");
    if (found == result.headers.end()) {
        return RemoteConfigClient::DEFAULT_THROTTLE;
    }
    const std::string& text = found->second;
    // An empty value must be ruled out first: all_of holds for an empty range, and stoll throws on
    // a text without digits.
    if (!text.empty() &&
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        // Twelve digits keep stoll within range however long the header is; "120" gives 120
        // seconds, and RetryDelay caps the huge ones.
        return std::chrono::seconds(std::stoll(text.substr(0, 12)));
    }
    const std::optional<std::time_t> date = http.ParseDate(text);
    if (!date) {
        return RemoteConfigClient::DEFAULT_THROTTLE;
    }
    const auto until = std::chrono::system_clock::from_time_t(*date);
    // A date 90 seconds ahead gives 90 seconds; one already past gives 0, so the next fetch may go
    // out at once.
    return std::max(std::chrono::seconds(0), std::chrono::duration_cast<std::chrono::seconds>(until - now));
}

// Caps both forms of the header, so a far-off date or a huge number throttles for one day at most.
std::chrono::seconds RetryDelay(const HttpClient& http, const HttpResult& result,
                                RemoteConfigClient::TimePoint now) {
    return std::min(RetryAfter(http, result, now), RemoteConfigClient::LONGEST_THROTTLE);
}

// The characters pass through unsigned char because std::tolower is undefined for negative values.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

// STATE_FILE is appended as it is, so a non-empty dataFolder must end with its separator. An empty
// one turns keeping off: Load and Save both return early on an empty path.
RemoteConfigClient::RemoteConfigClient(HttpClient& http, MainThreadQueue& queue, std::string dataFolder,
                                       std::string address, std::function<TimePoint()> now)
    : mHttp(http),
      mQueue(queue),
      mStatePath(dataFolder.empty() ? std::string() : dataFolder + STATE_FILE),
      mAddress(std::move(address)),
      mNow(std::move(now)) {
    Load();
}

// Replaces the earlier defaults as a whole rather than merging them. Anything but an object is
// ignored, because Keys and Value rely on mDefaults having named members.
void RemoteConfigClient::SetDefaults(const nlohmann::json& defaults) {
    if (defaults.is_object()) {
        mDefaults = defaults;
    }
}

void RemoteConfigClient::Fetch(std::function<void(bool)> done) {
    mState.status = LastFetchStatus::Pending;
    const TimePoint now = mNow();
    if (now < mState.throttledUntil || mAddress.empty()) {
        const bool throttled = now < mState.throttledUntil;
        // Posted rather than run here, so `done` is not called from inside Fetch and the status
        // stays Pending until the callback runs, as with a real request. The reason is settled
        // now, since the throttle may have run out by then.
        mQueue.Post([this, life = std::weak_ptr<int>(mLife), throttled, done = std::move(done)] {
            if (life.expired()) {
                return;
            }
            mState.status = LastFetchStatus::Failure;
            mState.reason = throttled ? FetchFailureReason::Throttled : FetchFailureReason::Error;
            Game::ActionExtension::Run(done, false);
        });
        return;
    }
    HttpRequest request;
    request.url = mAddress;
    request.timeouts = FETCH_TIMEOUTS;
    mHttp.Send(std::move(request),
               [this, life = std::weak_ptr<int>(mLife), done = std::move(done)](const HttpResult& result) {
                   if (!life.expired()) {
                       Complete(result, done);
                   }
               });
}

void RemoteConfigClient::Complete(const HttpResult& result, const std::function<void(bool)>& done) {
    const TimePoint now = mNow();
    // Failure is assumed and the one good path overrides it; `done` is told what this status ends
    // up as. A failed fetch leaves mFetched alone, so an earlier document that was not yet
    // activated can still be activated.
    mState.status = LastFetchStatus::Failure;
    if (result.IsSuccessStatus()) {
        nlohmann::json document = ParseBounded(result.body, MAX_LEVELS);
        if (document.is_object()) {
            mFetched = std::move(document);
            mState.status = LastFetchStatus::Success;
            mState.reason = FetchFailureReason::None;
            mState.lastFetchTime = now;
        } else {
            mState.reason = FetchFailureReason::Invalid;
        }
    } else if (!result.transportFailed && result.status == 429) {
        mState.reason = FetchFailureReason::Throttled;
        mState.throttledUntil = now + RetryDelay(mHttp, result, now);
        // Written at once so that a restart does not escape the throttle.
        Save();
    } else {
        mState.reason = FetchFailureReason::Error;
        Game::MyLogger::LogWarning(this, [&] {
            return "fetch of " + mAddress +
                   " failed: " + (result.transportFailed ? result.transportError : result.statusLine);
        });
    }
    Game::ActionExtension::Run(done, mState.status == LastFetchStatus::Success);
}

bool RemoteConfigClient::Activate() {
    if (mFetched.is_null()) {
        return false;
    }
    // Compared before the move, which empties mFetched. An identical document gives false but is
    // still saved, because the fetch time has moved on.
    const bool changed = mFetched != mActive;
    mActive = std::move(mFetched);
    // Null marks that nothing is waiting, so a second Activate without a new fetch returns false
    // at its first check.
    mFetched = nullptr;
    Save();
    return changed;
}

std::vector<std::string> RemoteConfigClient::Keys() const {
    std::vector<std::string> keys;
    for (const nlohmann::json* values : {&mDefaults, &mActive}) {
        for (const auto& [key, value] : values->items()) {
            keys.push_back(key);
        }
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first: defaults a, b
    // and activated b, c give a, b, c.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// The pointer leads into mActive or mDefaults, so it must not be held across Activate or
// SetDefaults. An activated null counts as found and hides the default: GetString then gives empty
// text and GetBoolean false.
const nlohmann::json* RemoteConfigClient::Value(const std::string& key) const {
    for (const nlohmann::json* values : {&mActive, &mDefaults}) {
        if (const auto found = values->find(key); found != values->end()) {
            return &*found;
        }
    }
    return nullptr;
}

std::string RemoteConfigClient::GetString(const std::string& key) const {
    const nlohmann::json* value = Value(key);
    if (value == nullptr || value->is_null()) {
        return {};
    }
    return value->is_string() ? value->get<std::string>() : value->dump();
}

bool RemoteConfigClient::GetBoolean(const std::string& key) const {
    const nlohmann::json* value = Value(key);
    if (value == nullptr) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number()) {
        return value->get<double>() != 0.0;
    }
    if (value->is_string()) {
        const std::string text = Lowered(value->get<std::string>());
        return text == "true" || text == "1" || text == "yes" || text == "on";
    }
    return false;
}

void RemoteConfigClient::Load() {
    if (mStatePath.empty()) {
        return;
    }
    const FileUtil::ReadOutcome read = FileUtil::ReadBounded(mStatePath, MAX_STATE_BYTES);
    if (read.status == FileUtil::ReadStatus::Missing) {
        return;
    }
    if (read.status == FileUtil::ReadStatus::Unreadable) {
        mKeep = false;  // it may be fine for someone else: never replace it
        UserNotice::Warn(this, "Cannot read the kept remote configuration " + mStatePath + " (" +
                                   read.reason + "): defaults apply, and what is fetched is not kept");
        return;
    }
    // A file that was found but not read whole becomes a null value here, so it fails the object
    // check below and is set aside like a damaged one.
    const nlohmann::json state =
        read.status == FileUtil::ReadStatus::Ok
            ? ParseBounded(read.content, MAX_LEVELS + 1)  // the document sits in "activated"
            : nlohmann::json();
    // `contains` has to come before the lookup: operator[] on a const JSON object is undefined for
    // a missing key.
    if (!state.is_object() || !state.contains("activated") || !state["activated"].is_object()) {
        SetAside(read.status == FileUtil::ReadStatus::Ok ? "damaged" : read.reason);
        return;
    }
    mActive = state["activated"];
    mState.lastFetchTime = FromMilliseconds(state.value("last_fetch_time", 0LL));
    mState.throttledUntil = FromMilliseconds(state.value("throttled_until", 0LL));
}

void RemoteConfigClient::SetAside(const std::string& reason) {
    // Moving the file away frees the path for the next Save. If that fails, mKeep goes false so
    // that Save cannot overwrite what is there.
    const std::string aside = FileUtil::MoveAside(mStatePath, "corrupt");
    if (aside.empty()) {
        mKeep = false;
        UserNotice::Warn(this,
                         "The kept remote configuration " + mStatePath + " is unreadable (" + reason +
                             ") and cannot be moved aside: defaults apply, and what is fetched is not kept");
        return;
    }
    UserNotice::Warn(this, "The kept remote configuration was unreadable (" + reason + "), moved to " +
                               aside + "; defaults apply until a fetch succeeds");
}

void RemoteConfigClient::Save() {
    if (mStatePath.empty() || !mKeep) {
        return;
    }
    const nlohmann::json state{{"activated", mActive},
                               {"last_fetch_time", Milliseconds(mState.lastFetchTime)},
                               {"throttled_until", Milliseconds(mState.throttledUntil)}};
    // Compact: indenting every level could make the kept file many times the
    // fetched document, past what Load reads.
    if (!FileUtil::WriteAtomically(mStatePath, state.dump()) && !mSaveFailureSaid) {
        // Said once per client; later saves still try to write.
        mSaveFailureSaid = true;
        UserNotice::Warn(this, "Cannot keep the remote configuration in " + mStatePath +
                                   ": a later run that cannot fetch runs on defaults");
    }
}

}  // namespace platform

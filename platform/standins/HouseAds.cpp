/*
 * Simulates an advertisement service: placements load after a delay, become ready or unfilled, and
 * are shown through a presenter while listeners hear each step. Initialize starts the first loads,
 * and every finished full-screen show starts the next load of its placement. Show, the time limit
 * and the presenter's report meet in Finish, where mActiveShow lets only the first ending count.
 * Delayed work holds a weak pointer to mLife, so it does nothing once the object is gone.
 */
#include "platform/standins/HouseAds.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {
// Accepts "12345" but not "", "-5" or "12a".
bool IsDecimalNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

HouseAds::HouseAds(Delay delay, CreativeCheck creatives)
    : mDelay(std::move(delay)), mCreatives(std::move(creatives)) {
    for (const char* placement : {VIDEO, SCOREBOARD_INTERSTITIAL, DEFAULT_BANNER}) {
        // Entered up front, because Initialize loads exactly the placements found in this map.
        mPlacements[placement] = PlacementState::NotAvailable;
    }
}

template <class F>
void HouseAds::Tell(F&& event) {
    // A listener may remove itself while it is told.
    const std::vector<Listener*> listeners = mListeners;
    // A listener removed by an earlier one in the same round is skipped; one added during the
    // round first hears the next event.
    for (Listener* listener : listeners) {
        if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end()) {
            event(*listener);
        }
    }
}

void HouseAds::Initialize(const std::string& gameId, bool testMode) {
    if (mInitialized) {
        return;
    }
    if (!IsDecimalNumber(gameId)) {
        Tell([&](Listener& listener) {
            listener.OnError("initialization failed: invalid game id [" + gameId + "]");
        });
        // Still not initialized, so a later call with a valid id can succeed.
        return;
    }
    mInitialized = true;
    mTestMode = testMode;
    for (auto& [placement, state] : mPlacements) {
        // Load only assigns to a key that is already there, so the loop over the map stays valid.
        Load(placement);
    }
}

void HouseAds::Load(const std::string& placementId) {
    mPlacements[placementId] = PlacementState::Waiting;
    mDelay(LOAD_SECONDS, [this, life = std::weak_ptr<int>(mLife), placementId] {
        if (life.expired()) {
            return;
        }
        // Without a check function every placement fills.
        if (mCreatives && !mCreatives(placementId)) {
            mPlacements[placementId] = PlacementState::NoFill;
            Tell(
                [&](Listener& listener) { listener.OnError("no fill for placement [" + placementId + "]"); });
            return;
        }
        mPlacements[placementId] = PlacementState::Ready;
        Tell([&](Listener& listener) { listener.OnReady(placementId); });
    });
}

void HouseAds::AddListener(Listener* listener) {
    if (listener != nullptr &&
        std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end()) {
        mListeners.push_back(listener);
    }
}

void HouseAds::RemoveListener(Listener* listener) {
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
}

bool HouseAds::IsReady(const std::string& placementId) const {
    return GetPlacementState(placementId) == PlacementState::Ready;
}

HouseAds::PlacementState HouseAds::GetPlacementState(const std::string& placementId) const {
    const auto found = mPlacements.find(placementId);
    // An unknown placement is reported as not available and is not added to the map.
    return found == mPlacements.end() ? PlacementState::NotAvailable : found->second;
}

void HouseAds::Show(const std::string& placementId) {
    if (!IsReady(placementId) || mPresenter == nullptr || mActiveShow != 0) {
        // The first reason that applies is given: before Initialize it is "not initialized", even
        // when the presenter is missing too.
        const std::string why = !mInitialized           ? "not initialized"
                                : mPresenter == nullptr ? "nothing can show it"
                                : mActiveShow != 0      ? "another advertisement is showing"
                                                        : "placement not ready";
        Tell([&](Listener& listener) { listener.OnError("cannot show [" + placementId + "]: " + why); });
        // A failed start also ends with OnFinish, so that a caller waiting for the end of the show
        // gets one.
        Tell([&](Listener& listener) { listener.OnFinish(placementId, ShowResult::Failed); });
        return;
    }
    // Zero in mActiveShow means that nothing is showing. A new number for each show tells late
    // callbacks apart: a report for show 4 that arrives during show 5 is ignored.
    const int showNumber = ++mShowNumber;
    mActiveShow = showNumber;
    mPlacements[placementId] = PlacementState::Waiting;  // its next creative
    Tell([&](Listener& listener) { listener.OnStart(placementId); });
    const auto life = std::weak_ptr<int>(mLife);
    // Set before presenting, so that a presenter that never reports cannot block later shows.
    mDelay(SHOW_LIMIT_SECONDS, [this, life, placementId, showNumber] {
        if (!life.expired() && mActiveShow == showNumber) {
            if (mPresenter != nullptr) {
                // If dismissing makes the presenter report at once, that result stands and the
                // Finish below finds the show ended.
                mPresenter->DismissFullScreen();
            }
            Finish(placementId, ShowResult::Failed, showNumber);
        }
    });
    mPresenter->PresentFullScreen(placementId, mTestMode,
                                  [this, life, placementId, showNumber](ShowResult result) {
                                      if (!life.expired()) {
                                          Finish(placementId, result, showNumber);
                                      }
                                  });
}

void HouseAds::Finish(const std::string& placementId, ShowResult result, int showNumber) {
    if (mActiveShow != showNumber) {
        return;  // ended already (by the time limit, or reported twice)
    }
    // Cleared before the listeners are told, so that one of them can show another ready placement
    // from OnFinish. This placement is still Waiting then; its load starts afterwards.
    mActiveShow = 0;
    Tell([&](Listener& listener) { listener.OnFinish(placementId, result); });
    Load(placementId);
}

void HouseAds::ShowBanner(const std::string& placementId, BannerCallbacks callbacks) {
    // A running full-screen show does not stop a banner, and showing one leaves its placement's
    // state alone.
    if (!IsReady(placementId) || mPresenter == nullptr) {
        Tell([&](Listener& listener) { listener.OnError("cannot show the banner [" + placementId + "]"); });
        return;
    }
    mBannerShown = true;
    mBannerPlacement = placementId;
    mPresenter->PresentBanner(placementId, mTestMode, mBannerPosition, callbacks);
}

void HouseAds::HideBanner(bool destroy) {
    if (!mBannerShown || mPresenter == nullptr) {
        return;
    }
    mBannerShown = false;
    mPresenter->RemoveBanner();
    // Without `destroy` the placement keeps its state, so a ready banner can be shown again at
    // once; with it, the placement is Waiting until the load ends.
    if (destroy) {
        Load(mBannerPlacement);  // a destroyed banner loads a new creative
    }
}

const char* HouseAds::Name(PlacementState state) {
    switch (state) {
        case PlacementState::Ready:
            return "Ready";
        case PlacementState::NotAvailable:
            return "NotAvailable";
        case PlacementState::Disabled:
            return "Disabled";
        case PlacementState::Waiting:
            return "Waiting";
        case PlacementState::NoFill:
            return "NoFill";
    }
    // Reached only by a value outside the enumeration.
    return "NotAvailable";
}

const char* HouseAds::Name(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return "Failed";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Finished:
            return "Finished";
    }
    return "Failed";
}

}  // namespace platform

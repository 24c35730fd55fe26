/*
 * Shows full-screen advertisements and gives control back to the game when one ends.
 * ShowInterstitial checks that the placement is ready, wraps the game's continuation in an
 * AdsListener and keeps it in mAdListener while the SDK runs the show. The SDK's events come back
 * through the OnAds methods, which log them, send them to analytics and pass them to that
 * listener; an error or a finish also removes it. Initialize has to run first, since it registers
 * this object for those events and reads whether ads are allowed.
 */
#include "services/AdsManager.h"

#include <fmt/format.h>

#include <utility>

#include "common/core/ActionExtension.h"
#include "common/core/MyLogger.h"
#include "services/AnalyticsManager.h"
#include "services/RemoteConfigManager.h"

namespace Game {

namespace {

using ShowResult = platform::HouseAds::ShowResult;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

void Warn(const std::string& text) {
    MyLogger::LogWarning(LogTitle{}, text);
}

// Empty callbacks do arrive here: ShowInterstitial leaves OnReady and OnDidStart unset.
void Call(const AdsListener::Callback& callback, const std::string& text) {
    ActionExtension::Run(callback, text);
}

}  // namespace

// Stores its arguments and leaves the SDK alone until Initialize.
AdsManager::AdsManager(platform::HouseAds& sdk, RemoteConfigManager& remoteConfig, bool showTestAds,
                       Hooks hooks)
    : mSdk(sdk), mRemoteConfig(remoteConfig), mShowTestAds(showTestAds), mHooks(std::move(hooks)) {}

// Without this the SDK would keep a pointer to a destroyed listener. The SDK object must therefore
// outlive this one.
AdsManager::~AdsManager() {
    mSdk.RemoveListener(this);
}

void AdsManager::Initialize() {
    MyLogger::Log(this, "AdsManager Initialize Called...");
    // The remote configuration must hold its values by now: the permission and the game id are
    // copied here, and later checks use the copy of the permission.
    _canShowAds = mRemoteConfig.CanShowAds();
    _gameID = mRemoteConfig.getAdsGameID().value_or("");
    MyLogger::Log(this, fmt::format("AdsManager ShowAds[{0}] GameID[{1}]", TrueFalse(_canShowAds), _gameID));
    // A missing id has become an empty string and fails this test too. An id of six characters
    // leaves the SDK uninitialized, one of seven starts it.
    if (_gameID.size() > 6) {
        mSdk.Initialize(_gameID, mShowTestAds);
        mSdk.SetDebugMode(mShowTestAds);
    }
    // Registered in every case; the SDK keeps a listener once however often it is added.
    mSdk.AddListener(this);
}

// Takes both: a running SDK still counts as uninitialized while the remote configuration forbids
// ads.
bool AdsManager::IsInitialized() const {
    return mSdk.IsInitialized() && _canShowAds;
}

// Ready means four things at once: the SDK's two answers on the placement, IsInitialized and the
// network. The logged result covers the SDK's answers alone, so a line can say result[True] with
// isNetworkAvailable[False] while the method returns false.
bool AdsManager::IsPlacementReadyToShow(const std::string& placementId) {
    bool network = false;
    // A std::exception from the probe or the SDK counts as not ready, so ShowInterstitial lets the
    // game go on. The network flag is declared outside so that the handler can log it.
    try {
        // The probe comes first: it is what every check costs.
        network = mHooks.isNetworkAvailable && mHooks.isNetworkAvailable();
        const auto state = mSdk.GetPlacementState(placementId);
        const bool ready = mSdk.IsReady(placementId) && state == platform::HouseAds::PlacementState::Ready;
        MyLogger::Log(this, fmt::format("IsPlacementReadyToShow => result[{0}] placementId[{1}] state[{2}] "
                                        "IsInitialized[{3}] isNetworkAvailable[{4}]",
                                        TrueFalse(ready), placementId, platform::HouseAds::Name(state),
                                        TrueFalse(IsInitialized()), TrueFalse(network)));
        return ready && IsInitialized() && network;
    } catch (const std::exception& e) {
        MyLogger::Log(this, fmt::format("IsPlacementReadyToShow => result[{0}] placementId[{1}] "
                                        "isNetworkAvailable[{2}]\nerror[{3}]",
                                        "False", placementId, TrueFalse(network), e.what()));
        return false;
    }
}

void AdsManager::ShowInterstitial(const std::optional<std::string>& placementId,
                                  std::function<void()> listener) {
    // The default replaces an absent id; an empty string is passed on as given.
    const std::string placement = placementId.value_or(defaultInterstitialID);
    // With nothing to show, the continuation runs at once, inside this call, so a caller must be
    // prepared for it before ShowInterstitial returns.
    if (!IsPlacementReadyToShow(placement)) {
        SendEventToAnalytics({{"event", std::string("Placement not ready")}, {"id", placement}});
        ActionExtension::Run(listener);
        return;
    }
    // The game goes on once per show: the first end the SDK reports (an
    // error, a failure, a skip or a finish) runs it, and nothing after.
    const auto over = ActionExtension::AtMostOnce<const std::string&>(std::move(listener));
    // The four ends share one continuation: a failed or skipped ad resumes the game just as a
    // finished one does. A start is no end, so OnDidStart stays empty.
    AdsListener adsListener;
    adsListener.onError = over;
    adsListener.OnFailed = over;
    adsListener.OnFinished = over;
    adsListener.OnSkipped = over;
    _ShowInterstitial(placement, std::move(adsListener));
}

void AdsManager::_ShowInterstitial(const std::string& placementId, AdsListener listener) {
    // Stored before Show, so that an event reported during that call already finds its listener.
    mAdListener = std::move(listener);
    SendEventToAnalytics({{"event", std::string("Show")}, {"id", placementId}});
    Show(placementId);
}

// Everything goes out under one event name; the "event" parameter tells the kinds apart.
void AdsManager::SendEventToAnalytics(std::vector<AnalyticsParameter> parameters) {
    AnalyticsManager::LogEvent("QuarnelAds", std::move(parameters));
}

void AdsManager::OnAdsReady(const std::string& placementId) {
    Warn(fmt::format("{0} => OnQuarnelAdsReady => placementId[{1}]", _TAG, placementId));
    SendEventToAnalytics({{"event", std::string("OnQuarnelAdsReady")}, {"id", placementId}});
    // The listener stays in place, as becoming ready does not end a show.
    if (mAdListener) {
        Call(mAdListener->OnReady, placementId);
    }
}

void AdsManager::OnAdsDidError(const std::string& message) {
    Warn(fmt::format("{0} => OnQuarnelAdsDidError => message[{1}]", _TAG, message));
    SendEventToAnalytics({{"event", std::string("OnQuarnelAdsDidError")}, {"msg", message}});
    // An error ends the show for the game: its listener is taken, so a later
    // event (the show's own finish, a placement's failed reload) reaches nobody.
    if (const std::optional<AdsListener> listener = std::exchange(mAdListener, std::nullopt)) {
        Call(listener->onError, message);
    }
}

void AdsManager::OnAdsDidStart(const std::string& placementId) {
    Warn(fmt::format("{0} => OnQuarnelAdsDidStart => placementId[{1}]", _TAG, placementId));
    SendEventToAnalytics({{"event", std::string("OnQuarnelAdsDidStart")}, {"msg", placementId}});
    // Runs whether or not a listener is waiting, so the shown ad is counted even after an error
    // has taken the listener.
    ActionExtension::Run(mHooks.sendAdShown, placementId);
    if (mAdListener) {
        Call(mAdListener->OnDidStart, placementId);
    }
}

// After an error the listener is already gone: the finish that follows is still logged and sent to
// analytics, but no callback runs.
void AdsManager::OnAdsDidFinish(const std::string& placementId, ShowResult showResult) {
    SendEventToAnalytics({{"event", std::string("OnQuarnelAdsDidFinish")},
                          {"msg", placementId},
                          {"result", std::string(platform::HouseAds::Name(showResult))}});
    // Taken before it is told: the show is over, and the callback may start the next one.
    const std::optional<AdsListener> listener = std::exchange(mAdListener, std::nullopt);
    // Has no default, so a compiler that checks enum switches can point out a result added later.
    switch (showResult) {
        case ShowResult::Finished:
            Warn(
                fmt::format("{0} => OnQuarnelAdsDidFinish(Finished) => placementId[{1}]", _TAG, placementId));
            if (listener) {
                Call(listener->OnFinished, placementId);
            }
            return;
        case ShowResult::Skipped:
            Warn(fmt::format("{0} => OnQuarnelAdsDidFinish(Skipped) => placementId[{1}]", _TAG, placementId));
            if (listener) {
                Call(listener->OnSkipped, placementId);
            }
            return;
        case ShowResult::Failed:
            Warn(
                fmt::format("{0} => OnQuarnelAdsDidFinish(OnFailed) => placementId[{1}]", _TAG, placementId));
            if (listener) {
                Call(listener->OnFailed, placementId);
            }
            return;
    }
}

}  // namespace Game

/*
 * Backs an ad SDK's banner, interstitial and rewarded video objects with adsim::Simulator, which
 * does the loading and showing. LoadAd asks for a unit by network, format and placement, then
 * keeps ad_ with a weak link to the simulator that issued it; Show hands that ad_ back to the same
 * simulator. FullScreenHandlers maps the simulator's show events to the SDK's named callbacks for
 * both full-screen kinds. An ad must be owned by a std::shared_ptr before LoadAd or a full-screen
 * Show, as both take weak pointers to it.
 */
#include "platform/audience/AudienceNetwork.h"

#include "platform/adsim/Simulator.h"

namespace platform::audience {

namespace {

constexpr const char* kNetwork = "Facebook";

bool initialized = false;
// A static inside a function is built on first use, so the list exists even for a caller that runs
// during static initialization.
std::vector<std::string>& TestDeviceList() {
    static std::vector<std::string> devices;
    return devices;
}

}  // namespace

void AudienceNetworkAds::Initialize() {
    initialized = true;
}

bool AudienceNetworkAds::IsInitialized() {
    return initialized;
}

void AdSettings::AddTestDevice(const std::string& deviceIdHash) {
    TestDeviceList().push_back(deviceIdHash);
}

// The reference is to the live list: it shows devices added later, and an addition may invalidate
// iterators into it.
const std::vector<std::string>& AdSettings::TestDevices() {
    return TestDeviceList();
}

void AdHost::Update() {
    // Callbacks queued while these run wait for the next frame.
    std::vector<std::function<void()>> batch;
    // Swapping empties queued_ before the first call, so a callback that queues another does not
    // grow the vector being walked. With two queued, the first adding a third, this frame runs two
    // and leaves one.
    batch.swap(queued_);
    for (std::function<void()>& callback : batch)
        callback();
}

// Any kind of ad object.

AudienceAd::AudienceAd(std::string placementId, int format)
    : placementId_(std::move(placementId)), format_(format) {}

AudienceAd::~AudienceAd() {
    if (adsim::Simulator* s = sim()) s->Destroy(ad_);
}

// Null before the first load and after the simulator is gone, so callers test it before they use
// ad_.
adsim::Simulator* AudienceAd::sim() const {
    return sim_.lock().get();
}

// Reuses an AdHost already on the object, so ads registered on the same object share one queue.
void AudienceAd::Register(engine::Object& host) {
    AdHost* found = host.GetComponent<AdHost>();
    host_ = found ? found : &host.AddComponent<AdHost>();
}

void AudienceAd::LoadAd() {
    if (disposed_) return;
    std::shared_ptr<adsim::Simulator> simulator = adsim::Simulator::CurrentShared();
    // The old ad goes back to the simulator that issued it, so this must come before sim_ is
    // replaced.
    if (adsim::Simulator* old = sim()) old->Destroy(ad_);
    sim_ = simulator;
    loaded_ = false;
    // The handlers hold the ad weakly: a load in flight does not keep it alive, and an answer that
    // comes after its end does nothing.
    std::weak_ptr<AudienceAd> weak = weak_from_this();
    ad_ =
        simulator->Load(adsim::UnitKey{kNetwork, static_cast<adsim::Format>(format_), placementId_},
                        adsim::LoadHandlers{[weak](std::uint64_t) {
                                                if (auto self = weak.lock()) {
                                                    // Set before OnLoaded, so that a banner shown from
                                                    // there already passes the loaded_ test.
                                                    self->loaded_ = true;
                                                    self->OnLoaded();
                                                }
                                            },
                                            [weak](const std::string& error) {
                                                if (auto self = weak.lock()) self->OnFailed(error);
                                            }});
}

bool AudienceAd::IsValid() const {
    const adsim::Simulator* s = sim();
    return !disposed_ && s && s->IsReady(ad_);
}

void AudienceAd::Dispose() {
    disposed_ = true;
    if (adsim::Simulator* s = sim()) s->Destroy(ad_);
}

// Banner view.

AdView::AdView(std::string placementId, AdSize /*size*/)
    : AudienceAd(std::move(placementId), static_cast<int>(adsim::Format::Banner)) {}

// Goes by loaded_ instead of asking IsReady. Show leaves loaded_ alone, so a banner on screen
// still counts as valid until it is disposed, reloaded or its simulator ends.
bool AdView::IsValid() const {
    return !disposed_ && loaded_ && sim();
}

bool AdView::Show(AdPosition position) {
    adsim::Simulator* s = sim();
    if (!s || disposed_ || !loaded_) return false;
    if (!s->ShowBanner(
            ad_, position == AdPosition::TOP ? adsim::Placement::Top : adsim::Placement::Bottom))
        return false;
    // Only the first successful show raises the impression; a refused show returns earlier and
    // leaves the flag for the next try.
    if (!impressionLogged_) {
        impressionLogged_ = true;
        Raise(&AdView::AdViewWillLogImpression);
    }
    return true;
}

// Full-screen ads.

template <typename Derived>
adsim::ShowHandlers AudienceAd::FullScreenHandlers(std::function<void()> Derived::*impression,
                                                   std::function<void()> Derived::*click,
                                                   std::function<void()> Derived::*close,
                                                   std::function<void()> Derived::*destroyed) {
    // shared_from_this throws std::bad_weak_ptr when no shared_ptr owns the ad. The cast is
    // unchecked, so Derived must be the ad's real type.
    std::weak_ptr<Derived> weak = std::static_pointer_cast<Derived>(shared_from_this());
    // Captures which callback field to raise, not the function now stored in it.
    auto raise = [weak](std::function<void()> Derived::*callback) {
        return [weak, callback] {
            if (auto self = weak.lock()) self->Raise(callback);
        };
    };
    // The activity goes with the close.
    auto closed = [close = raise(close), destroyed = raise(destroyed)] {
        close();
        destroyed();
    };
    adsim::ShowHandlers handlers;
    handlers.opened = raise(impression);
    handlers.clicked = raise(click);
    // An ad that breaks off on screen is reported closed: the SDK has no other word for it.
    handlers.failed = [closed](const std::string&) { closed(); };
    handlers.closed = [closed](bool) { closed(); };
    return handlers;
}

bool AudienceAd::ShowFullScreen(adsim::ShowHandlers handlers) {
    adsim::Simulator* s = sim();
    return s && IsValid() && s->Show(ad_, std::move(handlers));
}

InterstitialAd::InterstitialAd(std::string placementId)
    : AudienceAd(std::move(placementId), static_cast<int>(adsim::Format::Interstitial)) {}

bool InterstitialAd::Show() {
    return ShowFullScreen(FullScreenHandlers(
        &InterstitialAd::InterstitialAdWillLogImpression, &InterstitialAd::InterstitialAdDidClick,
        &InterstitialAd::InterstitialAdDidClose, &InterstitialAd::InterstitialAdActivityDestroyed));
}

RewardedVideoAd::RewardedVideoAd(std::string placementId)
    : AudienceAd(std::move(placementId), static_cast<int>(adsim::Format::Rewarded)) {}

bool RewardedVideoAd::Show() {
    adsim::ShowHandlers handlers = FullScreenHandlers(
        &RewardedVideoAd::RewardedVideoAdWillLogImpression,
        &RewardedVideoAd::RewardedVideoAdDidClick, &RewardedVideoAd::RewardedVideoAdDidClose,
        &RewardedVideoAd::RewardedVideoAdActivityDestroyed);
    // Watched to the end: the server validates the reward before the video closes.
    handlers.rewarded = [this](const std::string&, int) {
        Raise(&RewardedVideoAd::RewardedVideoAdDidSucceed);
    };
    // A video that breaks off is not validated, and closes.
    handlers.failed = [this, closed = std::move(handlers.failed)](const std::string& message) {
        Raise(&RewardedVideoAd::RewardedVideoAdDidFail);
        closed(message);
    };
    return ShowFullScreen(std::move(handlers));
}

}  // namespace platform::audience

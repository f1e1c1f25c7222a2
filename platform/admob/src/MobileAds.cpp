#include "platform/admob/MobileAds.h"

#include <cassert>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/Log.h"
#include "platform/adsim/Simulator.h"

namespace platform::admob {

namespace {

constexpr const char* kNetwork = "AdMob";

// The SDK's delivery thread: runs events one at a time in the order they were raised. It is
// started on first use and joined when the process ends.
class DeliveryThread {
  public:
    static DeliveryThread& Instance() {
        static DeliveryThread thread;
        return thread;
    }

    void Post(std::function<void()> task) {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_all();
    }

    void Flush() {
        assert(std::this_thread::get_id() != worker_.get_id());
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return tasks_.empty() && !busy_; });
    }

    ~DeliveryThread() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }

  private:
    DeliveryThread() : worker_([this] { Run(); }) {}

    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
            if (tasks_.empty()) return;  // stopping, and nothing is left
            std::function<void()> task = std::move(tasks_.front());
            tasks_.pop_front();
            busy_ = true;
            lock.unlock();
            try {
                task();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("AdMob event handler failed: ") + e.what());
            } catch (...) {
                engine::Log::Error("AdMob event handler failed");
            }
            lock.lock();
            busy_ = false;
            if (tasks_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;  // last: started once the rest is built
};

adsim::UnitKey Unit(adsim::Format format, const std::string& id) {
    return adsim::UnitKey{kNetwork, format, id};
}

// The simulator of `sim`, or null once its engine has gone.
adsim::Simulator* Live(const std::weak_ptr<adsim::Simulator>& sim) {
    return sim.lock().get();
}

void Forget(const std::weak_ptr<adsim::Simulator>& sim, std::uint64_t ad) {
    if (ad == 0) return;
    if (auto live = sim.lock()) live->Destroy(ad);
}

}  // namespace

namespace detail {
void Deliver(std::function<void()> task) {
    DeliveryThread::Instance().Post(std::move(task));
}
}  // namespace detail

void FlushEvents() {
    DeliveryThread::Instance().Flush();
}

// Any ad object but the rewarded video.

AdObject::~AdObject() {
    Forget(sim_, ad_);
}

adsim::Simulator* AdObject::sim() const {
    return Live(sim_);
}

void AdObject::LoadAd(const AdRequest& /*request*/) {
    std::shared_ptr<adsim::Simulator> simulator = adsim::Simulator::CurrentShared();
    Forget(sim_, ad_);
    sim_ = simulator;
    std::weak_ptr<AdObject> weak = weak_from_this();
    ad_ = simulator->Load(Unit(static_cast<adsim::Format>(format_), adUnitId_),
                          adsim::LoadHandlers{[weak](std::uint64_t) {
                                                  if (auto self = weak.lock()) {
                                                      self->Loaded();
                                                      self->OnAdLoaded.Raise();
                                                  }
                                              },
                                              [weak](const std::string& message) {
                                                  if (auto self = weak.lock())
                                                      self->OnAdFailedToLoad.Raise({message});
                                              }});
}

// Banner view.

BannerView::BannerView(std::string adUnitId, AdSize size, int position)
    : AdObject(std::move(adUnitId), static_cast<int>(adsim::Format::Banner)),
      size_(size),
      position_(position) {}

void BannerView::Loaded() {
    loaded_ = true;
    // The SDK puts a loaded banner on screen unless it was hidden.
    if (!hidden_) Show();
}

void BannerView::Show() {
    hidden_ = false;
    if (adsim::Simulator* s = sim(); s && loaded_)
        s->ShowBanner(ad_,
                      position_ == kPositionTop ? adsim::Placement::Top : adsim::Placement::Bottom);
}

void BannerView::Hide() {
    hidden_ = true;
    if (adsim::Simulator* s = sim()) s->HideBanner(ad_);
}

// Interstitial.

InterstitialAd::InterstitialAd(std::string adUnitId)
    : AdObject(std::move(adUnitId), static_cast<int>(adsim::Format::Interstitial)) {}

bool InterstitialAd::IsLoaded() const {
    adsim::Simulator* s = sim();
    return s && s->IsReady(ad_);
}

void InterstitialAd::Show() {
    adsim::Simulator* s = sim();
    if (!s) return;
    std::weak_ptr<AdObject> weak = weak_from_this();
    auto raise = [weak](AdEvent<> AdObject::*event) {
        return [weak, event] {
            if (auto ad = weak.lock()) (ad.get()->*event).Raise();
        };
    };
    adsim::ShowHandlers handlers;
    handlers.opened = raise(&AdObject::OnAdOpening);
    handlers.leftApplication = raise(&AdObject::OnAdLeavingApplication);
    // This SDK has no show-failure event: an ad that breaks off is reported closed, so that
    // whoever waits for the close hears of it.
    handlers.failed = [close = raise(&AdObject::OnAdClosed)](const std::string&) { close(); };
    handlers.closed = [close = raise(&AdObject::OnAdClosed)](bool) { close(); };
    s->Show(ad_, std::move(handlers));
}

// Rewarded video.

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    static RewardBasedVideoAd instance;
    // One object per process; here each running engine starts it afresh, handlers included.
    std::shared_ptr<adsim::Simulator> sim = adsim::Simulator::CurrentShared();
    if (instance.sim_.lock() != sim) {
        instance.Reset();
        instance.sim_ = sim;
    }
    return instance;
}

void RewardBasedVideoAd::Reset() {
    *this = RewardBasedVideoAd();
}

void RewardBasedVideoAd::LoadAd(const AdRequest& /*request*/, const std::string& adUnitId) {
    adsim::Simulator* sim = Live(sim_);
    if (!sim) return;
    sim->Destroy(ad_);
    adUnitId_ = adUnitId;
    // The object lives for the process: its handlers may hold it directly. A new engine's
    // first Instance() call resets it, and the old simulator with its events is gone by then.
    ad_ = sim->Load(Unit(adsim::Format::Rewarded, adUnitId_),
                    adsim::LoadHandlers{
                        [this](std::uint64_t) { OnAdLoaded.Raise(); },
                        [this](const std::string& message) { OnAdFailedToLoad.Raise({message}); }});
}

bool RewardBasedVideoAd::IsLoaded() const {
    adsim::Simulator* sim = Live(sim_);
    return sim && sim->IsReady(ad_);
}

void RewardBasedVideoAd::Show() {
    adsim::Simulator* sim = Live(sim_);
    if (!sim) return;
    adsim::ShowHandlers handlers;
    handlers.rewarded = [this](const std::string& name, int amount) {
        OnAdRewarded.Raise(Reward{name, static_cast<double>(amount)});
    };
    handlers.failed = [this](const std::string&) { OnAdClosed.Raise(); };
    handlers.closed = [this](bool) { OnAdClosed.Raise(); };
    sim->Show(ad_, std::move(handlers));
}

}  // namespace platform::admob

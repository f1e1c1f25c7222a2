#include "ads/testscene/AdsTestPanel.h"

#include <string>

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/IAnalyticListener.h"
#include "ads/core/StorePref.h"
#include "engine/SceneReferences.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"

namespace MobileAdsSDK {

namespace {

const char* Loaded(bool loaded) {
    return loaded ? "ready" : "-";
}

const char* OnOff(bool on) {
    return on ? "on" : "off";
}

// Copies `text` only when it differs from what the label shows.
void Show(const engine::ObjectRef& label, const std::string& text) {
    engine::Object* o = label.get();
    auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    if (t && t->text() != text) t->SetText(text);
}

// The kit as it stands, without making one: the panel only looks.
BaseMobileAdsSDKManager* Kit() {
    return BaseMobileAdsSDKManager::instance;
}

}  // namespace

// Hands the kit's reports to the panel while it lives.
class AdsTestPanel::Listener final : public IAnalyticListener {
  public:
    explicit Listener(AdsTestPanel* panel) : panel_(panel) {}
    void LogEvent(const std::string& action, const std::string& message) override {
        if (panel_) panel_->Hear(action, message);
    }
    void Detach() { panel_ = nullptr; }

  private:
    AdsTestPanel* panel_;
};

engine::Status AdsTestPanel::Load(const engine::Fields& f, const engine::LoadContext& context) {
    return engine::LoadSceneReferences(f, context,
                                       {{"status", &status, false},
                                        {"networks", &networks, false},
                                        {"weights", &weights, false},
                                        {"banners", &banners, false},
                                        {"inters", &inters, false},
                                        {"rewards", &rewards, false},
                                        {"outcomes", &outcomes, false}});
}

void AdsTestPanel::Start() {
    listener_ = std::make_shared<Listener>(this);
    BaseMobileAdsSDKManager::Instance().addAnalyticListener(listener_);
}

void AdsTestPanel::OnDestroy() {
    if (!listener_) return;
    listener_->Detach();
    if (BaseMobileAdsSDKManager* kit = Kit()) kit->removeAnalyticListener(listener_);
    listener_.reset();
}

void AdsTestPanel::Hear(const std::string& action, const std::string& message) {
    heard_.push_front({++count_, action, message});
    if (heard_.size() > kOutcomesShown) heard_.pop_back();
}

// The texts are built in the panel's own buffers, which keep their capacity from frame to
// frame: a frame in which nothing changes allocates nothing.
void AdsTestPanel::LateUpdate() {
    BaseMobileAdsSDKManager* kit = Kit();
    const bool started = kit && kit->isInitialized;

    std::string& line = statusText_;
    line.assign(started ? "Kit started" : "Kit starting");
    if (started && kit->adSettings) {
        line.append(" | ").append(MediationModeName(kit->adSettings->mediationMode));
        line.append(" | test ads ").append(OnOff(kit->isTestAdsMode()));
    }
    line.append(" | log ").append(OnOff(BaseMobileAdsSDKManager::IsEnableLogger()));
    line.append("\nGap ").append(std::to_string(StorePref::TimeShowAds()));
    line.append(" s | level gate ").append(std::to_string(StorePref::LevelShowAds()));
    line.append(" | banners ").append(OnOff(!StorePref::DisableBannerAds()));
    line.append(" | ads removed ").append(StorePref::IsRemovedAds() ? "yes" : "no");
    Show(status, line);

    std::string& names = columnTexts_[0];
    std::string& weightColumn = columnTexts_[1];
    std::string& bannerColumn = columnTexts_[2];
    std::string& interColumn = columnTexts_[3];
    std::string& rewardColumn = columnTexts_[4];
    names.assign("NETWORK");
    weightColumn.assign("WEIGHT");
    bannerColumn.assign("BANNER");
    interColumn.assign("INTER");
    rewardColumn.assign("REWARD");
    auto row = [&](const std::string& name, IAdsManager& source) {
        names.append("\n").append(name);
        weightColumn.append("\n").append(std::to_string(source.Weight()));
        bannerColumn.append("\n").append(Loaded(source.BannerLoaded()));
        interColumn.append("\n").append(Loaded(source.InterLoaded()));
        rewardColumn.append("\n").append(Loaded(source.RewardLoaded()));
    };
    if (kit) {
        for (const auto& source : kit->adsManagers)
            if (source) row(AdvertiserTypeName(source->IsAdsType()), *source);
        if (kit->defaultAds) row("House ads", *kit->defaultAds);
    }
    if (!kit || (kit->adsManagers.empty() && !kit->defaultAds)) names.append("\n(none yet)");
    Show(networks, names);
    Show(weights, weightColumn);
    Show(banners, bannerColumn);
    Show(inters, interColumn);
    Show(rewards, rewardColumn);

    std::string& outcomeLines = outcomesText_;
    outcomeLines.assign("LAST OUTCOMES");
    for (const Outcome& o : heard_) {
        outcomeLines.append("\n#").append(std::to_string(o.number)).append(" ");
        outcomeLines.append(o.action).append("  ").append(o.message);
    }
    if (heard_.empty()) outcomeLines.append("\n(none yet)");
    Show(outcomes, outcomeLines);
}

}  // namespace MobileAdsSDK

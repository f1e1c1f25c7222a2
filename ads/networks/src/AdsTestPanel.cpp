/*
 * Shows the live state of the ads kit as text on up to seven labels. Load binds the labels, Start
 * registers a listener with the kit, and Hear keeps the latest reports that arrive through it.
 * LateUpdate rebuilds all the text from the kit, the stored preferences and those reports.
 * OnDestroy cuts the listener off, since it may still be held elsewhere.
 */
#include "ads/networks/AdsTestPanel.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/IAnalyticListener.h"
#include "ads/core/StorePref.h"
#include "engine/Fields.h"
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

// An unbound label, a destroyed object or one without a Text component is skipped quietly. The
// text is set only when it differs, so rebuilding the same lines every frame does not touch the
// label.
void Show(const engine::ObjectRef& label, std::string text) {
    engine::Object* o = label.get();
    auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    if (t && t->text() != text) t->SetText(std::move(text));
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
    // Reports that still reach the listener after this are dropped instead of going to a destroyed
    // panel.
    void Detach() { panel_ = nullptr; }

  private:
    AdsTestPanel* panel_;
};

engine::Status AdsTestPanel::Load(const engine::Fields& f, const engine::LoadContext& context) {
    const std::initializer_list<std::pair<const char*, engine::ObjectRef*>> labels = {
        {"status", &status}, {"networks", &networks}, {"weights", &weights},  {"banners", &banners},
        {"inters", &inters}, {"rewards", &rewards},   {"outcomes", &outcomes}};
    for (const auto& [field, target] : labels) {
        // Every label is optional: a field that is absent leaves its label unbound, and Show then
        // ignores it. A field that names an object which cannot be found fails the load.
        if (!f.Has(field)) continue;
        const std::string name = f.GetString(field);
        *target = context.Find(name);
        if (!*target)
            return engine::Status::Error(std::string(field) + ": no object \"" + name + "\"");
    }
    return engine::Status::Ok();
}

void AdsTestPanel::Start() {
    listener_ = std::make_shared<Listener>(this);
    BaseMobileAdsSDKManager::Instance().addAnalyticListener(listener_);
}

void AdsTestPanel::OnDestroy() {
    // Without a listener, Start has not run or the cleanup is already done, so there is nothing to
    // undo.
    if (!listener_) return;
    listener_->Detach();
    // The kit may already be gone when the panel is destroyed, so it is looked up without creating
    // one.
    if (BaseMobileAdsSDKManager* kit = Kit()) kit->removeAnalyticListener(listener_);
    listener_.reset();
}

void AdsTestPanel::Hear(const std::string& action, const std::string& message) {
    // The newest report goes to the front and the oldest falls off the back once the list is over
    // its limit. The numbers keep rising, so a reader can tell new reports from repeated ones.
    heard_.push_front({++count_, action, message});
    if (heard_.size() > kOutcomesShown) heard_.pop_back();
}

void AdsTestPanel::LateUpdate() {
    BaseMobileAdsSDKManager* kit = Kit();
    const bool started = kit && kit->isInitialized;

    std::string line = started ? "Kit started" : "Kit starting";
    // The settings are checked separately because the kit's started flag does not prove that they
    // are set.
    if (started && kit->adSettings) {
        line += " | " + MediationModeName(kit->adSettings->mediationMode);
        line += std::string(" | test ads ") + OnOff(kit->isTestAdsMode());
    }
    line += std::string(" | log ") + OnOff(BaseMobileAdsSDKManager::IsEnableLogger());
    line += "\nGap " + std::to_string(StorePref::TimeShowAds()) + " s | level gate " +
            std::to_string(StorePref::LevelShowAds()) + " | banners " +
            OnOff(!StorePref::DisableBannerAds()) + " | ads removed " +
            (StorePref::IsRemovedAds() ? "yes" : "no");
    Show(status, std::move(line));

    std::string names = "NETWORK", weightColumn = "WEIGHT", bannerColumn = "BANNER",
                interColumn = "INTER", rewardColumn = "REWARD";
    // Each source adds exactly one line to each of the five columns. The columns are separate
    // labels that match only by line number, so a row that skipped one would shift every source
    // below it.
    auto row = [&](const std::string& name, IAdsManager& source) {
        names += "\n" + name;
        weightColumn += "\n" + std::to_string(source.Weight());
        bannerColumn += std::string("\n") + Loaded(source.BannerLoaded());
        interColumn += std::string("\n") + Loaded(source.InterLoaded());
        rewardColumn += std::string("\n") + Loaded(source.RewardLoaded());
    };
    if (kit) {
        for (const auto& source : kit->adsManagers)
            if (source) row(AdvertiserTypeName(source->IsAdsType()), *source);
        if (kit->defaultAds) row("House ads", *kit->defaultAds);
    }
    // Without a kit, or with a kit that has no sources, the columns keep their headings and only
    // the name column says so.
    if (!kit || (kit->adsManagers.empty() && !kit->defaultAds)) names += "\n(none yet)";
    Show(networks, std::move(names));
    Show(weights, std::move(weightColumn));
    Show(banners, std::move(bannerColumn));
    Show(inters, std::move(interColumn));
    Show(rewards, std::move(rewardColumn));

    std::string outcomeLines = "LAST OUTCOMES";
    for (const Outcome& o : heard_)
        outcomeLines += "\n#" + std::to_string(o.number) + " " + o.action + "  " + o.message;
    if (heard_.empty()) outcomeLines += "\n(none yet)";
    Show(outcomes, std::move(outcomeLines));
}

}  // namespace MobileAdsSDK

#include "ads/testscene/AdsRevenuePanel.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "ads/core/AdPaidEvent.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/ConsentState.h"
#include "ads/core/StorePref.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneReferences.h"
#include "engine/ui/Graphic.h"

namespace MobileAdsSDK {

namespace {

void Show(const engine::ObjectRef& label, const std::string& text) {
    engine::Object* o = label.get();
    auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    if (t && t->text() != text) t->SetText(text);
}

std::string Dollars(std::int64_t micros) {
    char text[32];
    std::snprintf(text, sizeof text, "$%.4f", static_cast<double>(micros) / 1e6);
    return text;
}

}  // namespace

class AdsRevenuePanel::Listener final : public IAdPaidListener {
  public:
    explicit Listener(AdsRevenuePanel* panel) : panel_(panel) {}
    void OnAdPaid(const AdPaidEvent& paid) override {
        if (panel_) panel_->Hear(paid);
    }
    void Detach() { panel_ = nullptr; }

  private:
    AdsRevenuePanel* panel_;
};

engine::Status AdsRevenuePanel::Load(const engine::Fields& f, const engine::LoadContext& context) {
    return engine::LoadSceneReferences(
        f, context, {{"consent", &consent, false}, {"revenue", &revenue, false}});
}

void AdsRevenuePanel::Start() {
    listener_ = std::make_shared<Listener>(this);
    BaseMobileAdsSDKManager::Instance().addPaidEventListener(listener_);
}

bool AdsRevenuePanel::ConsentChanged() {
    bool changed = !consentSeen_;
    consentSeen_ = true;
    const std::string* keys[] = {&StorePref::CONSENT_STATE, &StorePref::CONSENT_HOLD};
    for (std::size_t i = 0; i < 2; ++i) {
        const engine::PrefEntry* entry = StorePref::Store().Find(*keys[i]);
        const std::string_view now = entry ? std::string_view(entry->text) : std::string_view();
        if (now == seenTexts_[i]) continue;
        seenTexts_[i].assign(now);
        changed = true;
    }
    return changed;
}

void AdsRevenuePanel::OnDestroy() {
    if (!listener_) return;
    listener_->Detach();
    if (BaseMobileAdsSDKManager* kit = BaseMobileAdsSDKManager::instance)
        kit->removePaidEventListener(listener_);
    listener_.reset();
}

void AdsRevenuePanel::Hear(const AdPaidEvent& paid) {
    Sum& sum = sums_[paid.network];
    sum.valueMicros += paid.valueMicros;
    ++sum.count;
    revenueChanged_ = true;
}

// The lines are built again only when what they show has changed: a frame in which nothing
// changes allocates nothing.
void AdsRevenuePanel::LateUpdate() {
    if (consent && ConsentChanged()) {
        std::string line = "Consent: " + DescribeConsent(BaseMobileAdsSDKManager::Consent());
        if (BaseMobileAdsSDKManager::HoldingForConsent()) line += "  (networks held)";
        Show(consent, line);
    }
    if (revenue && std::exchange(revenueChanged_, false)) {
        std::string line = "Revenue:";
        if (sums_.empty()) line += " none yet";
        for (const auto& [network, sum] : sums_)
            line += "  " + AdvertiserTypeName(network) + " " + Dollars(sum.valueMicros) + " (" +
                    std::to_string(sum.count) + ")";
        Show(revenue, line);
    }
}

}  // namespace MobileAdsSDK

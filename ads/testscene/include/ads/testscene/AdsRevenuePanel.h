// AdsRevenuePanel: the privacy and revenue lines of the ad kit's test screen. Every frame it
// shows, in the labels the scene gives it:
//
//   consent    the consent state the kit holds ("gdpr=Yes consent=Deny tcf=12 chars ...") and
//              whether the kit is holding its networks for it
//   revenue    the paid events heard since the screen started, summed per network in US
//              dollars with their count ("Admob $0.0123 (2)  Vungle $0.0040 (1)")
//
// It hears the paid events through a listener of its own, added when it starts and removed
// when it goes. A label the scene leaves out is not drawn.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ads/core/AdTypes.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace MobileAdsSDK {

struct AdPaidEvent;

class AdsRevenuePanel : public engine::Component {
  public:
    struct Sum {
        std::int64_t valueMicros = 0;
        int count = 0;
    };

    engine::ObjectRef consent;
    engine::ObjectRef revenue;

    /// The sums heard so far, by network.
    [[nodiscard]] const std::map<AdvertiserType, Sum>& sums() const { return sums_; }

    /// Fields: "consent", "revenue", each optional.
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    class Listener;
    void Hear(const AdPaidEvent& paid);
    /// Whether the stored consent or its hold switch changed since the last look.
    bool ConsentChanged();

    std::shared_ptr<Listener> listener_;
    std::map<AdvertiserType, Sum> sums_;
    bool revenueChanged_ = true;
    bool consentSeen_ = false;
    std::string seenTexts_[2];  // "CONSENT_STATE", "CONSENT_HOLD" as last shown
};

}  // namespace MobileAdsSDK

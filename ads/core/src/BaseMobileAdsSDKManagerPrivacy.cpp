// The facade's privacy and revenue half: the consent state (stored, spread to the sources and
// the consent listeners, and the hold of the sources until it is known) and the paid events.
#include <utility>

#include "ads/core/AdKitPrefs.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/LogUtils.h"

namespace MobileAdsSDK {

namespace {

// Takes out one entry only, so a listener registered twice stays registered once. The return right
// after the erase matters because the iterator is no longer valid.
template <typename List, typename Item>
void RemoveFirst(List& list, const Item& item) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it != item) continue;
        list.erase(it);
        return;
    }
}

}  // namespace

// The state is stored before it is spread, so a source or listener that calls Consent() while it
// is being told already reads the new one. The held networks start last.
void BaseMobileAdsSDKManager::SetConsent(const ConsentState& state) {
    AdKitPrefs::StoreConsent(state);
    LogUtils::Log("AdsManager consent: ", DescribeConsent(state));
    BaseMobileAdsSDKManager& kit = Instance();
    kit.SpreadConsent(state);
    if (state.IsKnown() && kit.heldSources_) {
        LogUtils::Log("AdsManager consent known, starting the networks");
        // The slot is emptied before the call, so the held start runs once even if SetConsent is
        // called again from inside it. A state that is still unknown leaves it held.
        std::exchange(kit.heldSources_, nullptr)();
    }
}

ConsentState BaseMobileAdsSDKManager::Consent() {
    return AdKitPrefs::StoredConsent();
}

// Either switch asks for the hold, and a known consent lifts both.
bool BaseMobileAdsSDKManager::HoldingForConsent() {
    return (holdUntilConsent || AdKitPrefs::ConsentHold()) && !Consent().IsKnown();
}

void BaseMobileAdsSDKManager::WhenConsentAllows(std::function<void()> makeSources) {
    if (!makeSources) return;
    if (HoldingForConsent()) {
        LogUtils::LogWarning("AdsManager networks held until the consent is known");
        // There is one slot: a second call during the hold replaces the first start function.
        heldSources_ = std::move(makeSources);
        return;
    }
    makeSources();
    // The sources made now hear the state they start under.
    const ConsentState state = Consent();
    for (const std::shared_ptr<IAdsManager>& source : adsManagers)
        source->SetConsent(state);
}

void BaseMobileAdsSDKManager::SpreadConsent(const ConsentState& state) {
    // The walks go over copies because a source or listener may change the lists while it is told.
    // The copied shared pointers also keep each one alive until the walk ends. Sources hear the
    // state before the listeners do.
    const auto sources = adsManagers;
    for (const std::shared_ptr<IAdsManager>& source : sources)
        source->SetConsent(state);
    if (defaultAds) defaultAds->SetConsent(state);
    const auto listeners = consentListeners_;
    for (const std::shared_ptr<IConsentListener>& listener : listeners)
        listener->OnConsentChanged(state);
}

void BaseMobileAdsSDKManager::addConsentListener(std::shared_ptr<IConsentListener> listener) {
    if (!listener) return;
    consentListeners_.push_back(listener);
    // A new listener hears the stored state at once, even an unknown one, and so needs no separate
    // first query. It is registered before the call, so it can already remove itself from inside
    // it.
    listener->OnConsentChanged(Consent());
}

void BaseMobileAdsSDKManager::removeConsentListener(
    const std::shared_ptr<IConsentListener>& listener) {
    RemoveFirst(consentListeners_, listener);
}

void BaseMobileAdsSDKManager::addPaidEventListener(std::shared_ptr<IAdPaidListener> listener) {
    if (listener) paidListeners_.push_back(std::move(listener));
}

void BaseMobileAdsSDKManager::removePaidEventListener(
    const std::shared_ptr<IAdPaidListener>& listener) {
    RemoveFirst(paidListeners_, listener);
}

void BaseMobileAdsSDKManager::ReportPaid(IAdsManager& source, SupportedAdTypes format,
                                         const std::string& placement) {
    // Without listeners the source is not even asked for its value.
    if (paidListeners_.empty()) return;
    AdPaidEvent paid;
    paid.network = source.IsAdsType();
    paid.format = format;
    paid.placement = placement;
    // A source that gives no value still produces an event with network, format and placement; the
    // value fields keep their defaults.
    if (std::optional<AdImpressionValue> value = source.ImpressionValue(format)) {
        paid.adUnit = std::move(value->adUnit);
        paid.valueMicros = value->valueMicros;
        paid.currency = std::move(value->currency);
        paid.precision = value->precision;
    }
    const auto listeners = paidListeners_;
    for (const std::shared_ptr<IAdPaidListener>& listener : listeners)
        listener->OnAdPaid(paid);
}

}  // namespace MobileAdsSDK

// StoreSheet: the store's purchase sheet on screen. Beside the BillingClient on its object, after
// every frame's updates it shows a canvas "StoreSheet" while the client has a sheet: a backdrop
// that takes every press, the product's title ("StoreSheetTitle") and price
// ("StoreSheetPrice"), and the buttons "StoreBuy" and "StoreCancel", which press BUY and CANCEL
// on the client. Its sorting order is above the ads' overlays, as a store's sheet is.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace platform::billing {

class StoreSheet final : public engine::Component {
  public:
    static constexpr int kSortingOrder = 32600;

    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void Draw();

    engine::ObjectRef canvas_;
};

}  // namespace platform::billing

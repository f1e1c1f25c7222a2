/*
 * Shows the purchase sheet while the billing client has a product to offer. Each LateUpdate
 * compares the client's Sheet() with whether a canvas exists, then draws, removes or leaves things
 * alone. The buttons only report to the client; the canvas goes when a later LateUpdate finds that
 * Sheet() has become null.
 */
#include "platform/billing/StoreSheet.h"

#include <string>

#include "engine/Color.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBuild.h"
#include "platform/billing/BillingClient.h"

namespace platform::billing {

namespace {

using engine::Color;
using engine::Object;
using engine::Vector2;
using engine::ui::AnchoredChild;
using engine::ui::CentredLabel;

// The alpha of 0.6 darkens the game but leaves it visible.
const Color kShade(0, 0, 0, 0.6f);
const Color kSheet(0.98f, 0.98f, 0.98f);
const Color kInk(0.12f, 0.12f, 0.14f);
const Color kBuy(0.05f, 0.52f, 0.35f);
const Color kCancel(0.80f, 0.80f, 0.83f);

// A button that presses BUY or CANCEL on the client beside the sheet, looked up at the click.
void Press(Object& sheet, Object& owner, const char* name, Vector2 min, Vector2 max, Color color,
           const char* text, Color ink, bool buy) {
    Object& button = AnchoredChild(sheet, name, min, max);
    button.AddComponent<engine::ui::Image>().SetColor(color);
    // The listener holds a reference to the owner and tests both it and the client, so a click
    // after either has gone does nothing.
    button.AddComponent<engine::ui::Button>().onClick.AddListener(
        [object = engine::ObjectRef(&owner), buy] {
            if (Object* o = object.get())
                if (BillingClient* client = o->GetComponent<BillingClient>())
                    buy ? client->PressBuy() : client->PressCancel();
        });
    CentredLabel(AnchoredChild(button, (std::string(name) + "_Label").c_str(), {0, 0}, {1, 1}),
                 text, 56, ink);
}

}  // namespace

void StoreSheet::LateUpdate() {
    // Looked up each frame, so a client that has been removed counts as no sheet wanted and the
    // canvas is taken down.
    const BillingClient* client = gameObject().GetComponent<BillingClient>();
    const bool wanted = client && client->Sheet();
    // Wanted and present, or unwanted and absent: nothing to do. This keeps an open sheet from
    // being built again every frame.
    if (wanted == static_cast<bool>(canvas_.get())) return;
    if (!wanted) {
        OnDestroy();
        return;
    }
    Draw();
}

// Also used by LateUpdate to close the sheet. Clearing canvas_ makes a second call do nothing and
// lets a later sheet be drawn.
void StoreSheet::OnDestroy() {
    if (Object* canvas = canvas_.get()) world().Destroy(*canvas);
    canvas_ = nullptr;
}

void StoreSheet::Draw() {
    // No null tests here: LateUpdate calls Draw only after it has found both the client and its
    // product.
    const Product& product = *gameObject().GetComponent<BillingClient>()->Sheet();
    Object& o = world().CreateObject("StoreSheet", &transform());
    auto& canvas = o.AddComponent<engine::ui::Canvas>();
    canvas.SetSortingOrder(kSortingOrder);
    auto& scaler = o.AddComponent<engine::ui::CanvasScaler>();
    scaler.uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080.0f, 1920.0f};
    scaler.matchWidthOrHeight = 0.5f;
    o.AddComponent<engine::ui::GraphicRaycaster>();
    // From here on LateUpdate sees the sheet as present.
    canvas_ = &o;

    // The shade takes every press: the game under the sheet takes none.
    AnchoredChild(o, "StoreSheetShade", {0, 0}, {1, 1})
        .AddComponent<engine::ui::Image>()
        .SetColor(kShade);
    // Anchors are fractions of the parent. The card takes 0.38 of the canvas height, so a button
    // from 0.08 to 0.34 of the card is about 0.1 of the canvas high.
    Object& sheet = AnchoredChild(o, "StoreSheetCard", {0, 0}, {1, 0.38f});
    sheet.AddComponent<engine::ui::Image>().SetColor(kSheet);
    CentredLabel(AnchoredChild(sheet, "StoreSheetStore", {0.05f, 0.82f}, {0.95f, 0.97f}),
                 "Test store", 40, kInk);
    CentredLabel(AnchoredChild(sheet, "StoreSheetTitle", {0.05f, 0.6f}, {0.95f, 0.82f}),
                 product.title, 64, kInk);
    CentredLabel(AnchoredChild(sheet, "StoreSheetPrice", {0.05f, 0.42f}, {0.95f, 0.6f}),
                 product.price, 72, kInk);
    // Both buttons are 0.43 of the card wide with a gap of 0.04 between them; the last argument
    // chooses PressBuy or PressCancel.
    Press(sheet, gameObject(), "StoreBuy", {0.52f, 0.08f}, {0.95f, 0.34f}, kBuy, "BUY",
          Color::white(), true);
    Press(sheet, gameObject(), "StoreCancel", {0.05f, 0.08f}, {0.48f, 0.34f}, kCancel, "CANCEL",
          kInk, false);
}

}  // namespace platform::billing

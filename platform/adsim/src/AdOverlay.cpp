/*
 * Turns the simulator's list of ads on screen into UI objects and keeps the two in step once a
 * frame. LateUpdate compares that list with the entries in `drawn_`, destroys the canvases that no
 * longer match and builds those that are absent. The simulator owns the ad state; this side reads
 * it, and the close button hands the press back to the simulator, so a canvas goes only when a
 * later LateUpdate finds its ad off the list. The component must sit on the same object as the
 * Simulator, since it is looked up there.
 */
#include "platform/adsim/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/ScreenCover.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBuild.h"

namespace platform::adsim {

namespace {

using engine::Color;
using engine::Object;
using engine::Vector2;
using engine::ui::AnchoredChild;
using engine::ui::CentredLabel;

// A deep blue that no level or garage uses, so a covered screen is plain in a picture.
const Color kBackdrop(0.07f, 0.09f, 0.24f);
const Color kCard(0.96f, 0.96f, 0.98f);
const Color kInk(0.10f, 0.10f, 0.14f);
const Color kMutedInk(0.35f, 0.35f, 0.40f);
const Color kBannerStrip(0.98f, 0.76f, 0.18f);

// The result points into the simulator's own vector, so it holds only until that list next
// changes; null means the ad has left the screen.
const ShownAd* FindShown(const std::vector<ShownAd>& onScreen, std::uint64_t ad) {
    for (const ShownAd& shown : onScreen)
        if (shown.ad == ad) return &shown;
    return nullptr;
}

}  // namespace

// Removal runs before drawing because the second pass matches by ad id alone. A banner moved from
// Top to Bottom first loses its old entry, then counts as not drawn and is rebuilt at the bottom
// in the same frame.
void AdOverlay::LateUpdate() {
    const Simulator* simulator = gameObject().GetComponent<Simulator>();
    if (!simulator) return;
    const std::vector<ShownAd>& onScreen = simulator->OnScreen();
    // What left the screen (or a banner that moved, or a canvas that something else removed)
    // goes; it is made again below when still on screen.
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        const ShownAd* shown = FindShown(onScreen, it->ad);
        if (shown && shown->placement == it->placement && it->canvas) {
            Tick(*shown, *it);
            ++it;
            continue;
        }
        // The reference is null when something else has already destroyed the canvas; then only
        // the entry is dropped.
        if (Object* canvas = it->canvas.get()) world().Destroy(*canvas);
        it = drawn_.erase(it);
    }
    for (const ShownAd& shown : onScreen) {
        const bool drawn = std::any_of(drawn_.begin(), drawn_.end(),
                                       [&](const Drawn& d) { return d.ad == shown.ad; });
        if (!drawn) Draw(shown);
    }
}

void AdOverlay::OnDestroy() {
    for (Drawn& d : drawn_)
        if (Object* canvas = d.canvas.get()) world().Destroy(*canvas);
    drawn_.clear();
}

void AdOverlay::Draw(const ShownAd& shown) {
    // This reference is good only until `drawn_` grows again, so it is passed down and not kept.
    Drawn& drawn = drawn_.emplace_back();
    drawn.ad = shown.ad;
    drawn.placement = shown.placement;
    if (shown.placement == Placement::FullScreen)
        DrawFullScreen(shown, drawn);
    else
        DrawBanner(shown, drawn);
    // Ticking at once fills the countdown label, which is created empty, and hides the close
    // control before the new canvas has spent a frame on screen.
    Tick(shown, drawn);
}

Object& AdOverlay::MakeCanvas(const char* name) {
    Object& o = world().CreateObject(name, &transform());
    auto& canvas = o.AddComponent<engine::ui::Canvas>();
    canvas.SetSortingOrder(kSortingOrder);
    auto& scaler = o.AddComponent<engine::ui::CanvasScaler>();
    scaler.uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {kReferenceWidth, kReferenceHeight};
    scaler.matchWidthOrHeight = 0.5f;
    o.AddComponent<engine::ui::GraphicRaycaster>();
    return o;
}

void AdOverlay::DrawFullScreen(const ShownAd& shown, Drawn& drawn) {
    Object& canvas = MakeCanvas("AdSimFullScreen");
    drawn.canvas = &canvas;
    // The ad has the screen: the game's sound pauses until the canvas goes.
    canvas.AddComponent<engine::ScreenCover>();
    // The backdrop is a raycast target: while an ad covers the screen, the game under it takes
    // no press.
    AnchoredChild(canvas, "AdSimBackdrop", {0, 0}, {1, 1})
        .AddComponent<engine::ui::Image>()
        .SetColor(kBackdrop);

    Object& card = AnchoredChild(canvas, "AdSimCard", {0.08f, 0.34f}, {0.92f, 0.66f});
    card.AddComponent<engine::ui::Image>().SetColor(kCard);
    CentredLabel(AnchoredChild(card, "AdSimNetwork", {0, 0.55f}, {1, 0.95f}), shown.unit.network,
                 110, kInk);
    const bool rewarded = shown.unit.format == Format::Rewarded;
    CentredLabel(AnchoredChild(card, "AdSimFormat", {0, 0.3f}, {1, 0.55f}),
                 rewarded ? "Rewarded video" : FormatName(shown.unit.format), 70, kMutedInk);
    CentredLabel(AnchoredChild(card, "AdSimTestLabel", {0, 0.05f}, {1, 0.3f}), "Test ad", 45,
                 kMutedInk);

    // Other formats leave `countdown` unset, which makes Tick return early and their close control
    // stay active from the start.
    if (rewarded) {
        drawn.countdown =
            &CentredLabel(AnchoredChild(canvas, "AdSimCountdown", {0.1f, 0.24f}, {0.9f, 0.31f}), "",
                          60, Color::white());
    }

    Object& close = AnchoredChild(canvas, "AdSimClose", {1, 1}, {1, 1});
    auto& rect = *close.GetComponent<engine::ui::RectTransform>();
    // Anchor and pivot share the top right corner, so the negative offset moves the button inward:
    // it covers 30 to 170 canvas units from both edges.
    rect.SetPivot({1, 1});
    rect.SetAnchoredPosition({-30, -30});
    rect.SetSizeDelta({140, 140});
    close.AddComponent<engine::ui::Image>().SetColor(Color(1, 1, 1, 0.9f));
    // Looked up at the click rather than kept: a click that comes as the simulator goes does
    // nothing.
    close.AddComponent<engine::ui::Button>().onClick.AddListener(
        [object = engine::ObjectRef(&gameObject())] {
            if (Object* o = object.get())
                if (Simulator* simulator = o->GetComponent<Simulator>())
                    simulator->CloseFullScreen();
        });
    CentredLabel(AnchoredChild(close, "AdSimCloseLabel", {0, 0}, {1, 1}), "X", 80, kInk);
    drawn.close = &close;
}

void AdOverlay::DrawBanner(const ShownAd& shown, Drawn& drawn) {
    Object& canvas = MakeCanvas("AdSimBanner");
    drawn.canvas = &canvas;
    const bool top = shown.placement == Placement::Top;
    // Both anchors lie on one edge, so the strip spans the full width with a size delta of 0, and
    // the pivot on that edge makes its height grow into the screen.
    Object& strip =
        AnchoredChild(canvas, "AdSimBannerStrip", {0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
    auto& rect = *strip.GetComponent<engine::ui::RectTransform>();
    rect.SetPivot({0.5f, top ? 1.0f : 0.0f});
    rect.SetSizeDelta({0, kBannerHeight});
    strip.AddComponent<engine::ui::Image>().SetColor(kBannerStrip);
    CentredLabel(AnchoredChild(strip, "AdSimBannerText", {0, 0}, {1, 1}),
                 shown.unit.network + " test banner", 60, kInk);
}

void AdOverlay::Tick(const ShownAd& shown, Drawn& drawn) {
    engine::ui::Text* countdown = drawn.countdown.get();
    if (!countdown) return;
    // Rounding up keeps the last fraction of a second visible: 4.8 seconds left shows 5, 0.1 shows
    // 1, and 0 comes only when `completesAt` is reached. A canvas built again midway continues the
    // count, as it derives from the ad's own time.
    const int seconds =
        std::max(0, static_cast<int>(std::ceil(shown.completesAt - engine::Time::time())));
    // `secondsShown` starts at -1, which no clamped count equals, so the first tick gets past this
    // check and sets both the text and the close control.
    if (seconds == drawn.secondsShown) return;
    drawn.secondsShown = seconds;
    countdown->SetText(seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned");
    // A rewarded video can be closed only once it has earned its reward.
    if (Object* close = drawn.close.get()) close->SetActive(seconds == 0);
}

}  // namespace platform::adsim

/*
 * Works out how many screen pixels one canvas unit covers, and reads canvas settings from scene
 * fields. Canvas::scaleFactor finds the root canvas, takes the CanvasScaler on the same object and
 * passes it the application's current screen size. Nothing is cached, so a resized screen takes
 * effect on the next call. The name tables serve both directions: enum to text in the name
 * functions, text to enum in the Load methods.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "UiFields.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// The enum value is used directly as an index, so the order here has to follow the order of the
// enumerators.
constexpr std::array<const char*, 3> kRenderModes = {"ScreenSpaceOverlay", "ScreenSpaceCamera",
                                                     "WorldSpace"};
constexpr std::array<const char*, 2> kScaleModes = {"ConstantPixelSize", "ScaleWithScreenSize"};
constexpr std::array<const char*, 3> kScreenMatchModes = {"MatchWidthOrHeight", "Expand", "Shrink"};

}  // namespace

const char* RenderModeName(RenderMode mode) noexcept {
    return kRenderModes[static_cast<size_t>(mode)];
}

const char* ScaleModeName(ScaleMode mode) noexcept {
    return kScaleModes[static_cast<size_t>(mode)];
}

const char* ScreenMatchModeName(ScreenMatchMode mode) noexcept {
    return kScreenMatchModes[static_cast<size_t>(mode)];
}

// A disabled canvas is not a root, because RootCanvasOf skips it.
bool Canvas::isRootCanvas() const {
    return RootCanvasOf(gameObject()) == this;
}

// A nested canvas takes its root's scale and ignores a scaler of its own. With no enabled canvas
// on the way up, this canvas stands in as the root.
float Canvas::scaleFactor() const {
    const Canvas* root = RootCanvasOf(gameObject());
    if (!root) root = this;
    const CanvasScaler* scaler = root->gameObject().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    const Application& app = world().engine().application();
    return scaler->ScaleFor(app.screenWidth(), app.screenHeight());
}

Status Canvas::Load(const Fields& f, const LoadContext& /*context*/) {
    sortingOrder_ = f.GetInt("sortingOrder", sortingOrder_);
    return detail::GetEnum(f, "renderMode", kRenderModes, renderMode_);
}

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    float s = scaleFactor;
    // A reference or screen side of zero or less has no usable logarithm, so the plain scaleFactor
    // applies then.
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 &&
        referenceResolution.y > 0 && screenWidth > 0 && screenHeight > 0) {
        // Mixed in log space, so that widening by 2 and narrowing by 2 cancel at 0.5.
        const float w = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
        const float h = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
        switch (screenMatchMode) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                // With an 800x600 reference and a 1600x600 screen, w is 1 and h is 0. A match of
                // 0.5 gives 2^0.5, about 1.41, while Expand gives 1 and Shrink gives 2.
                s = std::exp2(w + (h - w) * m);
                break;
            }
            case ScreenMatchMode::Expand:
                s = std::exp2(std::min(w, h));
                break;
            case ScreenMatchMode::Shrink:
                s = std::exp2(std::max(w, h));
                break;
        }
    }
    // A zero or negative scale would make every rectangle empty or inside out.
    return s > 1e-4f ? s : 1e-4f;
}

Status CanvasScaler::Load(const Fields& f, const LoadContext& /*context*/) {
    if (Status s = detail::GetEnum(f, "uiScaleMode", kScaleModes, uiScaleMode); !s) return s;
    scaleFactor = f.GetFloat("scaleFactor", scaleFactor);
    referenceResolution = detail::GetVector2(f, "referenceResolution", referenceResolution);
    if (Status s = detail::GetEnum(f, "screenMatchMode", kScreenMatchModes, screenMatchMode); !s)
        return s;
    matchWidthOrHeight = f.GetFloat("matchWidthOrHeight", matchWidthOrHeight);
    referencePixelsPerUnit = f.GetFloat("referencePixelsPerUnit", referencePixelsPerUnit);
    dynamicPixelsPerUnit = f.GetFloat("dynamicPixelsPerUnit", dynamicPixelsPerUnit);
    if (scaleFactor <= 0.0f) {
        return Status::Error(f.where() + ": field \"scaleFactor\" must be above 0");
    }
    return Status::Ok();
}

}  // namespace engine::ui

// Canvas, CanvasScaler, GraphicRaycaster: the roots of the UI tree.
//
// A root canvas (a canvas with no canvas above it) covers the screen and draws its elements as
// an overlay above the 3D view; canvases with a higher sorting order draw later, on top, and
// get pointer presses first. Its scaler decides how many screen pixels one canvas unit is; its
// raycaster lets its elements receive clicks and touches (a canvas without one is only drawn).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// "ScreenSpaceOverlay", "ScreenSpaceCamera" or "WorldSpace".
[[nodiscard]] const char* RenderModeName(RenderMode mode) noexcept;

class Canvas : public Component {
  public:
    /// Higher draws on top and is hit first. The overlay of house ads uses 32767.
    [[nodiscard]] int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    /// Every mode is drawn as a screen overlay for now; the mode is kept for the renderer.
    [[nodiscard]] RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }

    /// No canvas above it.
    [[nodiscard]] bool isRootCanvas() const;
    /// Screen pixels per canvas unit, from the scaler on the root canvas (1 without one).
    [[nodiscard]] float scaleFactor() const;

    /// Fields: "sortingOrder" (int), "renderMode" (a RenderMode name).
    Status Load(const Fields& fields, const LoadContext& context) override;

  private:
    int sortingOrder_ = 0;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

/// "ConstantPixelSize" or "ScaleWithScreenSize".
[[nodiscard]] const char* ScaleModeName(ScaleMode mode) noexcept;

/// How a scaler that scales with the screen size fits the reference resolution to the screen.
enum class ScreenMatchMode {
    MatchWidthOrHeight,  // follows the width, the height or a mix (matchWidthOrHeight)
    Expand,              // the whole reference fits: the smaller of the two ratios
    Shrink               // the reference covers the screen: the larger of the two ratios
};

/// "MatchWidthOrHeight", "Expand" or "Shrink".
[[nodiscard]] const char* ScreenMatchModeName(ScreenMatchMode mode) noexcept;

class CanvasScaler : public Component {
  public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// Constant pixel size: screen pixels per canvas unit.
    float scaleFactor = 1.0f;
    /// Scale with screen size: the screen size the layout was made for, pixels.
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// Scale with screen size, matching width or height: 0 follows the width, 1 the height, between
    /// mixes them (geometrically, so a screen twice as wide and half as tall keeps scale 1 at 0.5).
    float matchWidthOrHeight = 0.0f;
    /// Sprite pixels per unit; kept for the renderer.
    float referencePixelsPerUnit = 100.0f;
    /// Pixels per unit of dynamically made images (text); kept for the renderer.
    float dynamicPixelsPerUnit = 1.0f;

    /// Screen pixels per canvas unit on a screen of that size (pixels).
    [[nodiscard]] float ScaleFor(int screenWidth, int screenHeight) const;

    /// Fields: "uiScaleMode" (a ScaleMode name), "scaleFactor", "referenceResolution" [w, h],
    /// "screenMatchMode" (a ScreenMatchMode name), "matchWidthOrHeight", "referencePixelsPerUnit",
    /// "dynamicPixelsPerUnit".
    Status Load(const Fields& fields, const LoadContext& context) override;
};

/// Lets the elements of the canvas on its object receive pointer presses.
class GraphicRaycaster : public Component {};

}  // namespace engine::ui

// Graphic, Image, Text: what a canvas draws. Every graphic fills its object's rectangle with a
// colour; an image shows a sprite (or only the colour), a text shows a line of text. A graphic
// that is a raycast target takes pointer presses on its rectangle, whatever its colour's alpha:
// an invisible image is how a tap area is made. An object holds one graphic at most.
#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Texture.h"

namespace engine::ui {

class Graphic : public Component {
  public:
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    [[nodiscard]] bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    /// Fields: "color" [r, g, b] or [r, g, b, a] (0 to 1), "raycastTarget" (bool).
    Status Load(const Fields& fields, const LoadContext& context) override;

  protected:
    explicit Graphic(Color color) : color_(color) {}

  private:
    Color color_;
    bool raycastTarget_ = true;
};

class Image : public Graphic {
  public:
    Image() : Graphic(Color::white()) {}

    /// Null shows the colour alone; a sprite is tinted by the colour.
    [[nodiscard]] const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

  private:
    SpritePtr sprite_;
};

/// Where a text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The member's name ("UpperLeft", ...).
[[nodiscard]] const char* TextAnchorName(TextAnchor anchor) noexcept;

class Text : public Graphic {
  public:
    /// Dark grey, the usual colour of a label.
    Text() : Graphic(Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f)) {}

    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// Canvas units.
    [[nodiscard]] int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    [[nodiscard]] TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor) { alignment_ = anchor; }

    /// Fields of a graphic, and "text", "fontSize" (int), "alignment" (a TextAnchor name).
    Status Load(const Fields& fields, const LoadContext& context) override;

  private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine::ui

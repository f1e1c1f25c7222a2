// InputField: a text the player types, such as a level number. A click focuses it; while
// focused it takes the frame's typed text and Backspace (both in the order they came), and
// Return, Escape, a press elsewhere or hiding it ends the edit, which calls onEndEdit with the
// text (the engine's teardown hides it too).
// The text shown is written to its text component, when it has one.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

enum class ContentType { Standard, IntegerNumber };

/// "Standard" or "IntegerNumber".
[[nodiscard]] const char* ContentTypeName(ContentType type) noexcept;

class InputField : public Selectable {
  public:
    /// Called with the text after every change while typing.
    UiEvent<const std::string&> onValueChanged;
    /// Called with the text when an edit ends.
    UiEvent<const std::string&> onEndEdit;

    [[nodiscard]] const std::string& text() const { return text_; }
    /// Sets the text as given (cut to the character limit) and shows it.
    void SetText(std::string text);
    /// Characters (not bytes) at most; 0 for no limit.
    [[nodiscard]] int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit) { characterLimit_ = limit; }
    /// Integer number takes digits and a leading minus sign only.
    [[nodiscard]] ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType type) { contentType_ = type; }
    /// The label that shows the text.
    [[nodiscard]] Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* text);

    [[nodiscard]] bool isFocused() const { return focused_; }
    /// Focuses it (ending the edit of any other field).
    void ActivateInputField();
    /// Ends the edit if it was focused: onEndEdit with the text.
    void DeactivateInputField();

    /// Typed UTF-8 text, each character checked against the content type and the limit.
    void Append(std::string_view utf8);
    /// Removes the last character.
    void Backspace();

    void OnPointerClick() override;
    void OnDisable() override;

    /// Fields of a selectable, and "text", "characterLimit" (int), "contentType" (a
    /// ContentType name), "textComponent" (the name of an object with a Text), "onEndEdit"
    /// and "onValueChanged" (persistent calls, see UiEvent.h).
    Status Load(const Fields& fields, const LoadContext& context) override;

  private:
    friend class UiSystem;
    void Show();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    ComponentRef<Text> textComponent_;
    bool focused_ = false;
};

}  // namespace engine::ui

/*
 * Holds the text of an editable field, keeps its Text component showing the same string and
 * reports edits through events. Typed input enters through Append and Backspace, which raise
 * onValueChanged, while SetText replaces the string without an event. Focus belongs to UiSystem:
 * activation asks it for focus, and deactivation hands focus back before onEndEdit is raised.
 * Lengths are counted in UTF-8 characters, not bytes.
 */
#include "engine/ui/InputField.h"

#include <array>

#include "UiFields.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

constexpr std::array<const char*, 2> kContentTypes = {"Standard", "IntegerNumber"};

// Bytes of the UTF-8 character that starts with `lead`.
size_t CharLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte counts alone
}

size_t CharCount(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += CharLength(static_cast<unsigned char>(s[i])))
        ++n;
    return n;
}

}  // namespace

const char* ContentTypeName(ContentType type) noexcept {
    return kContentTypes[static_cast<size_t>(type)];
}

// Cuts to the character limit but does not apply the content type. With a limit of 2, "aéb" counts
// 1 + 2 bytes and is cut to "aé", never in the middle of a character. A limit of 0 or less means
// no limit.
void InputField::SetText(std::string text) {
    if (characterLimit_ > 0) {
        size_t bytes = 0;
        for (int n = 0; n < characterLimit_ && bytes < text.size(); ++n)
            bytes += CharLength(static_cast<unsigned char>(text[bytes]));
        if (bytes < text.size()) text.resize(bytes);
    }
    text_ = std::move(text);
    Show();
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    Show();
}

void InputField::Show() {
    if (Text* t = textComponent_.get()) t->SetText(text_);
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !interactable()) return;
    world().engine().ui().SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    UiSystem& ui = world().engine().ui();
    // SetFocus calls back into this method. That inner call clears focused_ and raises the event,
    // so the check below stops the outer call from raising it twice.
    if (ui.focusedField() == this) ui.SetFocus(nullptr);  // ends the edit through here again
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again returns at once.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

// Takes the input character by character and raises at most one onValueChanged for the whole call.
// In an empty IntegerNumber field, "12a3" becomes "123": a rejected character is skipped, whereas
// a reached limit ends the loop.
void InputField::Append(std::string_view utf8) {
    const std::string before = text_;
    for (size_t i = 0; i < utf8.size();) {
        // The lead byte may promise more bytes than are left, so the length is clipped to the
        // input.
        const size_t len =
            std::min(CharLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string_view c = utf8.substr(i, len);
        i += len;
        if (characterLimit_ > 0 && CharCount(text_) >= static_cast<size_t>(characterLimit_)) break;
        if (contentType_ == ContentType::IntegerNumber) {
            const bool digit = c.size() == 1 && c[0] >= '0' && c[0] <= '9';
            const bool sign = c == "-" && text_.empty();
            if (!digit && !sign) continue;
        }
        text_ += c;
    }
    if (text_ != before) {
        Show();
        onValueChanged.Invoke(text_);
    }
}

void InputField::Backspace() {
    if (text_.empty()) return;
    size_t i = text_.size() - 1;
    // Bytes of the form 10xxxxxx continue a character, so step back to its lead byte. For "é",
    // stored as C3 A9, both bytes go.
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80)
        --i;
    text_.resize(i);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::OnPointerClick() {
    ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

Status InputField::Load(const Fields& f, const LoadContext& context) {
    if (Status s = Selectable::Load(f, context); !s) return s;
    characterLimit_ = f.GetInt("characterLimit", characterLimit_);
    if (Status s = detail::GetEnum(f, "contentType", kContentTypes, contentType_); !s) return s;
    if (f.Has("textComponent")) {
        const std::string name = f.GetString("textComponent");
        Object* o = context.Find(name);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        if (!t) return Status::Error(f.where() + ": no object \"" + name + "\" with a Text");
        textComponent_ = t;
    }
    const MethodRegistry& methods = world().engine().ui().methods();
    for (const char* key : {"onEndEdit", "onValueChanged"}) {
        auto calls = LoadPersistentCalls(f, key, context, methods);
        if (!calls) return calls.status();
        UiEvent<const std::string&>& event =
            std::string_view(key) == "onEndEdit" ? onEndEdit : onValueChanged;
        for (PersistentCall& call : *calls)
            event.AddPersistentCall(std::move(call));
    }
    // Runs after the limit and the text component are loaded, so that the initial text is cut and
    // displayed correctly.
    SetText(f.GetString("text", text_));
    return Status::Ok();
}

}  // namespace engine::ui

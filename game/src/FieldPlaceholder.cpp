/*
 * Shows a label only while a named input field is empty: the field's object is looked up by name
 * on first use, and its text then switches the Text on this component's own object.
 */
#include "game/FieldPlaceholder.h"

#include "engine/Fields.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace parking {

engine::Status FieldPlaceholder::Load(const engine::Fields& f, const engine::LoadContext&) {
    fieldName_ = f.GetString("field");
    if (fieldName_.empty()) return engine::Status::Error("\"field\" names no input field");
    return engine::Status::Ok();
}

void FieldPlaceholder::Refresh() {
    if (!field_) field_ = world().FindIncludingInactive(fieldName_);
    const engine::Object* o = field_.get();
    const auto* input = o ? o->GetComponent<engine::ui::InputField>() : nullptr;
    if (auto* label = gameObject().GetComponent<engine::ui::Text>()) {
        // A field that cannot be found counts as empty, so the label stays visible.
        label->SetEnabled(!input || input->text().empty());
    }
}

}  // namespace parking

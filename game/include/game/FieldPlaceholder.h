// FieldPlaceholder: on a label over an input field, a hint shown while the field holds no text
// (the level chooser's "0 to 219").
//
//     {"type": "FieldPlaceholder", "field": "LevelInput"}
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace parking {

class FieldPlaceholder : public engine::Component {
  public:
    /// Shows the label's text exactly while the field is empty: when it shows, and after
    /// every frame's typing.
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

    /// Fields: "field", the name of the object with the InputField (found at the first frame).
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;

  private:
    void Refresh();

    std::string fieldName_;
    engine::ObjectRef field_;
};

}  // namespace parking

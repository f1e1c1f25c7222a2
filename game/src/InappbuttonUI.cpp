#include "game/InappbuttonUI.h"

#include <string>

#include "engine/Fields.h"
#include "engine/World.h"

namespace parking {

engine::Status InappbuttonUI::Load(const engine::Fields& f, const engine::LoadContext& context) {
    for (const auto& [field, target] : {std::pair{"coin", &coin}, std::pair{"price", &price}}) {
        const std::string name = f.GetString(field);
        engine::Object* object = context.Find(name);
        auto* text = object ? object->GetComponent<engine::ui::Text>() : nullptr;
        if (!text) {
            return engine::Status::Error(std::string(field) + ": no object \"" + name +
                                         "\" with a Text");
        }
        *target = text;
    }
    return engine::Status::Ok();
}

}  // namespace parking

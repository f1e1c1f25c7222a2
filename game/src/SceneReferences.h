// SceneReferences: the fields of a controller that name objects of its scene, read in one pass,
// and showing or hiding such an object once it may be gone.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Result.h"
#include "engine/World.h"

namespace parking {

/// A field that names an object of the scene.
struct SceneReference {
    const char* field;
    engine::ObjectRef* target;
    /// A scene must give it; an optional one may be left out (never misnamed).
    bool required = true;
};

/// Shows or hides the object when it is still there.
inline void SetActive(const engine::ObjectRef& ref, bool active) {
    if (engine::Object* o = ref.get()) o->SetActive(active);
}

/// Sets each target to the object its field names. A required field left out, or a name that no
/// object of the scene bears, is an error naming the field.
inline engine::Status LoadSceneReferences(const engine::Fields& fields,
                                          const engine::LoadContext& context,
                                          std::initializer_list<SceneReference> references) {
    for (const SceneReference& r : references) {
        if (!fields.Has(r.field)) {
            if (r.required) return engine::Status::Error(std::string("no \"") + r.field + "\"");
            continue;
        }
        const std::string name = fields.GetString(r.field);
        *r.target = context.Find(name);
        if (!*r.target) {
            return engine::Status::Error(std::string(r.field) + ": no object \"" + name + "\"");
        }
    }
    return engine::Status::Ok();
}

}  // namespace parking

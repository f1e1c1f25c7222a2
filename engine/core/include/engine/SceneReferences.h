// SceneReferences: the fields of a component that name objects of its scene, read in one pass
// from its Load.
//
//     return engine::LoadSceneReferences(fields, context, {{"carPoint", &carPoint},
//                                                          {"loading", &loading, false}});
#pragma once

#include <initializer_list>
#include <string>

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Result.h"
#include "engine/World.h"

namespace engine {

/// A field that names an object of the scene.
struct SceneReference {
    const char* field;
    ObjectRef* target;
    /// A scene must give it; an optional one may be left out (never misnamed).
    bool required = true;
};

/// Sets each target to the object its field names. A required field left out, or a name that no
/// object of the scene bears, is an error naming the field.
inline Status LoadSceneReferences(const Fields& fields, const LoadContext& context,
                                  std::initializer_list<SceneReference> references) {
    for (const SceneReference& r : references) {
        if (!fields.Has(r.field)) {
            if (r.required) return Status::Error(std::string("no \"") + r.field + "\"");
            continue;
        }
        const std::string name = fields.GetString(r.field);
        *r.target = context.Find(name);
        if (!*r.target) {
            return Status::Error(std::string(r.field) + ": no object \"" + name + "\"");
        }
    }
    return Status::Ok();
}

}  // namespace engine

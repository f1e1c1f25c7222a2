// Template: the one object format of scenes, levels, cars and every other stored object. A
// template is a JSON object:
//
//     {
//       "name": "Level_0",
//       "active": true,                                  (optional, default true)
//       "transform": { "position": [0, 0, 0],            (all optional)
//                      "rotation": [0, 90, 0],           (Euler degrees)
//                      "scale": [1, 1, 1] },
//       "components": [ { "type": "BoxCollider", "size": [2, 1, 4] } ],
//       "children": [ { "name": "Player_Position", ... } ],
//       "template": "cars/levelsv1/default"              (optional: a copy of another template,
//     }                                                   this node's fields override its own)
//
// Component entries name a type known to the ComponentRegistry; their other keys are the
// component's fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Result.h"

namespace engine {

struct TemplateComponent {
    std::string type;
    Fields fields;  // the whole entry, "type" included
};

struct TemplateNode {
    std::string name;
    bool active = true;
    Vector3 position;
    Vector3 rotation;  // Euler degrees, as authored
    Vector3 scale = Vector3::one();
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
    std::string templateRef;    // another template this node is a copy of
    bool hasTransform = false;  // the node gives its own transform (overrides a referenced one)
};

/// Parses a template; `source` names it in messages.
Result<TemplateNode> ParseTemplate(std::string_view jsonText, const std::string& source);
Result<TemplateNode> ParseTemplate(const Fields& fields);
/// The JSON text of a template; parsing it gives the same template back.
std::string WriteTemplate(const TemplateNode& node);

}  // namespace engine

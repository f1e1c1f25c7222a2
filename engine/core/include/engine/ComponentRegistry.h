// ComponentRegistry: the component types that templates may name. Each module registers its
// types by the names its data uses.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class ComponentRegistry {
  public:
    using Factory = std::function<Component&(Object&)>;

    template <class T>
    void Register(std::string typeName) {
        factories_[std::move(typeName)] = [](Object& o) -> Component& {
            return o.AddComponent<T>();
        };
    }
    void Register(std::string typeName, Factory factory) {
        factories_[std::move(typeName)] = std::move(factory);
    }

    [[nodiscard]] bool Has(std::string_view typeName) const {
        return factories_.find(typeName) != factories_.end();
    }
    /// Adds a component of that type to `object`; null for an unknown type.
    Component* Create(std::string_view typeName, Object& object) const {
        auto it = factories_.find(typeName);
        return it == factories_.end() ? nullptr : &it->second(object);
    }
    [[nodiscard]] std::vector<std::string> TypeNames() const {
        std::vector<std::string> out;
        for (const auto& [name, factory] : factories_)
            out.push_back(name);
        return out;
    }

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine

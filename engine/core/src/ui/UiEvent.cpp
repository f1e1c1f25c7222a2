/*
 * Turns the UI calls listed in a template into checked PersistentCall values, which are run later
 * through Invoke. Loading looks up each component and method in the registry, compares the
 * argument's kind and copies the registered function into the call, so Invoke needs no registry. A
 * mistake in the template fails the whole list, while a call that cannot be made at run time only
 * logs a warning.
 */
#include "engine/ui/UiEvent.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine::ui {

const char* ArgumentKindName(ArgumentKind kind) noexcept {
    switch (kind) {
        case ArgumentKind::None:
            return "none";
        case ArgumentKind::Bool:
            return "bool";
        case ArgumentKind::Int:
            return "int";
        case ArgumentKind::String:
            return "text";
    }
    // Reached only by a value outside the enumerators.
    return "none";
}

const MethodRegistry::Method* MethodRegistry::Find(std::string_view type,
                                                   std::string_view method) const {
    // Methods are keyed by type and method joined with a dot, so "Door" and "Open" look up
    // "Door.Open".
    auto it = methods_.find(std::string(type) + "." + std::string(method));
    return it == methods_.end() ? nullptr : &it->second;
}

void PersistentCall::Invoke() const {
    // The object found by name is kept in target, so later calls search again only when that
    // reference is empty. With no current engine it stays empty and the call ends in the warning
    // below.
    if (!target) {
        if (Engine* e = Engine::TryCurrent()) target = e->world().FindIncludingInactive(targetName);
    }
    Object* object = target.get();
    if (!object) {
        Log::Warning("UI call " + component + "." + method + ": no object \"" + targetName + "\"");
        return;
    }
    if (!invoke(*object, argument)) {
        Log::Warning("UI call " + component + "." + method + ": \"" + targetName + "\" has no " +
                     component);
    }
}

namespace {

ArgumentKind KindOf(const MethodArgument& a) {
    // The index is cast straight to the enum, so ArgumentKind must list its kinds in the order of
    // MethodArgument's alternatives.
    return static_cast<ArgumentKind>(a.index());
}

}  // namespace

Result<std::vector<PersistentCall>> LoadPersistentCalls(const Fields& fields, std::string_view key,
                                                        const LoadContext& context,
                                                        const MethodRegistry& registry) {
    std::vector<PersistentCall> calls;
    int index = 0;
    for (const Fields& entry : fields.GetList(key)) {
        // Names the entry in errors, counting from 0: the second one under "onClick" reads
        // onClick[1].
        const std::string where =
            fields.where() + ": " + std::string(key) + "[" + std::to_string(index++) + "]";
        PersistentCall call;
        call.targetName = entry.GetString("target");
        call.component = entry.GetString("component");
        call.method = entry.GetString("method");
        if (call.targetName.empty() || call.component.empty() || call.method.empty()) {
            return Result<std::vector<PersistentCall>>::Error(
                where + " needs \"target\", \"component\" and \"method\"");
        }
        // Finding nothing here is no error, as Invoke looks the name up again.
        call.target = context.Find(call.targetName);
        const MethodRegistry::Method* method = registry.Find(call.component, call.method);
        if (!method) {
            return Result<std::vector<PersistentCall>>::Error(where + ": no method " +
                                                              call.component + "." + call.method +
                                                              " is registered for UI calls");
        }
        if (entry.Has("argument")) {
            // The JSON type alone picks the kind: 1 is an int and not a bool, while 1.0 is a
            // floating-point number and is refused.
            const auto& a = entry.json()["argument"];
            if (a.is_boolean()) {
                call.argument = a.get<bool>();
            } else if (a.is_number_integer()) {
                call.argument = a.get<int>();
            } else if (a.is_string()) {
                call.argument = a.get<std::string>();
            } else {
                return Result<std::vector<PersistentCall>>::Error(
                    where + ": \"argument\" must be true or false, a whole number or a text");
            }
        }
        // Also runs when "argument" is left out, so a method that needs a value is refused here.
        // The text "5" for a method taking an int fails too, as nothing is converted.
        if (KindOf(call.argument) != method->argument) {
            return Result<std::vector<PersistentCall>>::Error(
                where + ": " + call.component + "." + call.method + " takes " +
                ArgumentKindName(method->argument) + ", the argument given is " +
                ArgumentKindName(KindOf(call.argument)));
        }
        call.invoke = method->invoke;
        calls.push_back(std::move(call));
    }
    return calls;
}

namespace detail {

void ReportListenerException(const char* what, const char* message) {
    Log::Exception(std::string("Exception in a listener of a ") + what + ": " + message);
}

}  // namespace detail

}  // namespace engine::ui

// UiEvent and MethodRegistry: what a control calls when it is used.
//
// A UiEvent holds two kinds of listener, called in this order:
//   persistent calls  from the template: a target object, a component type, a method and an
//                     optional bool, int or text argument, e.g. the pause button's
//                         "onClick": [{"target": "GameManager", "component": "GameManager",
//                                      "method": "ShowPause", "argument": true}]
//   listeners         functions added in code
// Persistent calls name methods that the game registered beforehand:
//     registry.RegisterMethod<GameManager>("GameManager", "ShowPause", &GameManager::ShowPause);
// A listener that throws is logged and the others still run.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Object.h"
#include "engine/Result.h"

namespace engine {
class Fields;
class LoadContext;
}  // namespace engine

namespace engine::ui {

/// The fixed argument of a persistent call: none, a bool, an int or a text.
using MethodArgument = std::variant<std::monostate, bool, int, std::string>;

enum class ArgumentKind { None, Bool, Int, String };

/// "none", "bool", "int" or "text".
[[nodiscard]] const char* ArgumentKindName(ArgumentKind kind) noexcept;

class MethodRegistry {
  public:
    /// Calls the method on the component of its type on `object`; false when there is none.
    using Invoker = std::function<bool(Object& object, const MethodArgument& argument)>;
    struct Method {
        ArgumentKind argument = ArgumentKind::None;
        Invoker invoke;
    };

    template <class T>
    void RegisterMethod(std::string type, std::string method, void (T::*fn)()) {
        Add<T>(std::move(type), std::move(method), ArgumentKind::None,
               [fn](T& t, const MethodArgument&) { (t.*fn)(); });
    }
    template <class T>
    void RegisterMethod(std::string type, std::string method, void (T::*fn)(bool)) {
        Add<T>(std::move(type), std::move(method), ArgumentKind::Bool,
               [fn](T& t, const MethodArgument& a) { (t.*fn)(std::get<bool>(a)); });
    }
    template <class T>
    void RegisterMethod(std::string type, std::string method, void (T::*fn)(int)) {
        Add<T>(std::move(type), std::move(method), ArgumentKind::Int,
               [fn](T& t, const MethodArgument& a) { (t.*fn)(std::get<int>(a)); });
    }
    template <class T>
    void RegisterMethod(std::string type, std::string method, void (T::*fn)(const std::string&)) {
        Add<T>(std::move(type), std::move(method), ArgumentKind::String,
               [fn](T& t, const MethodArgument& a) { (t.*fn)(std::get<std::string>(a)); });
    }

    /// The method `method` of component type `type`, or null.
    [[nodiscard]] const Method* Find(std::string_view type, std::string_view method) const;

  private:
    template <class T, class Call>
    void Add(std::string type, std::string method, ArgumentKind kind, Call call) {
        Method m;
        m.argument = kind;
        m.invoke = [call](Object& object, const MethodArgument& argument) {
            T* t = object.GetComponent<T>();
            if (!t) return false;
            call(*t, argument);
            return true;
        };
        methods_[std::move(type) + "." + std::move(method)] = std::move(m);
    }

    std::map<std::string, Method, std::less<>> methods_;
};

/// One call set up in a template. Its method is resolved when the template is built; its target
/// object then too when it exists already, else by name at the first call (a scene's objects
/// are built one after another, so the target may come after the control).
struct PersistentCall {
    mutable ObjectRef target;
    std::string targetName;
    std::string component;
    std::string method;
    MethodArgument argument;
    MethodRegistry::Invoker invoke;

    /// Makes the call; a target missing or without the component is logged as a warning.
    void Invoke() const;
};

/// Reads the persistent calls under `key` of `fields` (a list of {"target", "component",
/// "method", "argument"}). A method not registered or an argument of the wrong kind is an
/// error naming the entry.
[[nodiscard]] Result<std::vector<PersistentCall>> LoadPersistentCalls(
    const Fields& fields, std::string_view key, const LoadContext& context,
    const MethodRegistry& registry);

namespace detail {
/// Logs an exception that escaped a listener of the event `what`.
void ReportListenerException(const char* what, const char* message);
}  // namespace detail

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    /// Removes the listeners added in code; persistent calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
    [[nodiscard]] const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    [[nodiscard]] size_t listenerCount() const { return listeners_.size(); }

    /// Calls the persistent calls, then the listeners. A listener may add or remove listeners
    /// or destroy the control: this call goes on with the ones it started with.
    void Invoke(Args... args) const {
        const std::vector<PersistentCall> persistent = persistent_;
        const std::vector<Listener> listeners = listeners_;
        for (const PersistentCall& call : persistent)
            Guard([&] { call.Invoke(); });
        for (const Listener& listener : listeners)
            Guard([&] { listener(args...); });
    }

  private:
    template <class Fn>
    static void Guard(Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            detail::ReportListenerException("UI event", e.what());
        } catch (...) {
            detail::ReportListenerException("UI event", "unknown exception");
        }
    }

    std::vector<PersistentCall> persistent_;
    std::vector<Listener> listeners_;
};

}  // namespace engine::ui

// Recorder: a component that writes each hook it hears into a shared journal as "name:Hook".
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
  public:
    Recorder() = default;
    explicit Recorder(Journal* journal) : journal_(journal) {}
    void SetJournal(Journal* journal) { journal_ = journal; }

    std::function<void()> onNextUpdate;  // runs once, inside the next Update, after its entry
    std::function<void()> onAwake;

    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onNextUpdate) std::exchange(onNextUpdate, nullptr)();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* hook) {
        if (journal_) journal_->push_back(gameObject().name() + ":" + hook);
    }
    Journal* journal_ = nullptr;
};

}  // namespace testing_support

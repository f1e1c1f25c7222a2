// Subsystem: a service that takes part in the engine's frame loop (input, the UI, web requests,
// physics, a window...). The engine calls each in the order they were added; the frame loop and
// where each call falls in it are described in engine/Engine.h.
#pragma once

namespace engine {

class Subsystem {
  public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(double /*seconds*/) {}
    /// After the old scene's objects are gone, before the new scene is built.
    virtual void SceneUnloaded() {}
    virtual void Render() {}
};

}  // namespace engine

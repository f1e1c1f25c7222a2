// TestWindow: a small real window on the test process's own display (one Xvfb for the whole
// process: SDL keeps its connection to the display it first used), with its frames' pixels.
//
//     testing_support::TestWindow w(t.engine, 160, 120);
//     ASSERT_TRUE(w.ok()) << w.error();
//     const engine::Texture2D frame = w.Frame(t);      // runs a frame and copies its pixels
#pragma once

#include <memory>
#include <string>

#include "engine/Window.h"
#include "support/EngineFixture.h"
#include "support/VirtualDisplay.h"

namespace testing_support {

class TestWindow {
  public:
    TestWindow(engine::Engine& engine, int width, int height) {
        static const VirtualDisplay display;
        if (!display.ok()) {
            error_ = display.error();
            return;
        }
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        auto opened = engine::Window::Open(engine, options);
        if (!opened.ok()) {
            error_ = opened.error();
            return;
        }
        window_ = std::move(opened).value();
    }

    [[nodiscard]] bool ok() const { return window_ != nullptr; }
    [[nodiscard]] const std::string& error() const { return error_; }
    engine::Window& window() { return *window_; }

    /// Runs one frame of `t` and gives a copy of its pixels.
    engine::Texture2D Frame(TestEngine& t) {
        window_->CaptureNextFrame();
        t.Step();
        return *window_->capturedFrame();
    }

  private:
    std::unique_ptr<engine::Window> window_;
    std::string error_;
};

}  // namespace testing_support

// VirtualDisplay: an X server of the test's own (Xvfb, drawn by Mesa's software renderer), so
// tests that need a real window and its pixels run the same with or without a desktop.
//
//     testing_support::VirtualDisplay display;      // starts Xvfb, sets DISPLAY for this process
//     ASSERT_TRUE(display.ok()) << display.error(); // Xvfb missing: says which package to install
//     auto window = engine::Window::Open(t.engine, SmallWindow());
//
// Children started while it runs (the `parking` program) inherit DISPLAY. The server is spawned
// with an argument vector and stopped, and DISPLAY put back, when the object goes.
#pragma once

#include <string>

namespace testing_support {

class VirtualDisplay {
  public:
    /// A screen of `width` x `height` pixels at 24 bits.
    explicit VirtualDisplay(int width = 1280, int height = 1024);
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    /// The server runs and DISPLAY names it.
    [[nodiscard]] bool ok() const { return pid_ > 0; }
    /// Why it does not run.
    [[nodiscard]] const std::string& error() const { return error_; }
    /// ":N".
    [[nodiscard]] const std::string& name() const { return name_; }

  private:
    int pid_ = -1;
    std::string name_;
    std::string error_;
    bool hadDisplay_ = false;
    std::string oldDisplay_;
};

}  // namespace testing_support

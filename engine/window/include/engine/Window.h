// Window: the game on a screen. It opens an SDL2 window with an OpenGL 3.3 core context, pumps
// the window's events into the engine's input (keys, mouse, touches, typed text; closing the
// window quits), and as the frame loop's render step draws the world from the main camera and
// then the UI canvases over it, and presents the frame. While it is open a left-button mouse
// drag that starts off the UI also stands for a finger (InputSystem::SetMouseDragAsTouch):
// a desktop has no touch screen, and what a finger does on a phone the mouse does here.
//
//     auto window = engine::Window::Open(game);      // sized from the device profile's screen
//     if (!window) { /* no display: the error says why */ }
//     (*window)->SetScreenshotOnQuit("last.png");    // the final frame as a PNG
//     (*window)->Run(0);                             // frames until the application quits
//
// The window's size is the device profile's screen scaled down to fit the desktop, aspect
// kept, so portrait phones show as portrait windows. The drawable size in pixels (larger than
// the window's on a HiDPI screen) is the application's screen size, which the UI lays out on
// and the camera's aspect follows; it follows resizes too.
//
// The engine's frame loop is not changed by a window: the window is a subsystem, its drawing
// is the Render step. Headless runs make no window, no GL context and no SDL state. Once a
// window has opened, SDL's video (the display connection and the GL driver) stays up until the
// process ends, so every later window of the process must use the same display.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Result.h"
#include "engine/Subsystem.h"
#include "engine/Texture.h"

namespace engine {

class Engine;

struct WindowOptions {
    /// The window's title; empty gives the product name.
    std::string title;
    /// Window size in screen points; 0 fits the device profile's screen to the desktop.
    int width = 0;
    int height = 0;
    /// Shown on the screen; tests may keep it hidden (it still draws).
    bool visible = true;
    /// The font of text labels (TrueType or OpenType); empty gives assets/fonts/DejaVuSans.ttf.
    /// A file that cannot be read or is no font gives a built-in font, with a warning.
    std::filesystem::path fontFile;
    /// Samples a pixel for anti-aliasing (MSAA); 0 draws without. A display that cannot give
    /// them smooths the world's edges with the post-process pass below instead (a log line
    /// says so).
    int multisamples = 0;
    /// Smooths the world's edges with a post-process pass (FXAA) over an offscreen picture of
    /// it; the UI is drawn after it, sharp. It costs a pass over every pixel each frame.
    bool postAntiAliasing = false;
    /// The icon font merged into the labels' font (its glyphs from U+F000, see
    /// engine/window/src/render/Icons.h); empty gives assets/fonts/fontawesome-webfont.ttf
    /// when the content has one, else Debian's fonts-font-awesome. Without one, labels draw
    /// no icons (a warning says so).
    std::filesystem::path iconFontFile;
};

/// A window size for a screen of `screenWidth` x `screenHeight` on a desktop area of
/// `desktopWidth` x `desktopHeight`: the screen itself when it fits, else scaled down to fit,
/// aspect kept (each side at least 1).
struct WindowSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const WindowSize&) const = default;
};
[[nodiscard]] WindowSize FitToDesktop(int screenWidth, int screenHeight, int desktopWidth,
                                      int desktopHeight) noexcept;

class Window final : public Subsystem {
  public:
    /// Opens the window on the running engine and joins its frame loop; an error when there is
    /// no display or no OpenGL 3.3.
    [[nodiscard]] static Result<std::unique_ptr<Window>> Open(Engine& engine,
                                                              WindowOptions options = {});
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() override;

    /// Drawable size, pixels.
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    /// Presenting a frame waits for the display (the application asked for vsync and the
    /// driver gives it).
    [[nodiscard]] bool vsync() const;
    /// The world's edges are smoothed by the post-process pass (asked for, or standing in for
    /// multisampling the display could not give).
    [[nodiscard]] bool postAntiAliasing() const;

    /// Runs frames until the application quits; with `maxFrames` > 0 it asks it to quit during
    /// that frame. Without vsync frames are paced to the target frame rate unless `unpaced`.
    /// Returns the frames run.
    std::int64_t Run(std::int64_t maxFrames, bool unpaced = false);

    /// Keeps the pixels of the next frame drawn (read before it is presented).
    void CaptureNextFrame();
    /// The last frame kept by CaptureNextFrame or a screenshot, RGBA rows from the top; null
    /// before any. Owned by the window; the next capture overwrites it.
    [[nodiscard]] const Texture2D* capturedFrame() const;
    /// Writes the frame in which the application quits to `file` as a PNG.
    void SetScreenshotOnQuit(std::filesystem::path file);
    /// How writing that screenshot went (ok before it is written).
    [[nodiscard]] const Status& screenshotStatus() const;

    /// Seconds from the window's opening to its first presented frame; negative before it.
    [[nodiscard]] double secondsToFirstFrame() const;
    /// Seconds each presented frame took from the end of the one before (the first from the
    /// window's opening), in order; the first 36 000 frames (ten minutes at 60 per second).
    [[nodiscard]] const std::vector<double>& frameSeconds() const;

    /// Draw calls of the last frame's world (its view and the sky) and of the shadow pass whose
    /// map it used (frames where nothing moved reuse the map of an earlier pass).
    [[nodiscard]] int worldDrawCount() const;
    [[nodiscard]] int shadowDrawCount() const;
    /// Frames whose world stood still and was copied from the picture of the frames before in
    /// place of being drawn again.
    [[nodiscard]] long copiedWorldFrames() const;

    /// The render step: draws the world and the UI, then presents.
    void Render() override;

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

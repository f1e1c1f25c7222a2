/*
 * Opens an SDL window with an OpenGL context, hooks it into a running engine and draws and
 * presents that engine's frames. Open does the set-up in a fixed order (SDL, window, context,
 * renderers, input) and joins the engine last, so a failure on the way leaves nothing registered
 * there. Run drives the engine frame by frame, and the engine calls back into Render, which draws
 * the world, then the UI, takes a capture if one is due, and swaps the buffers. Window's methods
 * share one heap-allocated Impl, whose geometry is refreshed on resize and whose GL objects must
 * be released while its context is current.
 */
#include "engine/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "render/GlRenderer.h"
#include "render/Icons.h"
#include "render/PostAa.h"
#include "render/SdlInput.h"
#include "render/UiPainter.h"

namespace engine {

namespace {

using Steady = std::chrono::steady_clock;

// Frame times kept for the figures: ten minutes at 60 frames per second.
constexpr size_t kMaxFrameTimes = 36'000;
// Room the desktop keeps around a window (title bar, panels), points.
constexpr int kDesktopMargin = 64;

// Negative when b lies before a, so callers pass the earlier time first.
double SecondsBetween(Steady::time_point a, Steady::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

}  // namespace

// Takes the smaller of the two side ratios, so both sides fit. A 1080x2400 screen on a 1600x1200
// area gives min(1.48, 0.5) = 0.5, hence 540x1200. It never enlarges, and a desktop side of zero
// or less counts as unknown: the screen's own size comes back.
WindowSize FitToDesktop(int screenWidth, int screenHeight, int desktopWidth,
                        int desktopHeight) noexcept {
    // Sides of at least 1 keep the divisions below from dividing by zero.
    const int w = std::max(screenWidth, 1), h = std::max(screenHeight, 1);
    if (desktopWidth <= 0 || desktopHeight <= 0 || (w <= desktopWidth && h <= desktopHeight)) {
        return {w, h};
    }
    const double scale =
        std::min(static_cast<double>(desktopWidth) / w, static_cast<double>(desktopHeight) / h);
    return {std::max(1, static_cast<int>(std::floor(w * scale))),
            std::max(1, static_cast<int>(std::floor(h * scale)))};
}

// The window's whole state, kept at one heap address: moving the owning pointer from Open into the
// Window leaves the resize callback's raw pointer valid. It also cleans up when Open returns
// early, so each handle may still be null on destruction.
struct Window::Impl {
    // Held by reference, so the engine must outlive the window.
    Engine& engine;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    render::WindowGeometry geometry;
    std::unique_ptr<render::SdlInput> input;
    std::unique_ptr<render::GlRenderer> world;
    std::unique_ptr<render::UiPainter> ui;
    std::unique_ptr<render::PostAa> postAa;
    // -1 matches neither 0 nor 1, so the first ApplyVsync reaches the driver whatever the
    // application asks for.
    int appliedVsync = -1;
    bool vsync = false;
    bool captureNext = false;
    Texture2D captured;
    bool hasCapture = false;
    std::filesystem::path screenshotFile;
    Status screenshotStatus = Status::Ok();
    Steady::time_point opened = Steady::now();
    // Must stay declared after opened, since members are initialised in declaration order and this
    // one copies it.
    Steady::time_point lastPresent = opened;
    // Negative means that no frame has been presented yet; Render tests for that to set it once.
    double firstFrame = -1.0;
    std::vector<double> frameTimes;

    explicit Impl(Engine& e) : engine(e) {}

    ~Impl() {
        if (context) {
            // The renderers delete GL objects as they go, which acts on the current context.
            // Another window may have made its own current, so this one is selected first, and it
            // is deleted only after they are gone.
            SDL_GL_MakeCurrent(window, context);
            postAa.reset();
            ui.reset();
            world.reset();
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        // SDL's video stays up for the rest of the process: closing the display would unload
        // the GL driver, and a later window (the next test's) would load it all again.
    }

    // Reads the size in points and in pixels, and passes the pixels on to the application. Each
    // side is kept at 1 or more, so a window reported as empty cannot give later code a zero width
    // or height. Open calls it once, then each resize does.
    void ReadGeometry() {
        SDL_GetWindowSize(window, &geometry.pointsWidth, &geometry.pointsHeight);
        SDL_GL_GetDrawableSize(window, &geometry.pixelsWidth, &geometry.pixelsHeight);
        geometry.pointsWidth = std::max(geometry.pointsWidth, 1);
        geometry.pointsHeight = std::max(geometry.pointsHeight, 1);
        geometry.pixelsWidth = std::max(geometry.pixelsWidth, 1);
        geometry.pixelsHeight = std::max(geometry.pixelsHeight, 1);
        engine.application().SetScreenSize(geometry.pixelsWidth, geometry.pixelsHeight);
    }

    // Needs the context current, as the swap interval belongs to it. Render calls it every frame
    // so that a changed setting takes effect while running; the early return keeps an unchanged
    // one from calling the driver or logging again.
    void ApplyVsync() {
        const int wanted = engine.application().vSyncCount() > 0 ? 1 : 0;
        if (wanted == appliedVsync) return;
        appliedVsync = wanted;
        // True only if waiting was asked for and the driver accepted it; Run relies on this to
        // decide whether it must pace the frames itself.
        vsync = SDL_GL_SetSwapInterval(wanted) == 0 && wanted == 1;
        if (wanted == 1 && !vsync) {
            // Xvfb, for one, cannot wait for a display: frames are paced by the clock instead.
            Log::Info(std::string("window: vsync is not supported here (") + SDL_GetError() +
                      "); frames are paced to the target frame rate");
        }
    }

    // Must run after drawing and before the swap, because the back buffer's contents are undefined
    // once it has been presented.
    void Capture() {
        const int w = geometry.pixelsWidth, h = geometry.pixelsHeight;
        captured.width = w;
        captured.height = h;
        captured.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, captured.pixels.data());
        // OpenGL reads the bottom row first; textures keep the top row first.
        const size_t row = static_cast<size_t>(w) * 4;
        std::vector<std::uint8_t> swap(row);
        // Swaps rows from both ends towards the middle. With h = 5, rows 0 and 4 change places,
        // then 1 and 3, and row 2 stays where it is.
        for (int y = 0; y < h / 2; ++y) {
            std::uint8_t* a = captured.pixels.data() + static_cast<size_t>(y) * row;
            std::uint8_t* b = captured.pixels.data() + static_cast<size_t>(h - 1 - y) * row;
            std::copy(a, a + row, swap.data());
            std::copy(b, b + row, a);
            std::copy(swap.data(), swap.data() + row, b);
        }
        for (size_t i = 3; i < captured.pixels.size(); i += 4)
            captured.pixels[i] = 255;  // the screen is opaque, whatever the buffer's alpha says
        hasCapture = true;
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Result<std::unique_ptr<Window>> Window::Open(Engine& engine, WindowOptions options) {
    using R = Result<std::unique_ptr<Window>>;
    // Taken before SDL starts, so the time to the first frame includes starting video and building
    // the shaders.
    const auto started = Steady::now();
    // A touch is a touch: no mouse made of it, and no touch made of the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        // Copied into a string before SDL_Quit, which may clear or replace SDL's error text.
        const std::string why = SDL_GetError();
        SDL_Quit();
        return R::Error("cannot open a window: " + why +
                        " (is there a display? --headless "
                        "runs without one)");
    }
    auto impl = std::make_unique<Impl>(engine);
    impl->opened = impl->lastPresent = started;
    impl->frameTimes.reserve(kMaxFrameTimes);  // taken once, so no frame grows the list
    Application& app = engine.application();

    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before open runs.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    int width = options.width, height = options.height;
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        // When the bounds cannot be read the area stays 0x0; less the margin it is -64x-64, which
        // FitToDesktop takes as unknown and so returns the profile's screen size unscaled.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
        const WindowSize fit = FitToDesktop(app.device().screenWidth, app.device().screenHeight,
                                            usable.w - kDesktopMargin, usable.h - kDesktopMargin);
        width = fit.width;
        height = fit.height;
    }
    const std::string title = options.title.empty() ? app.productName() : options.title;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    // The sample count is part of the window's pixel format, so another count needs a new window,
    // not just a new context. A failed multisampled try leaves window null, which triggers the
    // retry; a failed plain try keeps the window, so the checks below can tell a missing window
    // from a missing context.
    const auto open = [&](int samples) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
        if (impl->window && !impl->context && samples > 0) {  // tried again without
            SDL_DestroyWindow(impl->window);
            impl->window = nullptr;
        }
    };
    open(options.multisamples);
    if (!impl->window && options.multisamples > 0) {
        Log::Info("window: no " + std::to_string(options.multisamples) +
                  "-sample anti-aliasing here (" + SDL_GetError() + "); drawn without");
        open(0);
    }
    if (!impl->window) return R::Error(std::string("cannot open a window: ") + SDL_GetError());
    if (!impl->context) {
        return R::Error(std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError());
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    bool postAa = options.postAntiAliasing;
    // Tests what was asked for, not what was obtained. After a retry without samples, a request
    // for 4 still comes here, reads 0 and turns the post-process pass on.
    if (options.multisamples > 0) {
        glEnable(GL_MULTISAMPLE);
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        Log::Info("window: " + std::to_string(samples) + " samples a pixel");
        if (samples == 0 && !postAa) {
            Log::Info("window: the world's edges are smoothed by a post-process pass instead");
            postAa = true;
        }
    }
    // epoxy gives the version as major times ten plus minor: 33 for 3.3, and 21 is reported as
    // "2.1". It asks the driver, so a context must be current by now.
    if (epoxy_gl_version() < 33) {
        return R::Error("OpenGL 3.3 is needed; the driver gives " +
                        std::to_string(epoxy_gl_version() / 10) + "." +
                        std::to_string(epoxy_gl_version() % 10));
    }
    if (app.sleepTimeout() == Application::kNeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        // SDL holds the screen saver off by default, so it has to be allowed explicitly.
        SDL_EnableScreenSaver();
    }
    SDL_StopTextInput();  // SDL starts with it on; it is on only while a field is focused
    // Comes before the input source is made from this geometry, and gives the application its real
    // screen size before the first frame.
    impl->ReadGeometry();
    impl->ApplyVsync();
    impl->world = std::make_unique<render::GlRenderer>(engine.resources().root() / "textures");
    const std::filesystem::path font = options.fontFile.empty()
                                           ? engine.resources().root() / "fonts" / "DejaVuSans.ttf"
                                           : options.fontFile;
    impl->ui = std::make_unique<render::UiPainter>(
        font, options.iconFontFile.empty() ? render::DefaultIconFont(engine.resources().root())
                                           : options.iconFontFile);
    if (!impl->world->ready()) return R::Error("the renderer's shaders did not build");
    if (postAa) impl->postAa = std::make_unique<render::PostAa>();

    // Taken before impl is moved into the Window; the callback below keeps using it.
    Impl* raw = impl.get();
    impl->input =
        std::make_unique<render::SdlInput>(engine, impl->geometry, SDL_GetWindowID(impl->window));
    impl->input->onResize = [raw] { raw->ReadGeometry(); };
    engine.input().AddSource(*impl->input);
    // A desktop has no touch screen: a mouse drag off the UI is the finger that orbits.
    engine.input().SetMouseDragAsTouch(true);
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Window> window(new Window(std::move(impl)));
    engine.AddSubsystem(*window);
    Log::Info("window: " + std::to_string(raw->geometry.pixelsWidth) + "x" +
              std::to_string(raw->geometry.pixelsHeight) + " pixels, " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return window;
}

// Leaves the engine's lists before impl_ is destroyed, so the engine keeps no pointer to a dead
// subsystem or input source.
Window::~Window() {
    impl_->engine.RemoveSubsystem(*this);
    if (impl_->input) {
        impl_->engine.input().RemoveSource(*impl_->input);
        impl_->engine.input().SetMouseDragAsTouch(false);
    }
}

int Window::width() const {
    return impl_->geometry.pixelsWidth;
}

int Window::height() const {
    return impl_->geometry.pixelsHeight;
}

bool Window::vsync() const {
    return impl_->vsync;
}

bool Window::postAntiAliasing() const {
    return impl_->postAa != nullptr;
}

// Only sets a flag, which the next Render clears; several calls before that frame give one
// capture.
void Window::CaptureNextFrame() {
    impl_->captureNext = true;
}

const Texture2D* Window::capturedFrame() const {
    return impl_->hasCapture ? &impl_->captured : nullptr;
}

int Window::worldDrawCount() const {
    return impl_->world->drawCount();
}

int Window::shadowDrawCount() const {
    return impl_->world->shadowDrawCount();
}

long Window::copiedWorldFrames() const {
    return impl_->world->pictureCopies();
}

// A later call before the quitting frame replaces the file, and an empty path cancels the
// screenshot.
void Window::SetScreenshotOnQuit(std::filesystem::path file) {
    impl_->screenshotFile = std::move(file);
}

const Status& Window::screenshotStatus() const {
    return impl_->screenshotStatus;
}

double Window::secondsToFirstFrame() const {
    return impl_->firstFrame;
}

const std::vector<double>& Window::frameSeconds() const {
    return impl_->frameTimes;
}

std::int64_t Window::Run(std::int64_t maxFrames, bool unpaced) {
    Engine& engine = impl_->engine;
    auto deadline = Steady::now();
    std::int64_t frames = 0;
    while (!engine.finished()) {
        // Quit is asked for before the last frame runs, so that frame already sees the application
        // quitting and can take the screenshot. With maxFrames = 3 this happens when frames is 2.
        if (maxFrames > 0 && frames + 1 >= maxFrames) engine.application().Quit();
        engine.RunFrame();
        ++frames;
        if (impl_->vsync || unpaced) continue;
        // Steps from the previous deadline and not from now, so a sleep that overruns is made up
        // in the next frame instead of adding up.
        deadline += std::chrono::duration_cast<Steady::duration>(
            std::chrono::duration<double>(engine.application().TargetFrameSeconds()));
        const auto now = Steady::now();
        // A frame slightly late skips the sleep: 50 ms at a 20 ms target leaves the deadline 30 ms
        // behind, and later frames run without waiting until that is regained. A 300 ms stall
        // leaves it 280 ms behind, past the limit, so the schedule restarts from now.
        if (deadline > now) {
            std::this_thread::sleep_until(deadline);
        } else if (now - deadline > std::chrono::milliseconds(250)) {
            deadline = now;  // far behind: do not race to catch up
        }
    }
    return frames;
}

void Window::Render() {
    Impl& m = *impl_;
    SDL_GL_MakeCurrent(m.window, m.context);
    m.ApplyVsync();
    const int w = m.geometry.pixelsWidth, h = m.geometry.pixelsHeight;
    // A UI that covers the world saves drawing it; the clear still leaves no old pixels
    // underneath.
    if (m.ui->HidesWorld(m.engine, w, h)) {
        m.world->Clear(w, h, Color(0.1f, 0.1f, 0.12f));
    } else {
        // The world's renderer draws into whatever framebuffer is bound when it is called, so
        // Begin has to come before Draw. If Begin returns false the world is drawn without the
        // pass, and Finish must not run.
        const bool smoothed = m.postAa && m.postAa->Begin(w, h);
        m.world->Draw(m.engine.world(), w, h, Color(0.1f, 0.1f, 0.12f));
        if (smoothed) m.postAa->Finish();
    }
    m.ui->Draw(m.engine, w, h, m.engine.frameTime().time);

    const bool screenshot = m.engine.finished() && !m.screenshotFile.empty();
    // One capture serves both requests when they fall in the same frame.
    if (m.captureNext || screenshot) {
        m.Capture();
        m.captureNext = false;
    }
    if (screenshot) {
        m.screenshotStatus = WritePng(m.captured, m.screenshotFile);
        if (m.screenshotStatus) {
            Log::Info("screenshot written to " + m.screenshotFile.string());
        } else {
            Log::Error("cannot write the screenshot: " + m.screenshotStatus.error());
        }
        // Emptied after success and failure alike, so further frames drawn after quitting do not
        // write the file again.
        m.screenshotFile.clear();
    }
    SDL_GL_SwapWindow(m.window);

    // Read after the swap, so a frame's time includes any wait for the display there.
    const auto now = Steady::now();
    if (m.firstFrame < 0.0) m.firstFrame = SecondsBetween(m.opened, now);
    if (m.frameTimes.size() < kMaxFrameTimes)
        m.frameTimes.push_back(SecondsBetween(m.lastPresent, now));
    // Updated even when the list is full.
    m.lastPresent = now;
}

}  // namespace engine

// Application: what the game asks of the app and the device. Answers come from the device
// profile; quitting, the screen-sleep setting, the target frame rate and vsync are kept here for
// the frame loop and the renderer to honour.
//
// Opening a URL records it (tests read `openedUrls()`); a windowed desktop run also hands it to
// the system opener (`xdg-open`) as an argument vector, never through a shell, without waiting:
// the frame loop reaps the opener when it exits. Headless runs only record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DeviceProfile.h"

namespace engine {

/// The user's data directory for the game: $XDG_DATA_HOME/parking when that is an absolute
/// path, else ~/.local/share/parking (the current folder's "parking-data" when there is no home).
[[nodiscard]] std::filesystem::path DefaultDataDir();

class Application {
  public:
    /// Screen-sleep values with a meaning of their own; any other value is seconds.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    Application(DeviceProfile device, std::filesystem::path dataDir);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    [[nodiscard]] const DeviceProfile& device() const { return device_; }
    [[nodiscard]] RuntimePlatform platform() const { return device_.platform; }
    [[nodiscard]] bool isEditor() const { return device_.isEditor(); }
    [[nodiscard]] bool isMobilePlatform() const { return device_.isMobile(); }
    [[nodiscard]] const std::string& identifier() const { return device_.packageId; }
    [[nodiscard]] const std::string& productName() const { return device_.productName; }
    [[nodiscard]] const std::string& version() const { return device_.version; }
    [[nodiscard]] const std::string& deviceUniqueIdentifier() const { return device_.deviceId; }
    [[nodiscard]] const std::string& systemLanguage() const { return device_.language; }
    /// Where saved data lives; empty when this run keeps nothing on disk.
    [[nodiscard]] const std::filesystem::path& persistentDataPath() const { return dataDir_; }

    /// Asks the application to quit at the end of this frame: every component hears
    /// OnApplicationQuit, then the quit handlers run, then the loop stops.
    void Quit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    /// Adds a handler of the quit notification.
    void AddQuitHandler(std::function<void()> handler) {
        quitHandlers_.push_back(std::move(handler));
    }

    /// Opens `url` in the system's browser or store (see the banner). Never throws; a URL that
    /// cannot be handed over is logged.
    void OpenURL(std::string_view url);
    /// Every URL asked to be opened, in order.
    [[nodiscard]] const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    /// The program (and leading arguments) a URL is handed to; {"xdg-open"} unless changed.
    void SetUrlOpener(std::vector<std::string> command) { urlOpener_ = std::move(command); }
    /// Openers started and not yet reaped.
    [[nodiscard]] std::size_t runningOpeners() const { return openerPids_.size(); }

    [[nodiscard]] int targetFrameRate() const { return targetFrameRate_; }
    /// Frames per second to aim for; 0 or less means the platform default (60 here).
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    [[nodiscard]] int vSyncCount() const { return vSyncCount_; }
    void SetVSyncCount(int count) { vSyncCount_ = count; }
    /// Seconds of one frame at the target frame rate.
    [[nodiscard]] double TargetFrameSeconds() const;

    [[nodiscard]] int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int value) { sleepTimeout_ = value; }

    [[nodiscard]] int screenWidth() const { return screenWidth_; }
    [[nodiscard]] int screenHeight() const { return screenHeight_; }
    [[nodiscard]] float dpi() const { return device_.dpi; }
    [[nodiscard]] ScreenOrientation orientation() const { return device_.orientation; }
    /// The size the game draws at (set by the window; the profile's screen until then).
    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }

    /// Full-screen content over the game (an ad on screen): while any cover is on, the game is
    /// covered, as an app whose activity another one hides (the audio pauses). Each AddCover is
    /// ended by one RemoveCover; the ScreenCover component (engine/ScreenCover.h) pairs them.
    void AddCover() { ++covers_; }
    void RemoveCover() {
        if (covers_ > 0) --covers_;
    }
    [[nodiscard]] bool covered() const { return covers_ > 0; }

  private:
    friend class Engine;
    void RunQuitHandlers();
    /// Collects openers that have exited, so none is left a zombie. Never waits.
    void ReapOpeners();

    DeviceProfile device_;
    std::filesystem::path dataDir_;
    bool quitRequested_ = false;
    std::vector<std::function<void()>> quitHandlers_;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
    int sleepTimeout_ = kSystemSetting;
    int screenWidth_;
    int screenHeight_;
    bool handOffUrls_ = false;  // set by the engine for windowed runs
    int covers_ = 0;
    std::vector<std::string> openedUrls_;
    std::vector<std::string> urlOpener_{"xdg-open"};
    std::vector<int> openerPids_;
};

}  // namespace engine

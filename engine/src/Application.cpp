/*
 * Picks the data directory from the environment, takes the starting screen size from the device
 * profile, turns the target frame rate into a frame length and runs the quit handlers in list
 * order.
 */
#include "engine/Application.h"

#include <cstdlib>

#include "engine/Log.h"

namespace engine {

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "parking";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "parking";
    }
    return std::filesystem::path("parking-data");
}

Application::Application(DeviceProfile device, std::filesystem::path dataDir)
    : device_(std::move(device)),
      dataDir_(std::move(dataDir)),
      screenWidth_(device_.screenWidth),
      screenHeight_(device_.screenHeight) {}

double Application::TargetFrameSeconds() const {
    return 1.0 / (targetFrameRate_ > 0 ? targetFrameRate_ : 60);
}

void Application::RunQuitHandlers() {
    // A handler may add another; run by index so those run too.
    for (size_t i = 0; i < quitHandlers_.size(); ++i) {
        // Copied, because a handler that adds another can reallocate the vector while it is still
        // running.
        auto handler = quitHandlers_[i];
        try {
            handler();
        } catch (const std::exception& e) {
            Log::Exception(std::string("quit handler: ") + e.what());
        }
    }
}

}  // namespace engine

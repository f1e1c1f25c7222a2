/*
 * Keeps vibration requests in one process-wide object and logs each accepted one; zero or negative
 * durations are neither recorded nor logged.
 */
#include "platform/android/Vibrator.h"

#include <string>

#include "engine/Log.h"

namespace platform::android {

Vibrator& Vibrator::Default() {
    static Vibrator vibrator;
    return vibrator;
}

void Vibrator::vibrate(long milliseconds) {
    if (milliseconds <= 0) return;
    requests_.push_back(milliseconds);
    engine::Log::Write(engine::LogType::Log, "vibrator",
                       "vibrate " + std::to_string(milliseconds) + " ms");
}

}  // namespace platform::android

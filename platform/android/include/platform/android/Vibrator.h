// Vibrator: the device's vibrator, in the shape of the platform's service (`vibrate(ms)`). The
// stand-in has no motor: it records every request, in order, and logs each as
// "vibrator: vibrate 80 ms", so tests in the process read `requests()` and tests of a whole
// run read the log.
//
//     platform::android::Vibrator::Default().vibrate(80);
#pragma once

#include <vector>

namespace platform::android {

class Vibrator {
  public:
    /// The device's vibrator (one per process).
    [[nodiscard]] static Vibrator& Default();

    /// The device has a vibrator (the stand-in always has).
    [[nodiscard]] bool hasVibrator() const { return true; }
    /// Vibrates for `milliseconds` (more than 0; others are ignored).
    void vibrate(long milliseconds);

    /// Every request so far, in milliseconds.
    [[nodiscard]] const std::vector<long>& requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }

  private:
    std::vector<long> requests_;
};

}  // namespace platform::android

// Vibration: short pulses on a crash and on parking, while the VIBRATION switch is on ("VIBRATION",
// int, default 1; 1 is on). On an Android device they go to the platform's vibrator; on a desktop
// with a haptic device (a game pad) SDL rumbles it as well.
#pragma once

namespace parking {

/// Milliseconds of the pulses.
inline constexpr int kCrashPulse = 120;
inline constexpr int kParkedPulse = 60;

/// The vibration switch: on only when "VIBRATION" holds 1.
[[nodiscard]] bool IsVibration();
void SetIsVibration(bool on);

/// A pulse of `milliseconds`, when the switch is on.
void Vibrate(int milliseconds);

}  // namespace parking

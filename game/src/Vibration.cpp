/*
 * Keeps the player's vibration setting in PlayerPrefs and plays vibrations if it is on. A setting
 * never saved counts as on.
 */
#include "game/Vibration.h"

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "platform/android/Vibrator.h"

namespace parking {

bool IsVibration() {
    return engine::PlayerPrefs::GetInt("VIBRATION", 1) == 1;
}

void SetIsVibration(bool on) {
    engine::PlayerPrefs::SetInt("VIBRATION", on ? 1 : 0);
}

void Vibrate(int milliseconds) {
    if (!IsVibration()) return;
    // With no engine running, the Android vibrator is skipped but the rumble below is still
    // requested.
    engine::Engine* running = engine::Engine::TryCurrent();
    if (running && running->application().platform() == engine::RuntimePlatform::Android) {
        platform::android::Vibrator::Default().vibrate(milliseconds);
    }
    engine::RumbleDevice(0.6f, milliseconds);
}

}  // namespace parking

// GameAudio: the game's sound outside the car, on a surviving object "GameAudio" that the
// program adds when its engine has audio (engine/Audio.h):
//
//   switches  SOUND off silences every effect at once, MUSIC off the music (the buses' gains),
//             from the saved values at every scene start and at once when the garage's switch
//             turns over (`SwitchesChanged`)
//   music     the garage's music in a garage, the levels' in a level (MusicStream),
//             cross-faded over kMusicFade seconds when a scene of the other kind starts
//   car       the player's car of each level gets its sounds (CarSounds)
//   effects   `PlayEffect` for the button clicks and the coin sound
//
// The pause while a full-screen ad shows is the audio system's own (the ad covers the game).
#pragma once

#include <cstdint>
#include <string>

#include "engine/Audio.h"
#include "engine/Component.h"

namespace engine {
class World;
}

namespace parking {

/// Seconds the music takes to cross from one loop to the other.
inline constexpr float kMusicFade = 1.5f;

class GameAudio final : public engine::Component {
  public:
    /// The running game's, or null when the engine has no audio.
    [[nodiscard]] static GameAudio* Instance();
    /// Plays a one-shot effect (nothing without audio).
    static void PlayEffect(const engine::AudioClipPtr& clip, float volume = 1.0f);
    /// The saved switches changed: the buses follow them now.
    static void SwitchesChanged();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    enum class MusicKind { None, Garage, Level };
    void ApplySwitches(float rampSeconds = engine::AudioMixer::kDefaultRamp) const;
    void OnSceneStarted();
    void PlayMusic(MusicKind kind);

    std::string scene_;
    int loads_ = -1;
    MusicKind music_ = MusicKind::None;
    std::uint32_t musicVoice_ = 0;
};

/// Adds the surviving object "GameAudio" when the engine has audio.
void AddGameAudio(engine::World& world);

}  // namespace parking

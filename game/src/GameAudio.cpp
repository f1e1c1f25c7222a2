/*
 * Keeps one sound object alive across scenes and picks the music for each. Update compares the
 * scene manager's load count with the last one seen, and a change starts the music choice,
 * reapplies the saved switches and gives the player's car its sounds. The static entry points work
 * without an audio system by doing nothing.
 */
#include "game/GameAudio.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/UiSystem.h"
#include "game/CarSounds.h"
#include "game/GameManager.h"
#include "game/Menu.h"
#include "game/MusicStream.h"
#include "game/PlayerCar.h"
#include "game/SoundBank.h"

namespace parking {

namespace {

GameAudio* gInstance = nullptr;
constexpr float kMusicVolume = 0.25f;

}  // namespace

GameAudio* GameAudio::Instance() {
    // Null without an audio system even if the object exists, so callers need only this one check.
    return engine::AudioSystem::Current() ? gInstance : nullptr;
}

void GameAudio::PlayEffect(const engine::AudioClipPtr& clip, float volume) {
    if (engine::AudioSystem* audio = engine::AudioSystem::Current())
        audio->PlayOneShot(clip, {.volume = volume});
}

void GameAudio::SwitchesChanged() {
    if (GameAudio* self = Instance()) self->ApplySwitches();
}

void GameAudio::Awake() {
    gInstance = this;
    // At start the saved switches hold from the first sample.
    ApplySwitches(0.0f);
    world().engine().ui().SetClickObserver([] { PlayEffect(Sounds().click, 0.5f); });
}

void GameAudio::OnDestroy() {
    // Only the registered instance clears up; an older one destroyed late must not remove the
    // click observer of its successor.
    if (gInstance != this) return;
    gInstance = nullptr;
    world().engine().ui().SetClickObserver(nullptr);
}

// The switches mute whole buses and stop no voice, so music turned off and on again carries on
// instead of starting over.
void GameAudio::ApplySwitches(float rampSeconds) const {
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    if (!audio) return;
    audio->SetBusGain(engine::AudioBus::Effects, Menu::IsSound() ? 1.0f : 0.0f, rampSeconds);
    audio->SetBusGain(engine::AudioBus::Music, Menu::IsMusic() ? 1.0f : 0.0f, rampSeconds);
}

void GameAudio::Update() {
    const engine::SceneManager& scenes = world().engine().scenes();
    if (scenes.loadCount() == loads_) return;
    loads_ = scenes.loadCount();
    OnSceneStarted();
}

void GameAudio::OnSceneStarted() {
    ApplySwitches();
    engine::World& w = world();
    // Menu is tested first, so a scene holding both a Menu and a GameManager gets the garage
    // music.
    if (w.FindObjectOfType<Menu>()) {
        PlayMusic(MusicKind::Garage);
    } else if (w.FindObjectOfType<GameManager>()) {
        PlayMusic(MusicKind::Level);
    } else {
        PlayMusic(MusicKind::None);
    }
    if (PlayerCar* car = w.FindObjectOfType<PlayerCar>()) {
        // The check keeps a car that already has its sounds from getting a second set.
        if (!car->gameObject().GetComponent<CarSounds>())
            car->gameObject().AddComponent<CarSounds>();
    }
}

void GameAudio::PlayMusic(MusicKind kind) {
    // The same kind plays on untouched, so restarting a level or moving to the next does not
    // restart the music.
    if (kind == music_) return;
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    // Leaves before music_ changes, so the next scene start tries again.
    if (!audio) return;
    audio->Stop(musicVoice_, kMusicFade);
    musicVoice_ = 0;
    music_ = kind;
    if (kind == MusicKind::None) return;
    // A stream of its own each time: the one fading out still plays while this one fades in.
    musicVoice_ = audio->PlayStream(
        std::make_shared<MusicStream>(kind == MusicKind::Garage ? kGarageScore : kLevelScore),
        kMusicVolume, engine::AudioBus::Music, kMusicFade);
}

void AddGameAudio(engine::World& world) {
    if (!engine::AudioSystem::Current()) return;
    engine::Object& o = world.CreateObject("GameAudio");
    world.DontDestroyOnLoad(o);
    o.AddComponent<GameAudio>();
}

}  // namespace parking

// A level scene that sounds: its frames with the car's sounds and the music allocate nothing
// once the scene has settled, as the frames of a silent level do.
#include <gtest/gtest.h>

#include "Scenes.h"
#include "engine/Audio.h"
#include "engine/Physics.h"
#include "engine/ui/UiSystem.h"
#include "game/CarSounds.h"
#include "game/GameAudio.h"
#include "game/GameManager.h"
#include "game/StaticVariables.h"
#include "support/CountingNew.h"
#include "support/EngineFixture.h"

namespace {

TEST(SoundFrame, ALevelFrameWithTheCarsSoundsAndTheMusicAllocatesNothing) {
    testing_support::TestEngine t;
    engine::AudioSystem& audio = engine::AddAudio(t.engine);
    parking::RegisterComponents(t.engine.components(), t.engine.ui().methods());
    parking::AddGameAudio(t.engine.world());
    parking::StaticVariables::SetCurrentLevel(0);
    ASSERT_TRUE(t.engine.LoadFirstScene("V1"));
    t.StepSeconds(2);  // the car settles; the voices, the ring and the lists reach their sizes
    auto* gm = t.engine.world().FindObjectOfType<parking::GameManager>();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->playerCar.get()->GetComponent<parking::CarSounds>(), nullptr);

    testing_support::CountingNew::Start();
    t.Steps(60);
    EXPECT_EQ(testing_support::CountingNew::Stop(), 0) << "allocations in 60 frames";
    EXPECT_EQ(audio.droppedCommands(), 0);
    // Three seconds of game time, mixed on the game clock.
    EXPECT_NEAR(static_cast<double>(audio.samplesMixed()), 3.0 * engine::kAudioSampleRate, 1600);
}

}  // namespace

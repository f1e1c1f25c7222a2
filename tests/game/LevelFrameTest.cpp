// A level scene in its steady state: the car standing at its start, the end poll, the parking
// check and the banner rule running every frame.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "support/CountingNew.h"

namespace {

TEST(LevelFrame, AFrameWithTheCarStandingAllocatesNothing) {
    game_testing::LevelScene level("V1");
    level.t.StepSeconds(2);  // the car settles; routines, lists and buffers reach their sizes

    testing_support::CountingNew::Start();
    level.t.Steps(60);
    EXPECT_EQ(testing_support::CountingNew::Stop(), 0) << "allocations in 60 frames";
}

}  // namespace

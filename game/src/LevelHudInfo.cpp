/*
 * Keeps a level's heads-up strip current: the level number is written once at the start, then the
 * clock, the star grade and the time at which that grade falls follow GameManager's level time.
 * Update works in whole seconds and leaves early when nothing shown would change, so the labels
 * and the sprite are not rewritten every frame.
 */
#include "game/LevelHudInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "SceneReferences.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "game/GameManager.h"
#include "game/SpeedLabel.h"
#include "game/StaticVariables.h"

namespace parking {

namespace {

// Far beyond any level's play: the search for the next grade stops there.
constexpr long long kLongestLevel = 24 * 3600;

void Write(const engine::ObjectRef& ref, std::string text) {
    if (engine::Object* o = ref.get()) {
        if (auto* label = o->GetComponent<engine::ui::Text>()) label->SetText(std::move(text));
    }
}

}  // namespace

// Minutes are not split into hours: 125 gives "2:05" and 3725 gives "62:05".
std::string ClockText(long long wholeSeconds) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld:%02lld", wholeSeconds / 60, wholeSeconds % 60);
    return text;
}

// Steps forward one second at a time until WinStars gives fewer stars than now, and returns -1 if
// that does not happen by kLongestLevel. If WinStars first fell at 61, a call with 40 would return
// 61.
long long GradeDropsAt(long long wholeSeconds) {
    const int now = WinStars(wholeSeconds);
    for (long long s = wholeSeconds + 1; s <= kLongestLevel; ++s)
        if (WinStars(s) < now) return s;
    return -1;
}

engine::Status LevelHudInfo::Load(const engine::Fields& f, const engine::LoadContext& context) {
    return LoadSceneReferences(f, context,
                               {
                                   {"level", &levelText},
                                   {"timer", &timerText},
                                   {"grade", &gradeText},
                                   {"speed", &speedText},
                                   {"stars", &starsImage},
                               });
}

void LevelHudInfo::Start() {
    gm_ = world().FindObjectOfType<GameManager>();
    // The level played: a win advances the saved number, the strip keeps this one.
    Write(levelText, "LEVEL " + std::to_string(StaticVariables::currentLevel()));
    engine::Object* speed = speedText.get();
    // A speed object that already has a SpeedLabel keeps it, with whatever car it was given.
    if (!gm_ || !speed || speed->GetComponent<SpeedLabel>()) return;
    speed->AddComponent<SpeedLabel>().car = gm_->playerCar;
}

void LevelHudInfo::Update() {
    const GameManager* gm = gm_.get();
    if (!gm) return;
    const auto second = static_cast<long long>(std::floor(std::max(0.0, gm->levelSeconds())));
    if (second == shownSecond_) return;
    shownSecond_ = second;
    Write(timerText, ClockText(second));
    const int stars = WinStars(second);
    // While the grade holds, its next drop stays at the same second, so the search below runs only
    // when the grade changes.
    if (stars == shownStars_) return;
    shownStars_ = stars;
    const long long drops = GradeDropsAt(second);
    Write(gradeText, drops < 0 ? std::string() : "until " + ClockText(drops));
    if (engine::Object* o = starsImage.get()) {
        if (auto* image = o->GetComponent<engine::ui::Image>()) {
            image->SetSprite(stars == 3 ? gm->star3 : stars == 2 ? gm->star2 : gm->star1);
        }
    }
}

}  // namespace parking

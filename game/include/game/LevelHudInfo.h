// LevelHudInfo: the level's information strip at the top of the HUD, inside the banner-free
// area: the level number ("LEVEL 12"), the level's clock ("1:05", the pauses left out), the
// grade a win would get now (the star row of the win panel) with the time it drops at
// ("until 1:00", nothing on the last grade), and the car's speed (a SpeedLabel given the
// level's car). Each text is written only when what it shows changes.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace parking {

class GameManager;

class LevelHudInfo final : public engine::Component {
  public:
    engine::ObjectRef levelText;  ///< objects with a Text
    engine::ObjectRef timerText;
    engine::ObjectRef gradeText;
    engine::ObjectRef speedText;
    engine::ObjectRef starsImage;  ///< an object with an Image

    /// Fields: "level", "timer", "grade", "speed", "stars": names of those objects.
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    /// Writes the level number, finds the level controller and hands the speed label the
    /// level's car.
    void Start() override;
    void Update() override;

  private:
    engine::ComponentRef<GameManager> gm_;
    long long shownSecond_ = -1;
    int shownStars_ = 0;
};

/// The level's clock as the HUD shows it: minutes and two-digit seconds ("0:07", "12:30").
[[nodiscard]] std::string ClockText(long long wholeSeconds);
/// The first whole second after `wholeSeconds` at which the grade falls below the one it has,
/// or -1 when it has the lowest already.
[[nodiscard]] long long GradeDropsAt(long long wholeSeconds);

}  // namespace parking

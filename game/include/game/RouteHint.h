// RouteHint: the level's HINT button. A press shows a rewarded video; once the ad kit reports
// the reward earned, the way into the bay is planned from where the car stands with the
// automated driver's planner (autopilot::PlanToBay, the plan the driver itself would make from
// there) and drawn on the ground (RouteLine).
//
//   video      with no video loaded the notice `notLoaded` shows and nothing else happens. The
//              kit reports the reward before the close; a video closed without it plans nothing
//   planning   the level's map, the car's shape and its pose are copied on the frame of the
//              reward, and the planner runs on a thread of the hint's own, which touches no
//              engine object. Every frame's Update checks whether it is done (without waiting),
//              so no frame stalls on a plan
//   route      the way found is drawn in the frame that sees it done, in place of the route of
//              the hint before (which goes as soon as the new reward comes); a plan that finds
//              no way logs why and draws nothing. A new level or a restart reloads the scene,
//              which takes the route with it
//
// While a hint is on its way (its video or its plan) further presses are ignored. Destroying the
// hint (the scene unloading) waits for a plan still running; the planner is bounded, so that
// wait is too.
#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <thread>

#include "autopilot/LevelMap.h"
#include "autopilot/Planner.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Result.h"
#include "game/RouteLine.h"

namespace parking {

class RouteHint : public engine::Component {
  public:
    enum class Phase {
        /// Waiting for a press.
        Idle,
        /// The rewarded video is up.
        Video,
        /// The planner runs.
        Planning,
    };

    /// The notice shown when no rewarded video is loaded (may be unset).
    engine::ObjectRef notLoaded;
    /// How the route is drawn.
    RouteLineStyle style;

    RouteHint() = default;
    ~RouteHint() override;

    /// The HINT button: shows a rewarded video, unless a hint is on its way.
    void Show();

    [[nodiscard]] Phase phase() const { return phase_; }
    /// The way drawn last (the car's rear-axle poses, as the driver follows it); empty before
    /// the first, and after a new reward until its plan is done.
    [[nodiscard]] const std::optional<autopilot::PlannedPath>& path() const { return path_; }
    /// The route's root object ("HintRoute") while one is drawn.
    [[nodiscard]] engine::Object* route() const { return route_.get(); }
    /// Waits up to `timeout` for the plan running to be done, for a test or a benchmark that
    /// steps frames until the route shows; the next Update picks it up. True when no plan runs
    /// or it is done.
    bool WaitForPlan(std::chrono::milliseconds timeout) const;

    /// Fields: "notLoaded" (the notice's object), "lineColor" and "arrowColor".
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    /// Picks up a plan that is done.
    void Update() override;
    /// Waits for a plan still running.
    void OnDestroy() override;

  private:
    struct Outcome {
        engine::Result<autopilot::PlannedPath> path;
        double milliseconds = 0.0;
    };

    /// The reward came: the old route goes and the plan starts from where the car stands.
    void Plan();
    void Draw(const autopilot::PlannedPath& path);
    void ClearRoute();
    void GiveUp(const std::string& why);

    Phase phase_ = Phase::Idle;
    /// Counts the videos shown, so the callbacks of an old one change nothing.
    std::uint64_t shows_ = 0;
    /// The car planned for and the height of the ground its route is drawn on.
    autopilot::CarShape shape_;
    float ground_ = 0.0f;
    std::optional<autopilot::PlannedPath> path_;
    engine::ObjectRef route_;
    std::future<Outcome> pending_;
    /// Last: joined before anything else of the hint goes.
    std::jthread worker_;
};

}  // namespace parking

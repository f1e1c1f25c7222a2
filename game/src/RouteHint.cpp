#include "game/RouteHint.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "SceneReferences.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "engine/CarController.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace parking {

namespace {

using autopilot::PlannedPath;
using MobileAdsSDK::BaseMobileAdsSDKManager;

constexpr const char* kBay = "Area_Finish";
// Points of a path the frame's thread makes room for (one every tenth of a metre: 200 m).
constexpr size_t kLandingPoints = 2048;

// To a tenth, as the log writes numbers.
std::string Tenths(double value) {
    return engine::FloatText(static_cast<float>(std::round(value * 10.0) / 10.0));
}

}  // namespace

RouteHint::~RouteHint() = default;

engine::Status RouteHint::Load(const engine::Fields& fields, const engine::LoadContext& context) {
    style.line = fields.GetColor("lineColor", style.line);
    style.arrow = fields.GetColor("arrowColor", style.arrow);
    return LoadSceneReferences(fields, context, {{"notLoaded", &notLoaded, false}});
}

void RouteHint::Show() {
    if (phase_ != Phase::Idle) {
        engine::Log::Info(phase_ == Phase::Video
                              ? "Route hint: the video of the last press is still up"
                              : "Route hint: the last press's route is still being planned");
        return;
    }
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    if (!kit.RewardVideoIsReady()) {
        SetActive(notLoaded, true);
        return;
    }
    phase_ = Phase::Video;
    const std::uint64_t show = ++shows_;
    const engine::ComponentRef<RouteHint> self(this);
    // The reward comes before the close: a close that finds the video still up had none.
    kit.ShowRewardedVideo(
        [self, show](bool) {
            RouteHint* hint = self.get();
            if (!hint || hint->shows_ != show || hint->phase_ != Phase::Video) return;
            engine::Log::Info("Route hint: the video closed without its reward");
            hint->phase_ = Phase::Idle;
        },
        [self, show](bool success, const std::string&, float) {
            RouteHint* hint = self.get();
            if (!hint || hint->shows_ != show || hint->phase_ != Phase::Video || !success) return;
            hint->Plan();
        },
        false);
}

void RouteHint::Plan() {
    ClearRoute();
    const auto* controller = world().FindObjectOfType<engine::CarController>();
    if (!controller) {
        GiveUp("the level has no car");
        return;
    }
    const engine::Object& car = controller->gameObject();
    auto shape = autopilot::ReadCarShape(car);
    if (!shape) {
        GiveUp(shape.error());
        return;
    }
    auto map = autopilot::ReadLevelMap(world(), car, *shape);
    if (!map) {
        GiveUp(map.error());
        return;
    }
    shape_ = *shape;
    ground_ = world().Find(kBay)->transform().position().y;  // the bay lies on the ground

    // The worker gets copies of all it needs and hands back only its outcome. The path's points
    // come back in memory this thread allocated: the worker's own heap, freed on this thread,
    // would be handed back to the system here, in the middle of a frame (a millisecond and more).
    std::vector<autopilot::PathPoint> landing;
    landing.reserve(kLandingPoints);
    std::promise<Outcome> promise;
    pending_ = promise.get_future();
    worker_ =
        std::jthread([promise = std::move(promise), map = std::move(map).value(), shape = shape_,
                      start = autopilot::CarPose(car), landing = std::move(landing)]() mutable {
            try {
                const auto began = std::chrono::steady_clock::now();
                auto path = autopilot::PlanToBay(map, shape, start);
                if (path) {
                    landing.assign(path->points.begin(), path->points.end());
                    path->points.swap(landing);
                    landing = {};  // the worker's copy goes on the worker
                }
                const std::chrono::duration<double, std::milli> took =
                    std::chrono::steady_clock::now() - began;
                promise.set_value(Outcome{std::move(path), took.count()});
            } catch (...) {
                promise.set_exception(std::current_exception());
            }
        });
    phase_ = Phase::Planning;
}

bool RouteHint::WaitForPlan(std::chrono::milliseconds timeout) const {
    return phase_ != Phase::Planning || pending_.wait_for(timeout) == std::future_status::ready;
}

void RouteHint::Update() {
    if (phase_ != Phase::Planning) return;
    if (pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // The worker is joined at the next plan or when the hint goes: by then it has long ended,
    // whereas now it may still be on its way out.
    phase_ = Phase::Idle;
    std::optional<Outcome> outcome;
    try {
        outcome.emplace(pending_.get());
    } catch (const std::exception& e) {
        GiveUp(std::string("the planner failed: ") + e.what());
        return;
    }
    if (!outcome->path) {
        GiveUp("no way into the bay from here: " + outcome->path.error());
        return;
    }
    path_ = std::move(outcome->path).value();
    Draw(*path_);
    engine::Log::Info("Route hint: a way of " + Tenths(path_->length) + " m with " +
                      std::to_string(path_->cusps) + (path_->cusps == 1 ? " change" : " changes") +
                      " of direction, planned in " + Tenths(outcome->milliseconds) + " ms");
}

void RouteHint::Draw(const PlannedPath& path) {
    // The line follows the car's origin (the middle of the car), not its rear axle.
    std::vector<RoutePoint> points;
    points.reserve(path.points.size());
    for (const autopilot::PathPoint& p : path.points) {
        const autopilot::Pose2 origin = shape_.OriginOf(p.pose);
        points.push_back({autopilot::WorldPoint(origin.position(), ground_), p.direction});
    }
    route_ = &DrawRoute(world(), points, style);
}

void RouteHint::ClearRoute() {
    path_.reset();
    if (engine::Object* old = route_.get()) world().Destroy(*old);
    route_ = nullptr;
}

void RouteHint::GiveUp(const std::string& why) {
    engine::Log::Warning("Route hint: " + why);
    phase_ = Phase::Idle;
}

void RouteHint::OnDestroy() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace parking

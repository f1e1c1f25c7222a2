#include "Scenes.h"

#include <cmath>
#include <string>

#include "BuildSettings.h"
#include "ads/testscene/AdsTest.h"
#include "analytics/BriskFacebook.h"
#include "analytics/GoogleAnalytics.h"
#include "engine/CarController.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/GameRegistry.h"
#include "platform/admob/MobileAds.h"

namespace parking {

namespace {

// Waits for the AdMob SDK's delivery thread before the frame's updates, where the kit drains
// what that thread handed it. It holds nothing, so one serves every engine.
class SdkEventsSettle final : public engine::Subsystem {
  public:
    void BeginFrame() override { platform::admob::FlushEvents(); }
};

// Says when the game quits.
class QuitReport final : public engine::Component {
  public:
    void OnApplicationQuit() override {
        engine::Log::Info("Quit after " + std::to_string(engine::Time::frameCount()) + " frames");
    }
};

// Keeps the camera behind and above its target, turning with the target's heading only (not its
// pitch or roll), and easing after it so bumps do not shake the view. Without a target it
// follows the first car in the world (a level scene places its car while it is built).
class FollowCamera final : public engine::Component {
  public:
    engine::ObjectRef target;
    float distance = 7.0f;    // metres behind
    float height = 3.5f;      // metres above
    float lookHeight = 1.0f;  // metres above the target's origin that the camera looks at
    float stiffness = 4.0f;   // per second: how fast it closes the gap

    engine::Status Load(const engine::Fields& f, const engine::LoadContext& context) override {
        if (f.Has("target")) {
            target = context.Find(f.GetString("target"));
            targetNamed_ = true;
            if (!target)
                return engine::Status::Error("no object \"" + f.GetString("target") + "\"");
        }
        distance = f.GetFloat("distance", distance);
        height = f.GetFloat("height", height);
        lookHeight = f.GetFloat("lookHeight", lookHeight);
        stiffness = f.GetFloat("stiffness", stiffness);
        return engine::Status::Ok();
    }

    void LateUpdate() override {
        if (!target && !targetNamed_) {
            if (auto* car = world().FindObjectOfType<engine::CarController>()) {
                target = &car->gameObject();
            }
        }
        engine::Object* t = target.get();
        if (!t) return;
        engine::Vector3 forward = t->transform().forward();
        forward.y = 0.0f;
        forward =
            forward.sqrMagnitude() > 1e-6f ? forward.normalized() : engine::Vector3::forward();
        const engine::Vector3 focus = t->transform().position() + engine::Vector3(0, lookHeight, 0);
        const engine::Vector3 wanted = focus - forward * distance + engine::Vector3(0, height, 0);
        const float follow =
            placed_ ? 1.0f - std::exp(-stiffness * engine::Time::deltaTime()) : 1.0f;
        placed_ = true;
        transform().SetPosition(engine::Vector3::Lerp(transform().position(), wanted, follow));
        transform().LookAt(focus);
    }

  private:
    bool placed_ = false;
    bool targetNamed_ = false;
};

// Shows a car's speed in the text on its object.
class SpeedLabel final : public engine::Component {
  public:
    engine::ObjectRef car;

    engine::Status Load(const engine::Fields& f, const engine::LoadContext& context) override {
        car = context.Find(f.GetString("car"));
        if (!car) return engine::Status::Error("no car \"" + f.GetString("car") + "\"");
        return engine::Status::Ok();
    }

    void Update() override {
        engine::ui::Text* text = gameObject().GetComponent<engine::ui::Text>();
        engine::Object* c = car.get();
        const engine::CarController* controller =
            c ? c->GetComponent<engine::CarController>() : nullptr;
        if (!text || !controller) return;
        const int kmh = static_cast<int>(std::lround(std::abs(controller->speed())));
        if (kmh != shown_) {
            shown_ = kmh;
            text->SetText(std::to_string(kmh) + " km/h");
        }
    }

  private:
    int shown_ = -1;
};

}  // namespace

void RegisterComponents(engine::ComponentRegistry& registry, engine::ui::MethodRegistry& methods) {
    RegisterGameComponents(registry, methods);
    MobileAdsSDK::RegisterAdsTest(registry, methods);
    registry.Register<FollowCamera>("FollowCamera");
    registry.Register<SpeedLabel>("SpeedLabel");
}

void AddQuitReport(engine::World& world) {
    engine::Object& program = world.CreateObject("Program");
    world.DontDestroyOnLoad(program);
    program.AddComponent<QuitReport>();
}

void SettleSdkEventsEachFrame(engine::Engine& game) {
    static SdkEventsSettle settle;
    game.AddSubsystem(settle);
}

void SetUpGame(engine::Engine& game, const BuildSettings& settings) {
    settings.ApplyToAdKit();
    settings.ApplyToGame();
    settings.ApplyToAdsTest();
    AnalyticsSDK::GoogleAnalytics::UA_COLLECT_URL = settings.gaCollectUrl;
    MobileAdsSDK::BriskFacebook::GRAPH_URL = settings.graphUrl;
    RegisterComponents(game.components(), game.ui().methods());
    AddQuitReport(game.world());
    if (game.headless()) SettleSdkEventsEachFrame(game);
}

}  // namespace parking

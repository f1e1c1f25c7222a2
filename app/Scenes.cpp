#include "Scenes.h"

#include <cmath>
#include <string>
#include <string_view>

#include "BuildSettings.h"
#include "ads/networks/MobileAdsSDKManager.h"
#include "engine/CarController.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "game/GameRegistry.h"

namespace parking {

namespace {

// Stands in for the game's scenes until they exist: says it runs and when the game quits.
class PlaceholderScene final : public engine::Component {
  public:
    void Start() override { engine::Log::Info("Placeholder scene running"); }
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

// Stands in for the garage's start-up until the garage exists: it starts the ad kit with the
// configuration endpoint of the build settings, as the garage does each time it loads (only the
// first start of a process takes effect).
class GarageKitStart final : public engine::Component {
  public:
    void Start() override {
        const BuildSettings settings = BuildSettings::Load(world().engine().resources().root());
        MobileAdsSDK::MobileAdsSDKManager::InitSDK(settings.configUrl, nullptr, false);
    }
};

}  // namespace

void RegisterComponents(engine::ComponentRegistry& registry, engine::ui::MethodRegistry& methods) {
    RegisterGameComponents(registry, methods);
    registry.Register<PlaceholderScene>("PlaceholderScene");
    registry.Register<FollowCamera>("FollowCamera");
    registry.Register<SpeedLabel>("SpeedLabel");
}

void RegisterScenes(engine::SceneManager& scenes) {
    // Until the garage and the levels exist: the sandbox, a car to drive into a bay among a few
    // obstacles, with the on-screen driving controls. The level scenes "V1" and "V2" are the
    // scene files of those names; until the garages exist, a level's way back to "Menu1" or
    // "Menu2" leads to the sandbox too, and those two start the ad kit as the garage will.
    for (const char* name : {"Placeholder", "Menu1", "Menu2"}) {
        const bool garage = std::string_view(name) != "Placeholder";
        scenes.Register(name, [garage](engine::World& world) {
            if (engine::Status s = world.engine().scenes().BuildFile("Sandbox"); !s) return s;
            engine::Object& placeholder = world.CreateObject("Placeholder");
            placeholder.AddComponent<PlaceholderScene>();
            if (garage) placeholder.AddComponent<GarageKitStart>();
            return engine::Status::Ok();
        });
    }
}

}  // namespace parking

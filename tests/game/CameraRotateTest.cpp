// The orbit camera on the test engine's frames, its input pushed as the window would push it:
// the angle rule, the start without a target, zoom by wheel and by the desktop chord, orbiting
// by a moving touch, the idle circling, and in the level scenes around the level's car.
#include "game/CameraRotate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "GameFixture.h"
#include "engine/CarController.h"
#include "engine/Input.h"
#include "engine/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/StaticVariables.h"

namespace {

using engine::InputEvent;
using engine::Object;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using parking::CameraRotate;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Where the camera stands for a target at `target`: `distance` back along its view, then the
// offset taken off.
Vector3 Behind(Vector3 target, Quaternion rotation, float distance, Vector3 offset = {}) {
    return target - (rotation * Vector3::forward() * distance + offset);
}

// A camera alone with what it orbits, on an engine of its own.
struct Rig {
    game_testing::GameEngine g;
    engine::World& world = g.t.engine.world();
    engine::InputSystem& input = g.t.engine.input();
    Object& target = world.CreateObject("Target");

    // A camera at `position` turned by `euler` (degrees) around `target`, its settings made by
    // `set` before it wakes, as a scene's fields are. `set` may take the target away.
    CameraRotate& Camera(Vector3 position, Vector3 euler,
                         const std::function<void(CameraRotate&)>& set = {}) {
        Object& o = world.CreateObject("Main Camera");
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
        o.SetActive(false);
        auto& camera = o.AddComponent<CameraRotate>();
        camera.targetObject = &target;
        if (set) set(camera);
        o.SetActive(true);
        return camera;
    }
    // Looking along +z with a pitch of 20 degrees.
    CameraRotate& Camera(const std::function<void(CameraRotate&)>& set = {}) {
        return Camera({0, 3, -8}, {20, 0, 0}, set);
    }
    void Step(int frames = 1) { g.t.Steps(frames); }
    // A finger moved by `by` pixels since the last frame (it lands in a frame of its own).
    void Drag(Vector2 by) {
        const Vector2 from(500, 500);
        input.Push(InputEvent::TouchDown(0, from));
        Step();
        input.Push(InputEvent::TouchMove(0, from + by));
        Step();
        input.Push(InputEvent::TouchUp(0, from + by));
    }
};

TEST(CameraRotate, ClampAngleWrapsOnceBeyondAFullTurnThenClamps) {
    struct Case {
        float angle, min, max, result;
    };
    const Case cases[] = {
        {-400, -80, 80, -40}, {100, -80, 80, 80},    {-100, -80, 80, -80},
        {370, -80, 80, 10},   {45, -80, 80, 45},     {-360, -400, 400, -360},  // not below -360
        {-730, -80, 80, -80}, {730, -800, 800, 370},  // one turn only, each way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " in " << c.min << ".." << c.max);
        EXPECT_FLOAT_EQ(CameraRotate::ClampAngle(c.angle, c.min, c.max), c.result);
    }
}

TEST(CameraRotate, TheSceneSetsItsFieldsAndATargetThatIsNotThereIsAnError) {
    Rig rig;
    auto load = [&](const std::string& fields) {
        auto node = engine::ParseTemplate(R"({"name": "Rig", "children": [{"name": "Car"},
            {"name": "Cam", "components": [{"type": "CameraRotate")" +
                                              fields + "}]}]}",
                                          "rig");
        EXPECT_TRUE(node.ok()) << node.error();
        return rig.world.Instantiate(*node, {}, {});
    };
    auto made = load(R"(, "targetObject": "Car", "targetOffset": [0, -1, 0], "averageDistance": 8,
        "maxDistance": 30, "minDistance": 2, "xSpeed": 50, "ySpeed": 60, "yMinLimit": -10,
        "yMaxLimit": 60, "zoomSpeed": 20, "zoomDampening": 3, "rotateOnOff": 0,
        "targetPlayerCar": true)");
    ASSERT_TRUE(made.ok()) << made.error();
    const engine::Transform& root = (*made)->transform();
    const auto& c = *root.Find("Cam")->gameObject().GetComponent<CameraRotate>();
    EXPECT_EQ(c.targetObject.get(), &root.Find("Car")->gameObject());
    EXPECT_EQ(c.targetOffset, Vector3(0, -1, 0));
    EXPECT_EQ(c.averageDistance, 8.0f);
    EXPECT_EQ(c.maxDistance, 30.0f);
    EXPECT_EQ(c.minDistance, 2.0f);
    EXPECT_EQ(c.xSpeed, 50.0f);
    EXPECT_EQ(c.ySpeed, 60.0f);
    EXPECT_EQ(c.yMinLimit, -10);
    EXPECT_EQ(c.yMaxLimit, 60);
    EXPECT_EQ(c.zoomSpeed, 20);
    EXPECT_EQ(c.zoomDampening, 3.0f);
    EXPECT_EQ(c.rotateOnOff, 0.0f);
    EXPECT_TRUE(c.targetPlayerCar);

    struct Case {
        const char* fields;
        const char* error;
    };
    const Case cases[] = {
        {R"(, "targetObject": "Nowhere")", "targetObject: no object \"Nowhere\""},
        {R"(, "minDistance": 25)", "minDistance 25 is above maxDistance 20"},
        {R"(, "yMinLimit": 10, "yMaxLimit": 5)", "yMinLimit 10 is above yMaxLimit 5"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fields);
        auto refused = load(k.fields);
        ASSERT_FALSE(refused.ok());
        EXPECT_THAT(refused.error(), testing::HasSubstr(k.error));
    }
}

TEST(CameraRotate, WithoutATargetACamTargetAheadIsOrbitedAndTheViewIsKept) {
    struct Case {
        Vector3 position, euler;
        float averageDistance;
        float xDeg, yDeg;
    };
    // Turned left or looking up, the angles are negative: each view is kept, none mirrored.
    const Case cases[] = {
        {{0, 4, -7}, {20, 0, 0}, 5, 0, 20},        {{3, 2, 1}, {35, 120, 0}, 8, 120, 35},
        {{-5, 1, 0}, {0, 90, 0}, 2.5f, 90, 0},     {{0, 0, 0}, {0, -60, 0}, 5, -60, 0},
        {{1, 2, 3}, {-15, -135, 0}, 6, -135, -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.euler.y << " pitch " << c.euler.x);
        Rig rig;
        CameraRotate& camera = rig.Camera(c.position, c.euler, [&](CameraRotate& cam) {
            cam.targetObject = {};
            cam.averageDistance = c.averageDistance;
        });
        const engine::Transform& view = camera.transform();
        const Quaternion start = view.rotation();

        Object* made = rig.world.Find("Cam Target");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(camera.targetObject.get(), made);
        ExpectNear(made->transform().position(),
                   c.position + start * Vector3::forward() * c.averageDistance, 1e-4f);
        EXPECT_NEAR(camera.xDeg(), c.xDeg, 1e-3f);
        EXPECT_NEAR(camera.yDeg(), c.yDeg, 1e-3f);

        for (int frame = 1; frame <= 40; ++frame) {  // circling is not due before frame 51
            rig.Step();
            ExpectNear(view.position(), c.position, 1e-4f);
            EXPECT_LT(Quaternion::Angle(view.rotation(), start), 0.1f);
        }
        int targets = 0;
        for (const auto& object : rig.world.objects())
            targets += object->name() == "Cam Target";
        EXPECT_EQ(targets, 1) << "the Init before the first frame makes no second one";
    }
}

TEST(CameraRotate, TheWheelZoomsInProportionToTheDistanceWithinItsLimits) {
    struct Case {
        float distance;
        float notches;  // up is towards the target
        float desired;
    };
    // A notch is 0.1 of "Mouse ScrollWheel": 0.1 x 0.02 x 40 = 8% of the distance.
    const Case cases[] = {
        {5, 1, 4.6f},    {5, -1, 5.4f}, {10, 1, 9.2f}, {10, -1, 10.8f},
        {0.6f, 1, 0.6f}, {20, -1, 20},  {5, 20, 0.6f}, {5, -50, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.notches << " notches at " << c.distance);
        Rig rig;
        CameraRotate& camera =
            rig.Camera([&](CameraRotate& cam) { cam.averageDistance = c.distance; });
        rig.input.Push(InputEvent::MouseWheel(c.notches));
        rig.Step();
        EXPECT_NEAR(camera.desiredDistance(), c.desired, 1e-4f);
        // The distance in use eases a tenth of the way, and the camera stands at it.
        const float eased = c.distance + (c.desired - c.distance) * 0.1f;
        EXPECT_NEAR(camera.currentDistance(), eased, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(camera.transform().position(), Vector3()), eased, 1e-4f);
    }
}

TEST(CameraRotate, EachWheelNotchTakesTheSameShareOfWhatIsLeft) {
    Rig rig;
    CameraRotate& camera = rig.Camera();
    float expected = 5.0f;
    for (int notch = 0; notch < 5; ++notch) {
        rig.input.Push(InputEvent::MouseWheel(1));
        rig.Step();
        expected *= 0.92f;
        EXPECT_NEAR(camera.desiredDistance(), expected, 1e-4f) << "notch " << notch;
    }
    rig.Step(200);  // no more wheel: the distance in use arrives where it was asked
    EXPECT_NEAR(camera.currentDistance(), expected, 1e-4f);
}

TEST(CameraRotate, DraggingTurnsFourDegreesAPixelAndThePitchStopsAtItsLimits) {
    struct Case {
        Vector2 drag;
        int yMin, yMax;
        float xDeg, yDeg;
    };
    // From yaw 0 and pitch 20; a drag up lowers the pitch (the camera goes under the target).
    const Case cases[] = {
        {{5, 0}, -80, 80, 20, 20},   {{-5, 0}, -80, 80, -20, 20}, {{0, 2}, -80, 80, 0, 12},
        {{0, -30}, -80, 80, 0, 80},  {{0, 30}, -80, 80, 0, -80},  {{3, -30}, -10, 50, 12, 50},
        {{0, 400}, -80, 80, 0, -80},  // far past the lowest: -1580 wraps once, then clamps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << "," << c.drag.y);
        Rig rig;
        CameraRotate& camera = rig.Camera([&](CameraRotate& cam) {
            cam.yMinLimit = c.yMin;
            cam.yMaxLimit = c.yMax;
        });
        kit_testing::LogRecorder log;
        rig.input.Push(InputEvent::TouchDown(0, {500, 500}));
        rig.Step();
        const Quaternion before = camera.transform().rotation();
        rig.input.Push(InputEvent::TouchMove(0, Vector2(500, 500) + c.drag));
        rig.Step();

        EXPECT_NEAR(camera.xDeg(), c.xDeg, 1e-3f);
        EXPECT_NEAR(camera.yDeg(), c.yDeg, 1e-3f);
        const Quaternion aimed = Quaternion::Euler(c.yDeg, c.xDeg, 0);
        EXPECT_LT(Quaternion::Angle(camera.desiredRotation(), aimed), 0.1f);
        // The camera turns about a tenth of the way there in this frame.
        const float gap = Quaternion::Angle(before, aimed);
        EXPECT_NEAR(Quaternion::Angle(camera.transform().rotation(), aimed), 0.9f * gap,
                    0.02f * gap + 0.1f);
        // The frame's move writes the distance aimed at to the error log, once.
        EXPECT_THAT(log.lines, testing::ElementsAre("[Error] 5"));
    }
}

TEST(CameraRotate, AHeldTouchIsIdleAndCirclingStartsOncePastRotateOnOff) {
    struct Case {
        float rotateOnOff;
        int firstCirclingFrame;  // 0: never
    };
    // The idle steps add up in floats: 50 of 0.02 make 0.99999958, so circling begins with the
    // 51st idle frame; 25 make 0.50000006, past 0.5.
    const Case cases[] = {{1, 51}, {0.5f, 25}, {2, 101}, {0, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotateOnOff " << c.rotateOnOff);
        Rig rig;
        CameraRotate& camera = rig.Camera(
            {0, 0, -5}, {0, 0, 0}, [&](CameraRotate& cam) { cam.rotateOnOff = c.rotateOnOff; });
        // A finger lands before the first frame and stays where it is.
        rig.input.Push(InputEvent::TouchDown(0, {500, 500}));

        int firstCircling = 0;
        for (int frame = 1; frame <= 400 && firstCircling == 0; ++frame) {
            rig.Step();
            ASSERT_EQ(rig.input.touchCount(), 1);
            if (camera.idleSmooth() > 0.0f) {
                firstCircling = frame;
                // It eases in: (0 + 0.02) x 0.005 of the full speed of 0.2 degrees a frame.
                EXPECT_FLOAT_EQ(camera.idleSmooth(), 0.0001f);
                EXPECT_FLOAT_EQ(camera.xDeg(), 0.0001f * 200 * 0.001f);
            } else {
                EXPECT_EQ(camera.xDeg(), 0.0f) << "frame " << frame;
            }
        }
        EXPECT_EQ(firstCircling, c.firstCirclingFrame);
    }
}

TEST(CameraRotate, CirclingGainsSpeedTowardsAFifthOfADegreeAFrameAroundTheTarget) {
    Rig rig;
    CameraRotate& camera = rig.Camera();
    rig.Step(1200);
    EXPECT_FLOAT_EQ(camera.idleSmooth(), 1.0f);
    const float yaw = camera.xDeg();
    rig.Step();
    EXPECT_NEAR(camera.xDeg() - yaw, 0.2f, 1e-3f);
    // Still at its distance from the target, looking at it.
    const Vector3 toTarget = rig.target.transform().position() - camera.transform().position();
    EXPECT_NEAR(toTarget.magnitude(), 5.0f, 1e-3f);
    EXPECT_LT(Vector3::Angle(toTarget, camera.transform().forward()), 0.05f);
}

TEST(CameraRotate, ATouchMoveStopsTheCirclingAtOnceAndTheIdleTimeStartsAgain) {
    Rig rig;
    CameraRotate& camera = rig.Camera();
    rig.Step(80);
    ASSERT_GT(camera.idleSmooth(), 0.0f);
    const float yaw = camera.xDeg();

    rig.Drag({5, 0});
    EXPECT_EQ(camera.idleTimer(), 0.0f);
    EXPECT_EQ(camera.idleSmooth(), 0.0f);
    EXPECT_NEAR(camera.xDeg(), yaw + 20.0f, 0.01f);  // the landing frame still circled a little
    const float dragged = camera.xDeg();

    rig.Step(50);  // the finger has lifted: idle again, but not yet long enough
    EXPECT_FLOAT_EQ(camera.idleTimer(), 0.99999958f);
    EXPECT_EQ(camera.xDeg(), dragged);
    rig.Step();
    EXPECT_GT(camera.xDeg(), dragged);
}

TEST(CameraRotate, TheDesktopChordZoomsWithMouseYAndLeavesRotationAndIdleTimeAlone) {
    using engine::KeyCode;
    struct Case {
        bool middle;
        KeyCode alt, control;
        float mouseUp;  // pixels
        float desired;
    };
    // "Mouse Y" is a tenth of the pixels, and each unit of it zooms by 0.02 x 40 x 0.125 = a
    // tenth of the distance. Anything short of the whole chord is an idle frame.
    const Case cases[] = {
        {true, KeyCode::LeftAlt, KeyCode::LeftControl, 10, 4.5f},
        {true, KeyCode::LeftAlt, KeyCode::LeftControl, -20, 6.0f},
        {false, KeyCode::LeftAlt, KeyCode::LeftControl, 10, 5},
        {true, KeyCode::RightAlt, KeyCode::LeftControl, 10, 5},
        {true, KeyCode::LeftAlt, KeyCode::RightControl, 10, 5},
    };
    for (const Case& c : cases) {
        const bool chord =
            c.middle && c.alt == KeyCode::LeftAlt && c.control == KeyCode::LeftControl;
        SCOPED_TRACE(testing::Message() << (chord ? "chord " : "no chord ") << c.mouseUp);
        Rig rig;
        CameraRotate& camera = rig.Camera();
        const engine::Transform& view = camera.transform();

        // A drag leaves the camera short of the rotation it aims at.
        rig.input.Push(InputEvent::MouseMove({300, 300}));
        rig.Drag({5, 0});
        rig.input.Push(InputEvent::Key(c.alt, true));
        rig.input.Push(InputEvent::Key(c.control, true));
        if (c.middle) rig.input.Push(InputEvent::MouseButton(2, true, {300, 300}));
        rig.Step();
        const Quaternion held = view.rotation();
        const float idle = camera.idleTimer();

        rig.input.Push(InputEvent::MouseMove({300, 300 + c.mouseUp}));
        rig.Step();
        EXPECT_NEAR(camera.desiredDistance(), c.desired, 1e-4f);
        if (chord) {
            EXPECT_EQ(view.rotation(), held);
            EXPECT_EQ(camera.idleTimer(), idle);
        } else {
            EXPECT_GT(Quaternion::Angle(view.rotation(), held), 0.5f);
            EXPECT_GT(camera.idleTimer(), idle);
        }
    }
}

// Moves an object a metre along +z in every Update.
class Mover final : public engine::Component {
  public:
    explicit Mover(Object& moved) : moved_(&moved) {}
    void Update() override {
        engine::Transform& t = moved_->transform();
        t.SetPosition(t.position() + Vector3(0, 0, 1));
    }

  private:
    engine::ObjectRef moved_;
};

TEST(CameraRotate, ATargetMovedByAnUpdateMadeAfterTheCameraIsFollowedInTheSameFrame) {
    Rig rig;
    CameraRotate& camera = rig.Camera();
    // Made after the camera, so its Update runs after any the camera could have had.
    rig.world.CreateObject("Driver").AddComponent<Mover>(rig.target);
    for (int frame = 1; frame <= 5; ++frame) {
        rig.Step();
        ExpectNear(camera.transform().position(),
                   Behind(Vector3(0, 0, static_cast<float>(frame)), camera.rotation(), 5.0f),
                   1e-4f);
    }
}

TEST(CameraRotate, ATargetThatGoesAwayLeavesTheCameraStillUntilTheNextEnableMakesAnother) {
    Rig rig;
    CameraRotate& camera = rig.Camera();
    rig.Step(3);
    rig.world.Destroy(rig.target);
    rig.Step();
    const engine::Transform& view = camera.transform();
    const Vector3 stood = view.position();
    const Quaternion looked = view.rotation();
    rig.Step(80);  // long enough that circling would have begun
    EXPECT_EQ(view.position(), stood);
    EXPECT_EQ(view.rotation(), looked);
    EXPECT_EQ(rig.world.Find("Cam Target"), nullptr);

    camera.gameObject().SetActive(false);
    camera.gameObject().SetActive(true);
    Object* made = rig.world.Find("Cam Target");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(camera.targetObject.get(), made);
    rig.Step();
    ExpectNear(view.position(), stood, 1e-4f);
}

TEST(CameraRotate, InALevelItOrbitsTheCarTheLevelControllerPlacedAsTheCarDrives) {
    for (const char* scene : {"V1", "V2"}) {
        SCOPED_TRACE(scene);
        game_testing::LevelScene level(scene);
        level.t.Step();
        Object* camera = level.Find("Main Camera");
        ASSERT_NE(camera, nullptr);
        const auto* orbit = camera->GetComponent<CameraRotate>();
        ASSERT_NE(orbit, nullptr);
        Object* car = level.gm().playerCar.get();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(orbit->targetObject.get(), car);
        EXPECT_EQ(level.Find("Cam Target"), nullptr);

        // Placed after the physics step that moved the car: at the car's place of this frame.
        level.t.engine.input().HoldAction(engine::DriveAction::Throttle, true);
        for (int frame = 0; frame < 90; ++frame) {
            level.t.Step();
            const Vector3 wanted = Behind(car->transform().position(), orbit->rotation(),
                                          orbit->currentDistance(), orbit->targetOffset);
            ExpectNear(camera->transform().position(), wanted, 1e-4f);
        }
        EXPECT_GT(std::abs(car->GetComponent<engine::CarController>()->speed()), 5.0f);
    }
}

TEST(CameraRotate, ALevelStartsBehindItsCarWhicheverWayTheCarFaces) {
    struct Case {
        int level;
        float carYaw;  // degrees, as the level's start marker gives it
    };
    const Case cases[] = {{0, 0}, {20, 90}, {5, 180}, {8, 270}, {18, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        game_testing::LevelScene level("V1",
                                       [&] { parking::StaticVariables::SetCurrentLevel(c.level); });
        level.t.Step();
        Object* car = level.gm().playerCar.get();
        ASSERT_NE(car, nullptr);
        EXPECT_NEAR(std::fmod(car->transform().eulerAngles().y + 360.0f, 360.0f), c.carYaw, 0.5f);
        Object& cameraObject = *level.Find("Main Camera");
        const engine::Transform& camera = cameraObject.transform();
        const auto expectBehind = [&] {
            // Looking the way the car faces, from behind it and above.
            Vector3 look = camera.forward();
            Vector3 heading = car->transform().forward();
            look.y = heading.y = 0.0f;
            EXPECT_GT(Vector3::Dot(look.normalized(), heading.normalized()), 0.99f);
            EXPECT_GT(camera.position().y, car->transform().position().y + 1.0f);
        };
        for (int frame = 0; frame < 40; ++frame) {  // before any circling
            expectBehind();
            level.t.Step();
        }
        // Enabled again, it starts behind the car once more, not turned a second time.
        cameraObject.SetActive(false);
        cameraObject.SetActive(true);
        level.t.Steps(40);
        expectBehind();
    }
}

TEST(CameraRotate, WithoutALevelCarACamTargetStandsInWithAWarning) {
    Rig rig;
    kit_testing::LogRecorder log;
    auto node = engine::ParseTemplate(
        R"({"name": "Main Camera", "components": [{"type": "CameraRotate",
            "targetPlayerCar": true}]})",
        "camera");
    ASSERT_TRUE(node.ok()) << node.error();
    auto made = rig.world.Instantiate(*node, {0, 2, -6}, {});
    ASSERT_TRUE(made.ok()) << made.error();
    EXPECT_EQ(rig.world.Find("Cam Target"), nullptr) << "it waits for the first frame";
    rig.Step();
    Object* stand = rig.world.Find("Cam Target");
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ((*made)->GetComponent<CameraRotate>()->targetObject.get(), stand);
    EXPECT_TRUE(log.HasSubstring("[Warning] CameraRotate on \"Main Camera\": no level car"));
}

// As in the window, where a desktop has no touch screen: a mouse drag that starts off the UI is
// a finger to the camera; one that starts on the gas pedal presses the pedal and orbits nothing.
TEST(CameraRotate, InALevelAMouseDragOffTheControlsOrbitsAndOneOnTheGasPedalOnlyDrives) {
    game_testing::LevelScene level("V1");
    engine::InputSystem& input = level.t.engine.input();
    input.SetMouseDragAsTouch(true);
    level.t.Step();
    const auto& orbit = *level.Find("Main Camera")->GetComponent<CameraRotate>();
    const engine::Rect gas = engine::ui::ScreenRectOf(*level.Find("Throttle"));
    const engine::Application& app = level.t.engine.application();

    struct Case {
        const char* start;
        Vector2 at;
        bool orbits, drives;
    };
    const Case cases[] = {
        {"the middle of the screen",
         {static_cast<float>(app.screenWidth()) / 2, static_cast<float>(app.screenHeight()) / 2},
         true,
         false},
        {"the gas pedal", {gas.x + gas.width / 2, gas.y + gas.height / 2}, false, true},
    };
    // A drag across the screen's width turns the orbit half round.
    const float degreesPerPixel = 180.0f / static_cast<float>(app.screenWidth());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        input.Push(InputEvent::MouseButton(0, true, c.at));
        level.t.Step();
        input.Push(InputEvent::MouseMove(c.at + Vector2(1, 0)));  // the drag takes the orbit
        level.t.Step();
        const float yaw = orbit.xDeg();
        input.Push(InputEvent::MouseMove(c.at + Vector2(61, 0)));
        level.t.Step();
        EXPECT_EQ(orbit.enabled() && std::abs(orbit.xDeg() - yaw) > 1.0f, c.orbits);
        if (c.orbits) {
            EXPECT_NEAR(orbit.xDeg(), yaw + 60 * degreesPerPixel, 0.01f);
        }
        EXPECT_EQ(input.GetAction(engine::DriveAction::Throttle), c.drives);
        input.Push(InputEvent::MouseButton(0, false, c.at + Vector2(61, 0)));
        level.t.Step();
    }
}

}  // namespace

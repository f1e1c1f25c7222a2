/*
 * Gives the engine's two registries the text names under which they know the game's code: a
 * component name stands for a C++ component type, and a component name with a method name stands
 * for a member function. Each class goes to the component registry before any of its methods goes
 * to the method registry, and both use the same component string. The names are the unqualified
 * C++ class and member names, so whatever looks them up must match the exact spelling. A class
 * such as Scenery gets no method entry here, only its type.
 */
#include "game/GameRegistry.h"

#include "controls/DrivingControls.h"
#include "controls/FreeArea.h"
#include "controls/PedalSlide.h"
#include "controls/SteeringWheel.h"
#include "game/BayArrow.h"
#include "game/BayOutline.h"
#include "game/CameraRotate.h"
#include "game/CameraViews.h"
#include "game/CarFigures.h"
#include "game/CarLevels.h"
#include "game/FieldPlaceholder.h"
#include "game/FollowCamera.h"
#include "game/GameManager.h"
#include "game/GarageShop.h"
#include "game/InappbuttonUI.h"
#include "game/LevelHudInfo.h"
#include "game/LevelMapPanel.h"
#include "game/Menu.h"
#include "game/PlayerCar.h"
#include "game/RouteHint.h"
#include "game/Scenery.h"
#include "game/SpeedLabel.h"
#include "game/Tutorial.h"

namespace parking {

// Both registries belong to the caller and are filled in place. No component is created here; this
// has to run before a scene that names one of these components is loaded.
void RegisterGameComponents(engine::ComponentRegistry& registry,
                            engine::ui::MethodRegistry& methods) {
    registry.Register<GameManager>("GameManager");
    registry.Register<PlayerCar>("PlayerCar");
    registry.Register<CameraRotate>("CameraRotate");
    registry.Register<Menu>("Menu");
    registry.Register<InappbuttonUI>("InappbuttonUI");
    registry.Register<FollowCamera>("FollowCamera");
    registry.Register<SpeedLabel>("SpeedLabel");
    registry.Register<GarageShop>("GarageShop");
    registry.Register<CameraViews>("CameraViews");
    registry.Register<CarLevels>("CarLevels");
    registry.Register<CarLevelsNote>("CarLevelsNote");
    methods.RegisterMethod<CameraViews>("CameraViews", "NextView", &CameraViews::NextView);
    registry.Register<controls::DrivingControls>("DrivingControls");
    registry.Register<controls::BannerFreeArea>("BannerFreeArea");
    registry.Register<controls::SteeringWheel>("SteeringWheel");
    registry.Register<controls::PedalSlide>("PedalSlide");
    registry.Register<controls::SteeringChoice>("SteeringChoice");
    methods.RegisterMethod<controls::SteeringChoice>("SteeringChoice", "Toggle",
                                                     &controls::SteeringChoice::Toggle);
    methods.RegisterMethod<controls::DrivingControls>("DrivingControls", "ToggleGear",
                                                      &controls::DrivingControls::ToggleGear);
    registry.Register<Scenery>("Scenery");
    registry.Register<LevelHudInfo>("LevelHudInfo");
    registry.Register<BayArrow>("BayArrow");
    registry.Register<BayOutline>("BayOutline");
    registry.Register<Tutorial>("Tutorial");
    methods.RegisterMethod<Tutorial>("Tutorial", "Dismiss", &Tutorial::Dismiss);
    registry.Register<LevelMapPanel>("LevelMapPanel");
    // Show switches the panel's own object on, so this entry must be callable while that object is
    // inactive.
    methods.RegisterMethod<LevelMapPanel>("LevelMapPanel", "Show", &LevelMapPanel::Show);
    methods.RegisterMethod<LevelMapPanel>("LevelMapPanel", "Hide", &LevelMapPanel::Hide);
    // Menu::ShowOffer finds these views by type and pushes the car's figures into them, so they
    // need no method entry for that.
    registry.Register<CarFiguresView>("CarFiguresView");
    registry.Register<FieldPlaceholder>("FieldPlaceholder");
    registry.Register<RouteHint>("RouteHint");
    methods.RegisterMethod<RouteHint>("RouteHint", "Show", &RouteHint::Show);

    // The entries below share this string, which has to equal the one given to Register above for
    // the same class.
    const char* gm = "GameManager";
    methods.RegisterMethod<GameManager>(gm, "SkipByCoin", &GameManager::SkipByCoin);
    methods.RegisterMethod<GameManager>(gm, "SkipByAds", &GameManager::SkipByAds);
    methods.RegisterMethod<GameManager>(gm, "X2coins", &GameManager::X2coins);
    methods.RegisterMethod<GameManager>(gm, "ButtonNextLevel", &GameManager::ButtonNextLevel);
    methods.RegisterMethod<GameManager>(gm, "ButtonRestartLevel", &GameManager::ButtonRestartLevel);
    methods.RegisterMethod<GameManager>(gm, "Back", &GameManager::Back);
    methods.RegisterMethod<GameManager>(gm, "MainMenu", &GameManager::MainMenu);
    // The compiler checks the member pointer but not the quoted name, which is plain text, so
    // renaming a method means changing both.
    methods.RegisterMethod<GameManager>(gm, "ShowPannelLevel", &GameManager::ShowPannelLevel);
    methods.RegisterMethod<GameManager>(gm, "chooseLevel", &GameManager::chooseLevel);
    methods.RegisterMethod<GameManager>(gm, "ShowPause", &GameManager::ShowPause);
    methods.RegisterMethod<GameManager>(gm, "HideRewardAdsNotLoad",
                                        &GameManager::HideRewardAdsNotLoad);

    const char* menu = "Menu";
    methods.RegisterMethod<Menu>(menu, "Next", &Menu::Next);
    // GameManager registers a Back as well; the component name keeps the two entries apart.
    methods.RegisterMethod<Menu>(menu, "Back", &Menu::Back);
    methods.RegisterMethod<Menu>(menu, "UnlockCar", &Menu::UnlockCar);
    methods.RegisterMethod<Menu>(menu, "UnlockByAds", &Menu::UnlockByAds);
    methods.RegisterMethod<Menu>(menu, "Play", &Menu::Play);
    methods.RegisterMethod<Menu>(menu, "ShowSetting", &Menu::ShowSetting);
    methods.RegisterMethod<Menu>(menu, "HideSetting", &Menu::HideSetting);
    // The three Set entries for sound, music and vibration take no value: each reads the saved
    // switch and stores its opposite.
    methods.RegisterMethod<Menu>(menu, "SetSound", &Menu::SetSound);
    methods.RegisterMethod<Menu>(menu, "SetMusic", &Menu::SetMusic);
    methods.RegisterMethod<Menu>(menu, "SetVibration", &Menu::SetVibration);
    // ShowShop and ShowSaleOff take a bool, so the one entry both opens and closes its panel, with
    // false as the closing call.
    methods.RegisterMethod<Menu>(menu, "ShowShop", &Menu::ShowShop);
    methods.RegisterMethod<Menu>(menu, "ShowSaleOff", &Menu::ShowSaleOff);
    methods.RegisterMethod<Menu>(menu, "HideUnlockFail", &Menu::HideUnlockFail);
    methods.RegisterMethod<Menu>(menu, "HideRewardAdsNotLoad", &Menu::HideRewardAdsNotLoad);

    const char* shop = "GarageShop";
    methods.RegisterMethod<GarageShop>(shop, "Restore", &GarageShop::Restore);
    methods.RegisterMethod<GarageShop>(shop, "BuyRemoveAds", &GarageShop::BuyRemoveAds);
}

}  // namespace parking

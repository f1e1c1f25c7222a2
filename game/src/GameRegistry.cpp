#include "game/GameRegistry.h"

#include "game/CameraRotate.h"
#include "game/GameManager.h"
#include "game/Menu.h"
#include "game/PlayerCar.h"

namespace parking {

void RegisterGameComponents(engine::ComponentRegistry& registry,
                            engine::ui::MethodRegistry& methods) {
    registry.Register<GameManager>("GameManager");
    registry.Register<PlayerCar>("PlayerCar");
    registry.Register<CameraRotate>("CameraRotate");

    const char* gm = "GameManager";
    methods.RegisterMethod<GameManager>(gm, "SkipByCoin", &GameManager::SkipByCoin);
    methods.RegisterMethod<GameManager>(gm, "SkipByAds", &GameManager::SkipByAds);
    methods.RegisterMethod<GameManager>(gm, "X2coins", &GameManager::X2coins);
    methods.RegisterMethod<GameManager>(gm, "ButtonNextLevel", &GameManager::ButtonNextLevel);
    methods.RegisterMethod<GameManager>(gm, "ButtonRestartLevel", &GameManager::ButtonRestartLevel);
    methods.RegisterMethod<GameManager>(gm, "Back", &GameManager::Back);
    methods.RegisterMethod<GameManager>(gm, "MainMenu", &GameManager::MainMenu);
    methods.RegisterMethod<GameManager>(gm, "ShowPannelLevel", &GameManager::ShowPannelLevel);
    methods.RegisterMethod<GameManager>(gm, "chooseLevel", &GameManager::chooseLevel);
    methods.RegisterMethod<GameManager>(gm, "ShowPause", &GameManager::ShowPause);
    methods.RegisterMethod<GameManager>(gm, "HideRewardAdsNotLoad",
                                        &GameManager::HideRewardAdsNotLoad);
}

}  // namespace parking

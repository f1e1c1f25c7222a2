// Menu: the garage, the game's first scene and the one a level returns to ("Menu1" starts the
// level scene "V1", "Menu2" starts "V2"), and the garage's saved values.
//
// Every load of the garage restores the saved car and switches, shows the coin balance, puts the
// chosen car on the showroom stand and starts the outside services, in this order:
//
//   1. the saved car index (car 0, with a warning, when it is outside the list), the coin label,
//      the sound and music switches, the car on the stand
//   2. the first start: "Is_First" 0, the kit's interstitial gap 20 s and banner position "0"
//      (top), and the error line "the first"; every later start: "Played " and the kit's count
//   3. the kit's banner switch from the banner rule (banners stay off until it allows them)
//   4. the screen kept from sleeping
//   5. the ad kit (`MobileAdsSDKManager::InitSDK` with the configuration URL; only the first load
//      of a process takes effect), the app-metrics bridge, push notifications
//
// When the kit's first start-up ends, the coins become 100000 if its unlock-all switch is on.
//
// The showroom copy of a car keeps only what shows: its car sensing, vehicle controller, wheels,
// chassis marks, lights, hood cameras and rigid bodies are stripped, so it neither drives nor
// falls. A car costs 1000 coins or a rewarded video ("Car-" + name holds 1 once it is owned).
// Browsing forgets the car; Play saves it, so the garage shows the car last played.
// The garage's car panel (CarFiguresView) names the car on the stand with its figures
// (CarFigures.h) and a lock badge while it is not owned; the level map (LevelMapPanel.h) plays
// a level with it.
//
// The saved values are read from and written to the preference store at every use, so nothing
// is cached across frames and a write shows at once in this scene and the next:
//
//     key                    stored as  default  accessor
//     "COIN"                 int        0        Coin / SetCoin
//     "SOUND", "MUSIC"       int        1        IsSound, IsMusic (1 is on, anything else off)
//     "VIBRATION"            int        1        IsVibration (game/Vibration.h), the same way
//     "CurrentIndexCar"      int        0        CurrentIndexCar
//     "Is_First"             int        1        IsFirstSetup (1 until the first garage start)
//     "Car-" + name          int        0        HasCar (1 is owned; "default" always is)
//     "TOTAL_PLAYED_BANNER"  text       "2"      IsShowBanner (threshold of the banner rule)
//
// The buttons of the garage scene name the operations below in their persistent calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Texture.h"
#include "game/CarFigures.h"
#include "game/GameConfig.h"

namespace platform::push {
struct OSNotificationOpenedResult;
}

namespace parking {

class Menu : public engine::Component {
  public:
    /// Price of a car, coins.
    static constexpr int carCoinUnlock = 1000;
    /// The balance the kit's unlock-all switch gives.
    static constexpr int kUnlockAllCoins = 100000;

    /// What the build hands the garage to start the outside services with.
    using StartUpSettings = GameConfig;
    /// Set through `Configure(GameConfig)` before the first garage loads.
    static inline StartUpSettings startUpSettings;

    // Saved values.
    /// The coin balance.
    [[nodiscard]] static int Coin();
    /// Stores the value as given.
    static void SetCoin(int coins);
    /// Sound switch: on only when "SOUND" holds 1.
    [[nodiscard]] static bool IsSound();
    static void SetIsSound(bool on);
    /// Music switch, stored as the sound switch is.
    [[nodiscard]] static bool IsMusic();
    static void SetIsMusic(bool on);
    /// Index in the garage's car list of the car last taken into a level.
    [[nodiscard]] static int CurrentIndexCar();
    static void SetCurrentIndexCar(int index);
    /// True until the garage has started once (after installation or a wipe of the store).
    [[nodiscard]] static bool IsFirstSetup();
    static void SetIsFirstSetup(bool first);
    /// The car is owned: "default" always, any other once "Car-" + name holds exactly 1.
    [[nodiscard]] static bool HasCar(std::string_view carName);

    /// The banner rule: banners are allowed once the ad kit's start counter ("PLAYED") exceeds
    /// the threshold in "TOTAL_PLAYED_BANNER". The decision goes to the engine's error log
    /// ("Show banner", or the threshold, " Played " and the counter) unless `writeLog` is
    /// false; a threshold that is no 32-bit decimal number refuses without a line.
    [[nodiscard]] static bool IsShowBanner(bool writeLog = true);

    /// The push service's opened-notification handler: only logs (through the kit's logger).
    static void HandleNotificationOpened(const platform::push::OSNotificationOpenedResult& result);

    // Set in the garage scene.
    /// The cars on sale in showroom order: template paths ("cars/levelsv1/default"); each
    /// template's object name is the car's name.
    std::vector<std::string> cars;
    /// The showroom stand; the displayed car becomes its child.
    engine::ObjectRef carPoint;
    /// The level scene Play loads.
    std::string Scene = "V1";
    /// Loading overlay.
    engine::ObjectRef loading;
    engine::ObjectRef shopPanel;
    engine::ObjectRef saleOffPanel;
    engine::ObjectRef settingPanel;
    /// The two switches, objects with a Button and an Image showing `on` or `off`.
    engine::ObjectRef soundButton;
    engine::ObjectRef musicButton;
    /// The vibration switch, shown the same way (may be unset).
    engine::ObjectRef vibrationButton;
    /// An object with a Text: the coin balance in decimal.
    engine::ObjectRef coinLabel;
    /// Exactly one of them shows: play for an owned car, unlock for a locked one.
    engine::ObjectRef buttonPlay;
    engine::ObjectRef buttonUnlock;
    /// Notice that the coins do not pay for the car.
    engine::ObjectRef panelUnlockfail;
    /// Notice that no rewarded video is ready.
    engine::ObjectRef rewardAdsNotloaded;
    /// A switch that is on and one that is off (drawn by the game unless a test sets its own).
    engine::SpritePtr on;
    engine::SpritePtr off;

    // State.
    /// Index in `cars` of the car shown.
    int currentIndex = 0;
    /// Name of the car shown.
    std::string carName = "default";
    /// The showroom copy of the car shown.
    engine::ObjectRef displayedCar;
    /// The figures of the car shown, read from it before it was stripped (CarFigures.h).
    std::optional<CarFigures> carFigures;

    /// Shows the car at `index` of `cars` (0 to cars.size() - 1) on the stand, and the play or
    /// the unlock button for it.
    void spawn(int index);

    // The buttons' operations.
    /// The next car (after the last, the first). Not saved.
    void Next();
    /// The previous car (before the first, the last). Not saved.
    void Back();
    /// Buys the shown car for 1000 coins, or shows the notice that the coins do not suffice.
    void UnlockCar();
    /// Unlocks the shown car for a rewarded video, or shows the notice that none is ready.
    void UnlockByAds();
    /// Saves the shown car, hands it to the level and loads the level scene `Scene`.
    void Play();
    /// The level map's press: stores `level` (0 to 219) as the level to play and plays it as
    /// Play does; with a car that is not owned the level is only stored.
    void PlayLevel(int level);
    void ShowSetting();
    void HideSetting();
    /// Turns the sound switch over.
    void SetSound();
    /// Turns the music switch over.
    void SetMusic();
    /// Turns the vibration switch over.
    void SetVibration();
    /// Shows or hides the shop; the car shows while the shop does not.
    void ShowShop(bool active);
    /// Shows or hides the sale offer; the car shows while the offer does not.
    void ShowSaleOff(bool active);
    /// The notices' OK buttons.
    void HideUnlockFail();
    void HideRewardAdsNotLoad();
    /// The back key (Escape on the desktop): closes the top panel (the level map, a notice, the
    /// shop, the sale, the settings).
    void OnBackKey();

    /// Fields: "cars" (a list of template paths), "Scene", "carName", and the names of the
    /// objects above ("carPoint", "loading", ...).
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    /// Garage start-up (see the banner).
    void Awake() override;
    /// The back key.
    void Update() override;

  private:
    /// Writes the balance in the coin label.
    void ShowCoins();
    void ShowSwitch(const engine::ObjectRef& button, bool isOn);
    /// Shows the unlock or the play button for the shown car, and its figures and lock badge on
    /// the garage's car panel.
    void ShowOffer();
    void StartServices();
};

}  // namespace parking

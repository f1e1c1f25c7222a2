/*
 * Runs the garage: it shows one car at a time, sells it for coins or a rewarded video, flips the
 * sound, music and vibration switches and starts the level scene. Awake restores the saved car and
 * switches and starts the advertising, analytics and push services; Next and Back then move
 * currentIndex and call spawn, which swaps the model and ends in ShowOffer. The coin balance and
 * the owned cars are kept in PlayerPrefs, and carName is the key that ties the shown car to its
 * ownership.
 */
#include "game/Menu.h"

#include <memory>
#include <string>

#include "SceneReferences.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/LogUtils.h"
#include "ads/core/StorePref.h"
#include "ads/networks/MobileAdsSDKManager.h"
#include "analytics/MetricaUtils.h"
#include "engine/Application.h"
#include "engine/CarController.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Render.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "game/CarFigures.h"
#include "game/GameAudio.h"
#include "game/GameManager.h"
#include "game/LevelMapPanel.h"
#include "game/PlayerCar.h"
#include "game/SoundBank.h"
#include "game/StaticVariables.h"
#include "game/SwitchSprite.h"
#include "game/TextNumber.h"
#include "game/Vibration.h"
#include "platform/push/OneSignal.h"

namespace parking {

using engine::Object;
using engine::PlayerPrefs;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::LogUtils;
using MobileAdsSDK::StorePref;

namespace {

constexpr const char* kLineEnd = "=============";
// How the showroom holds a car, Euler degrees.
constexpr engine::Vector3 kShowroomAngles{1.4f, 126.0f, -8.0f};

// The key that holds 1 once the car is owned.
std::string CarKey(std::string_view carName) {
    // The name comes from the template's object, so renaming that object would make a bought car
    // read as not owned.
    return "Car-" + std::string(carName);
}

// Every component of type T on `car` or below it is removed at the end of this frame; from now
// on nothing finds it and it gets no hook.
template <class T>
void Strip(engine::World& world, Object& car) {
    // Inactive children are asked for too, which matters because spawn switches the car off before
    // it is stripped.
    for (T* component : car.GetComponentsInChildren<T>(true))
        world.Destroy(*component);
}

// Leaves of a car only what shows: nothing that senses, drives, lights, films or falls.
void StripForShowroom(engine::World& world, Object& car) {
    Strip<PlayerCar>(world, car);
    Strip<engine::CarController>(world, car);
    Strip<engine::WheelCollider>(world, car);
    Strip<engine::CarChassis>(world, car);
    // A lit lamp glows through its renderer; without its CarLight it shows only its colour.
    Strip<engine::CarLight>(world, car);
    Strip<engine::Light>(world, car);
    // A hood camera goes with its whole object, unlike the other parts, which lose only the
    // component.
    for (engine::HoodCamera* camera : car.GetComponentsInChildren<engine::HoodCamera>(true))
        world.Destroy(camera->gameObject());
    Strip<engine::Rigidbody>(world, car);
}

}  // namespace

// Saved values.

int Menu::Coin() {
    return PlayerPrefs::GetInt("COIN", 0);
}
void Menu::SetCoin(int coins) {
    PlayerPrefs::SetInt("COIN", coins);
}

bool Menu::IsSound() {
    return PlayerPrefs::GetInt("SOUND", 1) == 1;
}
void Menu::SetIsSound(bool on) {
    PlayerPrefs::SetInt("SOUND", on ? 1 : 0);
}

bool Menu::IsMusic() {
    return PlayerPrefs::GetInt("MUSIC", 1) == 1;
}
void Menu::SetIsMusic(bool on) {
    PlayerPrefs::SetInt("MUSIC", on ? 1 : 0);
}

int Menu::CurrentIndexCar() {
    return PlayerPrefs::GetInt("CurrentIndexCar", 0);
}
void Menu::SetCurrentIndexCar(int index) {
    PlayerPrefs::SetInt("CurrentIndexCar", index);
}

bool Menu::IsFirstSetup() {
    return PlayerPrefs::GetInt("Is_First", 1) == 1;
}
void Menu::SetIsFirstSetup(bool first) {
    PlayerPrefs::SetInt("Is_First", first ? 1 : 0);
}

bool Menu::HasCar(std::string_view carName) {
    if (carName == "default") return true;
    return PlayerPrefs::GetInt(CarKey(carName), 0) == 1;
}

bool Menu::IsShowBanner(bool writeLog) {
    // The threshold is stored as text; if it does not parse, no banner is shown.
    const std::optional<int> threshold =
        ParseInt32(PlayerPrefs::GetString("TOTAL_PLAYED_BANNER", "2"));
    if (!threshold) return false;
    const int played = StorePref::Played();
    // The play count has to pass the threshold, not just reach it: with the default 2, two plays
    // give false and three give true.
    if (*threshold < played) {
        if (writeLog) engine::Log::Error("Show banner");
        return true;
    }
    if (writeLog) {
        engine::Log::Error(std::to_string(*threshold) + " Played " + std::to_string(played));
    }
    return false;
}

void Menu::HandleNotificationOpened(const platform::push::OSNotificationOpenedResult&) {
    LogUtils::LogError("========ONESIGNAL HandleNotificationOpened =============");
}

// The garage.

engine::Status Menu::Load(const engine::Fields& f, const engine::LoadContext& context) {
    cars = f.GetStringList("cars");
    if (cars.empty()) return engine::Status::Error("\"cars\" names no car template");
    for (const std::string& path : cars) {
        // Every template is loaded here so that a bad path fails Load rather than a later press of
        // Next. The result is used only for its error.
        auto car = context.world().engine().resources().LoadTemplate(path);
        if (!car) return engine::Status::Error("cars: " + car.error());
    }
    Scene = f.GetString("Scene", Scene);
    carName = f.GetString("carName", carName);
    return LoadSceneReferences(f, context,
                               {
                                   {"carPoint", &carPoint},
                                   {"loading", &loading},
                                   {"shopPanel", &shopPanel},
                                   {"saleOffPanel", &saleOffPanel},
                                   {"settingPanel", &settingPanel},
                                   {"soundButton", &soundButton},
                                   {"musicButton", &musicButton},
                                   {"vibrationButton", &vibrationButton},
                                   {"coinLabel", &coinLabel},
                                   {"buttonPlay", &buttonPlay},
                                   {"buttonUnlock", &buttonUnlock},
                                   {"panelUnlockfail", &panelUnlockfail},
                                   {"rewardAdsNotloaded", &rewardAdsNotloaded},
                               });
}

void Menu::Awake() {
    if (!on) on = MakeSwitchSprite(true);
    if (!off) off = MakeSwitchSprite(false);

    // currentIndex must be in range before spawn, whose cars.at would throw otherwise. A corrected
    // value is not saved until Play.
    currentIndex = CurrentIndexCar();
    const int count = static_cast<int>(cars.size());
    if (currentIndex < 0 || currentIndex >= count) {
        // Cars may have left the list since the index was saved.
        engine::Log::Warning("The saved car index " + std::to_string(currentIndex) +
                             " is outside the garage's " + std::to_string(count) +
                             " cars; car 0 is shown");
        currentIndex = 0;
    }
    ShowCoins();
    ShowSwitch(soundButton, IsSound());
    ShowSwitch(musicButton, IsMusic());
    ShowSwitch(vibrationButton, IsVibration());
    spawn(currentIndex);

    // Reads true until the first garage start has stored false, so these defaults are not written
    // again on later starts.
    if (IsFirstSetup()) {
        SetIsFirstSetup(false);
        StorePref::SetTimeShowAds(20);
        PlayerPrefs::SetString(StorePref::BANNER_POSITION, "0");
        engine::Log::Error("the first");
    } else {
        engine::Log::Error("Played " + std::to_string(StorePref::Played()));
    }
    // Asked before the kit counts this start; the kit's adapters read it when they are made.
    StorePref::SetDisableBannerAds(!IsShowBanner());
    world().engine().application().SetSleepTimeout(engine::Application::kNeverSleep);
    StartServices();
}

void Menu::StartServices() {
    MobileAdsSDK::MobileAdsSDKManager::InitSDK(
        startUpSettings.configUrl,
        [](bool) {
            const bool unlockAll = StorePref::UnklockAll();
            LogUtils::LogError("========InitSDK Callback done  ", unlockAll, " =============");
            if (!unlockAll) return;
            // Sets the balance rather than adding to it, so a repeat of the callback does not pile
            // up coins.
            SetCoin(kUnlockAllCoins);
            // The garage that asked may be gone by now; the one on screen shows the balance.
            for (Menu* garage : engine::Engine::Current().world().FindObjectsOfType<Menu>())
                garage->ShowCoins();
        },
        false);
    BriskKit::MetricaUtils::Init(startUpSettings.metricaApiKey);
    platform::push::OneSignal::StartInit(startUpSettings.pushAppId)
        .HandleNotificationOpened(&Menu::HandleNotificationOpened)
        .EndInit();
}

// Replaces the shown car. The order matters: the figures are read from the complete copy, which is
// then switched off, stripped, placed and switched on again, and the offer is drawn last because
// it uses carName and carFigures.
void Menu::spawn(int index) {
    engine::World& w = world();
    Object* point = carPoint.get();
    if (point) {
        // The loop counts up through the children, which relies on Destroy leaving the child list
        // alone until later.
        for (size_t i = 0; i < point->transform().childCount(); ++i)
            w.Destroy(point->transform().GetChild(i).gameObject());
    }
    const std::string& path = cars.at(static_cast<size_t>(index));
    auto made = w.Instantiate(path, transform().position(), engine::Quaternion::identity());
    if (!made) {
        engine::Log::Error("Cannot show the car \"" + path + "\": " + made.error());
        displayedCar = nullptr;
        carFigures.reset();
        return;
    }
    Object& car = **made;
    displayedCar = &car;
    // A copy bears its template's object name, which is the car's name.
    carName = car.name();
    // Read while the copy still has what drives it.
    carFigures = ReadCarFigures(car);

    // While it is off, the car is not seen at its old pose or with parts still to be removed.
    car.SetActive(false);
    StripForShowroom(w, car);
    car.transform().SetParent(point ? &point->transform() : nullptr, false);
    car.transform().SetLocalRotation(engine::Quaternion::Euler(kShowroomAngles));
    car.transform().SetLocalPosition(engine::Vector3());
    car.transform().SetLocalScale(engine::Vector3::one());
    car.SetActive(true);
    ShowOffer();
}

// Just one of the two buttons is up at a time. Which one depends on the saved ownership, so this
// runs after an unlock as well as after a spawn.
void Menu::ShowOffer() {
    const bool owned = HasCar(carName);
    SetActive(buttonUnlock, !owned);
    SetActive(buttonPlay, owned);
    for (CarFiguresView* view : world().FindObjectsOfType<CarFiguresView>())
        view->Show(carName, carFigures, owned);
}

void Menu::Next() {
    // Wraps round: with three cars, index 2 goes to 0.
    currentIndex = currentIndex + 1 >= static_cast<int>(cars.size()) ? 0 : currentIndex + 1;
    spawn(currentIndex);
}

void Menu::Back() {
    // Wraps the other way: with three cars, index 0 goes to 2.
    currentIndex = currentIndex - 1 < 0 ? static_cast<int>(cars.size()) - 1 : currentIndex - 1;
    spawn(currentIndex);
}

void Menu::UnlockCar() {
    // A balance equal to the price is enough. Too few coins opens the panel that UnlockByAds
    // closes again, and nothing is charged.
    if (Coin() < carCoinUnlock) {
        SetActive(panelUnlockfail, true);
        return;
    }
    SetCoin(Coin() - carCoinUnlock);
    PlayerPrefs::SetInt(CarKey(carName), 1);
    // Runs after the key is stored, since ShowOffer reads ownership back from PlayerPrefs.
    ShowOffer();
    ShowCoins();
    GameAudio::PlayEffect(Sounds().coin);
}

void Menu::UnlockByAds() {
    SetActive(panelUnlockfail, false);
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    // With no video ready, the notice takes the place of the failure panel and no callback is set.
    if (!kit.RewardVideoIsReady()) {
        SetActive(rewardAdsNotloaded, true);
        return;
    }
    // The video may outlast the garage, so the callback holds a reference that can turn null
    // rather than this.
    engine::ComponentRef<Menu> self(this);
    // The car the video is watched for, whatever is shown when the grant comes.
    const std::string car = carName;
    kit.ShowRewardedVideo(
        [](bool success) {
            LogUtils::LogError("======== Reward Ads Close callback: ", success, kLineEnd);
        },
        [self, car](bool success, const std::string& type, float amount) {
            LogUtils::LogError("======= buttonUnlock= Reward Ads success: ", success, "  |type ",
                               type, "  |amount ", engine::FloatText(amount), kLineEnd);
            // The kit reports a video that failed or was skipped with false: that earns nothing.
            if (!success) return;
            // The unlock is saved even if the garage is gone or shows another car; only the redraw
            // below depends on that.
            PlayerPrefs::SetInt(CarKey(car), 1);
            GameAudio::PlayEffect(Sounds().coin);
            Menu* garage = self.get();
            if (garage && garage->carName == car) garage->ShowOffer();
        },
        false);
}

void Menu::Play() {
    // Saved here and not in Next or Back, so browsing alone does not change which car the garage
    // opens with.
    SetCurrentIndexCar(currentIndex);
    // A static member, so the name outlives the garage scene and reaches the level.
    GameManager::carName = carName;
    SetActive(displayedCar, false);
    SetActive(loading, true);
    if (engine::Status s = world().engine().scenes().LoadScene(Scene); !s) {
        engine::Log::Error("Cannot start the level scene \"" + Scene + "\": " + s.error());
    }
}

void Menu::PlayLevel(int level) {
    // kLastLevel is itself valid. The level is saved before the ownership test, so it is still the
    // one played after a car is bought.
    if (level < 0 || level > kLastLevel) return;
    StaticVariables::SetCurrentLevel(level);
    // A locked car is not driven: the level waits for Play once the car is bought.
    if (HasCar(carName)) Play();
}

void Menu::ShowSetting() {
    SetActive(settingPanel, true);
    // The car is hidden while this panel is open, so closing must switch it on again; ShowShop and
    // ShowSaleOff do the same with !active.
    SetActive(displayedCar, false);
}

void Menu::HideSetting() {
    SetActive(settingPanel, false);
    SetActive(displayedCar, true);
}

void Menu::SetSound() {
    SetIsSound(!IsSound());
    ShowSwitch(soundButton, IsSound());
    // Called after the switch is saved, so that the audio code can read the new state.
    GameAudio::SwitchesChanged();
}

void Menu::SetMusic() {
    SetIsMusic(!IsMusic());
    ShowSwitch(musicButton, IsMusic());
    GameAudio::SwitchesChanged();
}

void Menu::SetVibration() {
    SetIsVibration(!IsVibration());
    ShowSwitch(vibrationButton, IsVibration());
}

void Menu::ShowShop(bool active) {
    SetActive(shopPanel, active);
    SetActive(displayedCar, !active);
}

void Menu::ShowSaleOff(bool active) {
    SetActive(saleOffPanel, active);
    SetActive(displayedCar, !active);
}

void Menu::HideUnlockFail() {
    SetActive(panelUnlockfail, false);
}

void Menu::HideRewardAdsNotLoad() {
    SetActive(rewardAdsNotloaded, false);
}

void Menu::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
}

// Closes one panel for each press, the first match from the top, so a notice goes before the shop
// or settings. With nothing open the key does nothing here.
void Menu::OnBackKey() {
    auto up = [](const engine::ObjectRef& panel) {
        const engine::Object* o = panel.get();
        return o && o->activeSelf();
    };
    // The map is tested by being found, not by activeSelf, so this relies on the search passing
    // over a hidden one.
    if (auto* map = world().FindObjectOfType<LevelMapPanel>()) {
        map->Hide();
    } else if (up(rewardAdsNotloaded)) {
        HideRewardAdsNotLoad();
    } else if (up(panelUnlockfail)) {
        HideUnlockFail();
    } else if (up(shopPanel)) {
        ShowShop(false);
    } else if (up(saleOffPanel)) {
        ShowSaleOff(false);
    } else if (up(settingPanel)) {
        HideSetting();
    }
}

void Menu::ShowCoins() {
    // The balance is read afresh from PlayerPrefs, so callers must save a new one before they call
    // this.
    if (Object* o = coinLabel.get()) {
        if (auto* text = o->GetComponent<engine::ui::Text>()) text->SetText(std::to_string(Coin()));
    }
}

void Menu::ShowSwitch(const engine::ObjectRef& button, bool isOn) {
    if (Object* o = button.get()) {
        if (auto* image = o->GetComponent<engine::ui::Image>()) image->SetSprite(isOn ? on : off);
    }
}

}  // namespace parking

#include "game/Menu.h"

#include <string>

#include "ads/core/StorePref.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "game/TextNumber.h"

namespace parking {

using engine::PlayerPrefs;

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
    return PlayerPrefs::GetInt("Car-" + std::string(carName), 0) == 1;
}

bool Menu::IsShowBanner(bool writeLog) {
    const std::optional<int> threshold =
        ParseInt32(PlayerPrefs::GetString("TOTAL_PLAYED_BANNER", "2"));
    if (!threshold) return false;
    const int played = MobileAdsSDK::StorePref::Played();
    if (*threshold < played) {
        if (writeLog) engine::Log::Error("Show banner");
        return true;
    }
    if (writeLog) {
        engine::Log::Error(std::to_string(*threshold) + " Played " + std::to_string(played));
    }
    return false;
}

}  // namespace parking

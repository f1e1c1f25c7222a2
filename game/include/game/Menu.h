// Menu: the garage's saved values, read from and written to the preference store at every use,
// so nothing here is cached across frames and a write shows at once in this scene and the next.
// The garage controller itself joins this class later; the level controller already needs the
// coin balance and the banner rule.
//
//     key                    stored as  default  accessor
//     "COIN"                 int        0        Coin / SetCoin
//     "SOUND", "MUSIC"       int        1        IsSound, IsMusic (1 is on, anything else off)
//     "CurrentIndexCar"      int        0        CurrentIndexCar
//     "Is_First"             int        1        IsFirstSetup (1 until the first garage start)
//     "Car-" + name          int        0        HasCar (1 is owned; "default" always is)
//     "TOTAL_PLAYED_BANNER"  text       "2"      IsShowBanner (threshold of the banner rule)
#pragma once

#include <string_view>

#include "engine/Component.h"

namespace parking {

class Menu : public engine::Component {
  public:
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
};

}  // namespace parking

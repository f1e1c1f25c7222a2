// GameManager: the controller of a level scene ("V1" with the folder "levelsv1", "V2" with
// "levelsv2"). When the scene is built it puts the chosen car on the level's start marker and
// builds the level from its template; every 0.1 s it checks the flags that the car's contact
// sensing raises. A crash loses; parking wins, pays coins by the whole seconds taken and
// advances the saved level. Either end asks the ad kit for an interstitial ("lose", "win") and
// shows its panel only when the kit reports the ad closed.
//
//   crash hold     a crash seen by the check is held `kCrashHold` s of game time before the
//                  lose path starts, so the obstacle's blink shows before the panel and any ad;
//                  the crash panel's note then names what was touched ("You touched a cone")
//   records        a win keeps its grade in LevelRecords (folder V1 or V2 by `isVe2`); the win
//                  panel's note says "NEW BEST" or the best so far ("Best: 3 stars")
//
//   award          under 60 s: 300 coins, three stars; under 120 s: 200, two; else 100, one;
//                  levels 0 to 4 pay a tenth (30, 20, 10)
//   levels         0 to 219: after 219 comes 0, before 0 comes 219
//   templates      folderName + "/Level_" + level; "cars/" + folderName + "/" + car name. A
//                  level without a template plays level 0's (the saved number is kept); a car
//                  without one is the folder's "default" car. Both with an error line.
//   skips          for 300 coins (offered when the balance is at least 300 at level start) or
//                  for a rewarded video; doubling a win's coins for a rewarded video. A video
//                  grants only when the kit reports it earned; one closed without that grant
//                  brings back the panels it hid.
//   banner         the variant-2 scene asks for one banner once the banner rule allows it
//
// Every move to another level reloads this scene; the next controller reads the saved level.
// The buttons of the scene name the operations below in their persistent calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Texture.h"

namespace parking {

/// Coins a skip costs; also the label of the coin-skip button.
inline constexpr int skipcoin = 300;
/// The highest level number; the level after it is 0.
inline constexpr int kLastLevel = 219;
/// Seconds between two end checks.
inline constexpr double kEndPollPeriod = 0.1;
/// World units the car is placed above the start marker.
inline constexpr float kSpawnLift = 0.1f;
/// Seconds of game time from the check that sees a crash to the start of the lose path.
inline constexpr double kCrashHold = 0.6;
/// What the level chooser says on its panel when the text is no level.
inline constexpr const char* kChooserRefusal = "Enter a level from 0 to 219";

/// The coins of a win after `elapsedSeconds` whole seconds on `level`, before any doubling.
[[nodiscard]] int WinAward(std::int64_t elapsedSeconds, int level);
/// Stars of a win after `elapsedSeconds` whole seconds (1 to 3).
[[nodiscard]] int WinStars(std::int64_t elapsedSeconds);
/// The level after `level`.
[[nodiscard]] int NextLevel(int level);
/// The level before `level`.
[[nodiscard]] int PreviousLevel(int level);

class GameManager : public engine::Component {
  public:
    /// The car the garage hands over; absent until it does, never saved. A level start that
    /// finds it absent or empty, and no car in the scene, sets it to "default".
    static inline std::optional<std::string> carName;

    /// Folder of this scene's level and car templates; holds "2" in the variant-2 scene.
    std::string folderName = "levelsv2";

    // Set in the level scene (objects by name).
    engine::ObjectRef egCrashed;
    engine::ObjectRef egCompleted;
    engine::ObjectRef uiControls;
    engine::ObjectRef panelLoading;
    engine::ObjectRef pausePanel;
    engine::ObjectRef coinSkipButton;  ///< may be unset
    engine::ObjectRef adsSkipButton;   ///< may be unset
    engine::ObjectRef buttonx2coin;    ///< may be unset
    engine::ObjectRef rewardAdsNotloaded;
    engine::ObjectRef starInWinImage;  ///< an object with an Image
    engine::ObjectRef coinInwinText;   ///< an object with a Text
    engine::ObjectRef panelLevel;
    engine::ObjectRef iField;  ///< an object with an InputField
    /// The crash panel's note on what was touched and the win panel's note on the best grade
    /// (objects with a Text); by default the HUD's "CrashedTouched" and "CompletedBest", unset
    /// in a scene without them.
    engine::ObjectRef crashNote;
    engine::ObjectRef bestNote;
    /// One, two and three stars (drawn by the game unless a test sets its own).
    engine::SpritePtr star1;
    engine::SpritePtr star2;
    engine::SpritePtr star3;

    // State.
    /// The level has ended (won or lost); blocks a second end.
    bool egpEnded = false;
    engine::ObjectRef playerCar;
    /// Local clock at level start, in 100-nanosecond ticks.
    std::int64_t currentTime = 0;
    /// This is the variant-2 scene (`folderName` holds "2").
    bool isVe2 = false;
    bool bannerShowed = false;
    /// Coins earned by this scene's win (doubled by the video); 0 until a win.
    int coinWin = 0;

    // The buttons' operations.
    void SkipByCoin();
    void SkipByAds();
    void X2coins();
    void ButtonNextLevel();
    void ButtonRestartLevel();
    /// To the previous level.
    void Back();
    void MainMenu();
    void ShowPannelLevel();
    /// Plays the level typed in the chooser; a text that is no level from 0 to 219 is refused
    /// on the chooser's panel (its line "LevelMessage") and nothing is stored or loaded.
    void chooseLevel();
    /// Stores `level` (0 to 219) as the level to play and reloads the scene (the chooser's and
    /// the level map's way); another number does nothing.
    void PlayLevel(int level);
    /// Shows or hides the pause panel. While it is up the level stands still: physics (so the
    /// car and its input), the end poll and the level's clock, which leaves out the paused time.
    void ShowPause(bool active);
    [[nodiscard]] bool paused() const { return pausedSince_.has_value(); }
    /// Holds the level still as the pause panel does, without the panel, while an overlay of
    /// the HUD covers it (the tutorial); the level runs again once neither holds it.
    void HoldForOverlay(bool held);
    /// Seconds on the level's clock so far (the pauses left out), stopped at the end or the
    /// crash: what the grade will be read from.
    [[nodiscard]] double levelSeconds() const;
    /// The back key (Escape on the desktop): closes the top panel (the notice, the level
    /// chooser, the pause panel); with none up it opens the pause panel while the level runs.
    void OnBackKey();
    void HideRewardAdsNotLoad();

    /// Advances the saved level by one (219 to 0).
    static void plusLeveL();

    /// Fields: "folderName", and the names of the objects above ("egCrashed", ...;
    /// "crashNote" and "bestNote" may be left out).
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    /// Level start: the car, the skip offer, the flags, the frame rate, the level.
    void Awake() override;
    /// Starts the end poll.
    void Start() override;
    /// The back key, then the banner check.
    void Update() override;

  private:
    engine::Routine EndPoll();
    void EndCheck();
    /// Ends the level (`egpEnded`, so no second end follows): the start marker goes, and
    /// `panel` shows when the kit reports the interstitial asked for under `event` closed.
    void EndLevel(const char* event, const engine::ObjectRef& panel);
    /// Writes `coinWin` in the win panel's coin label.
    void ShowCoinWin();
    void ChooseCar();
    engine::Object* InstantiateCar(const std::string& name);
    void LoadLevel();
    void ShowEndPanel(const engine::ObjectRef& panel, bool success);
    /// Keeps the win's grade and writes the win panel's note on the best.
    void RecordWin(int stars);
    /// Starts or ends the stop of the physics and the level's clock when the pause panel or an
    /// overlay wants it.
    void ApplyPause();
    /// Hides the end and pause panels, shows the loading panel and reloads the scene.
    void ReloadBehindLoadingPanel();
    void ReloadScene();
    /// Writes `message` on the level chooser's panel.
    void SayInChooser(const std::string& message);

    void BannerCheck();
    /// Local clock ticks when the pause began; empty while the level runs.
    std::optional<std::int64_t> pausedSince_;
    bool pauseShown_ = false;   // the pause panel holds the level
    bool overlayHeld_ = false;  // an overlay holds it (HoldForOverlay)
    /// Game time of the check that first saw the crash; empty before.
    std::optional<double> crashSeenAt_;
    /// Local clock ticks when the level's clock stopped (crash or win); empty while it runs.
    std::optional<std::int64_t> stoppedAt_;
    bool bannerRuleLogged_ = false;  // the banner rule's line is written once per scene
    // Panels a rewarded skip hid, shown again when the video ends without its grant.
    bool restorePause_ = false;
    bool restoreCrashed_ = false;
};

}  // namespace parking

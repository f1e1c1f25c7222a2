/*
 * Runs one parking level from scene load to end panel. Awake picks the car and builds the level,
 * then a polling routine watches the static parked and crashed flags. When one is set, the result
 * is settled, an ad is requested and the end panel opens in the ad's callback. The buttons change
 * the stored level number or the coin balance and reload the scene, so progress passes from scene
 * to scene through StaticVariables and Menu rather than through this object. Pausing stops physics
 * and is left out of the level's clock.
 */
#include "game/GameManager.h"

#include "SceneReferences.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/LogUtils.h"
#include "controls/FreeArea.h"
#include "engine/CarController.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "game/GameAudio.h"
#include "game/LevelMapPanel.h"
#include "game/LevelRecords.h"
#include "game/Menu.h"
#include "game/PlayerCar.h"
#include "game/SoundBank.h"
#include "game/StarSprites.h"
#include "game/StaticVariables.h"
#include "game/TextNumber.h"

namespace parking {

using engine::Object;
using engine::ObjectRef;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::LogUtils;

namespace {

// Names the object whose position and rotation place the car at the start; EndLevel destroys it.
constexpr const char* kStartMarker = "Player_Position";
constexpr const char* kDefaultCar = "default";
constexpr const char* kLineEnd = "=============";
// The HUD's notes under the end panels' titles, when the scene names none.
constexpr const char* kCrashNote = "CrashedTouched";
constexpr const char* kBestNote = "CompletedBest";
// Polls fall on frame starts: a hold is over at the poll that reaches it to within this.
constexpr double kHoldSlack = 1e-6;

void WriteNote(const ObjectRef& note, std::string text) {
    if (Object* o = note.get()) {
        if (auto* label = o->GetComponent<engine::ui::Text>()) label->SetText(std::move(text));
    }
}
// The level chooser's line for what it refuses, on its panel.
constexpr const char* kChooserMessage = "LevelMessage";

}  // namespace

// Each limit belongs to the slower side: 59 seconds earn 3 stars, 60 earn 2, 119 still 2 and 120
// only 1.
int WinStars(std::int64_t elapsedSeconds) {
    if (elapsedSeconds < 60) return 3;
    if (elapsedSeconds < 120) return 2;
    return 1;
}

// Levels 0 to 4 pay a tenth. A win in 75 seconds has 2 stars, which makes 200 coins on level 5 but
// 20 on level 4.
int WinAward(std::int64_t elapsedSeconds, int level) {
    const int coins = WinStars(elapsedSeconds) * 100;
    return level <= 4 ? coins / 10 : coins;
}

// Wraps from kLastLevel to 0. From 0 to kLastLevel, PreviousLevel undoes it exactly, and
// ButtonRestartLevel relies on that.
int NextLevel(int level) {
    return level > kLastLevel - 1 ? 0 : level + 1;
}

int PreviousLevel(int level) {
    return level > 0 ? level - 1 : kLastLevel;
}

void GameManager::plusLeveL() {
    StaticVariables::SetCurrentLevel(NextLevel(StaticVariables::currentLevel()));
}

engine::Status GameManager::Load(const engine::Fields& f, const engine::LoadContext& context) {
    folderName = f.GetString("folderName", folderName);
    // Both notes are looked up by name before LoadSceneReferences receives the same variables;
    // done afterwards, the lookup would overwrite what the scene's own fields had set.
    crashNote = context.Find(kCrashNote);
    bestNote = context.Find(kBestNote);
    return LoadSceneReferences(f, context,
                               {
                                   {"egCrashed", &egCrashed},
                                   {"egCompleted", &egCompleted},
                                   {"uiControls", &uiControls},
                                   {"panelLoading", &panelLoading},
                                   {"pausePanel", &pausePanel},
                                   {"coinSkipButton", &coinSkipButton, false},
                                   {"adsSkipButton", &adsSkipButton, false},
                                   {"buttonx2coin", &buttonx2coin, false},
                                   {"rewardAdsNotloaded", &rewardAdsNotloaded},
                                   {"starInWinImage", &starInWinImage},
                                   {"coinInwinText", &coinInwinText},
                                   {"panelLevel", &panelLevel},
                                   {"iField", &iField},
                                   {"crashNote", &crashNote, false},
                                   {"bestNote", &bestNote, false},
                               });
}

// The order matters: the folder name decides the car's path, and the car must exist before
// LoadLevel can move it to the start.
void GameManager::Awake() {
    if (!star1) star1 = MakeStarSprite(1);
    if (!star2) star2 = MakeStarSprite(2);
    if (!star3) star3 = MakeStarSprite(3);

    // A "2" anywhere in the folder name selects the second variant, which decides the record
    // folder, the garage to return to and whether a banner may show.
    isVe2 = engine::Contains(folderName, "2");
    ChooseCar();

    // One skip on offer: coins when the balance pays for it, else a video.
    Object* coinButton = coinSkipButton.get();
    if (Menu::Coin() >= skipcoin && coinButton) {
        if (auto* label = coinButton->GetComponentInChildren<engine::ui::Text>(true)) {
            label->SetText(std::to_string(skipcoin));
        }
        coinButton->SetActive(true);
    } else if (Object* adsButton = adsSkipButton.get()) {
        // Also reached when the balance is high enough but the scene has no coin button.
        adsButton->SetActive(true);
    }

    // These flags are static and outlive the scene. Left set, they would end the reloaded level at
    // its first check.
    StaticVariables::parked = false;
    StaticVariables::crashed = false;
    currentTime = engine::Time::LocalNowTicks();

    engine::Application& application = world().engine().application();
    application.SetVSyncCount(0);
    application.SetTargetFrameRate(60);

    LoadLevel();
}

// Without a chosen name, a car already standing in the scene is used. Only if there is none does
// "default" become the chosen name, and it stays chosen for later scenes because carName is
// static.
void GameManager::ChooseCar() {
    if (!carName || carName->empty()) {
        if (auto* controller = world().FindObjectOfType<engine::CarController>()) {
            playerCar = &controller->gameObject();
            return;
        }
        carName = kDefaultCar;
    }
    playerCar = InstantiateCar(*carName);
    // A car name without a template drives the folder's default car instead.
    if (!playerCar && *carName != kDefaultCar) playerCar = InstantiateCar(kDefaultCar);
}

// Returns null after logging when the template cannot be built, which lets ChooseCar try the
// default car next.
Object* GameManager::InstantiateCar(const std::string& name) {
    const std::string path = "cars/" + folderName + "/" + name;
    auto car = world().Instantiate(path);
    if (car) return *car;
    engine::Log::Error("No car template \"" + path + "\": " + car.error() +
                       (name == kDefaultCar ? "" : "; the \"default\" car drives instead"));
    return nullptr;
}

void GameManager::LoadLevel() {
    const int level = StaticVariables::currentLevel();
    std::string path = folderName + "/Level_" + std::to_string(level);
    auto built = world().Instantiate(path);
    if (!built) {
        // A saved number without a level behind it: play level 0's layout and keep the saved
        // number, so the award and the next step follow it.
        engine::Log::Error("No level template \"" + path + "\": " + built.error() +
                           "; level 0 is played instead");
        path = folderName + "/Level_0";
        built = world().Instantiate(path);
        if (!built) {
            engine::Log::Error("No level template \"" + path + "\": " + built.error());
            return;
        }
    }
    // The new level's own marker comes first; the search through the whole world is for templates
    // that have none.
    engine::Transform* marker = (*built)->transform().Find(kStartMarker);
    Object* start = marker ? &marker->gameObject() : world().Find(kStartMarker);
    if (!start) {
        engine::Log::Error("Level template \"" + path + "\" has no \"" + kStartMarker +
                           "\": the car starts where it was made");
        return;
    }
    Object* car = playerCar.get();
    if (!car) return;
    // The car is set above the marker by kSpawnLift, not exactly on it.
    car->transform().SetPosition(start->transform().position() +
                                 engine::Vector3(0.0f, kSpawnLift, 0.0f));
    car->transform().SetRotation(start->transform().rotation());
}

void GameManager::Start() {
    StartRoutine(EndPoll());
}

// Loops for as long as the routine lives. Once the level has ended, EndCheck returns at once, so
// the remaining polls change nothing.
engine::Routine GameManager::EndPoll() {
    while (true) {
        co_await engine::WaitForSeconds{kEndPollPeriod};
        EndCheck();
    }
}

// Settles the level's result once. A crash is held for kCrashHold before the lose panel is
// requested, while a parking is paid and recorded at the poll that sees it.
void GameManager::EndCheck() {
    if (egpEnded || paused()) return;
    // A crash seen in the same check as a parking loses; the parking is not looked at again
    // while the crash is held.
    if (StaticVariables::crashed) {
        const double now = engine::Time::time();
        // The first poll to see the crash starts the hold and stops the level's clock, so the hold
        // adds nothing to the time shown.
        if (!crashSeenAt_) {
            crashSeenAt_ = now;
            stoppedAt_ = engine::Time::LocalNowTicks();
        }
        if (now - *crashSeenAt_ < kCrashHold - kHoldSlack) return;
        const PlayerCar* car = playerCar ? playerCar->GetComponent<PlayerCar>() : nullptr;
        const std::string_view touched = car ? car->touched() : std::string_view();
        // With nothing named as touched, the note is emptied so that no old text remains.
        WriteNote(crashNote, touched.empty() ? "" : "You touched " + std::string(touched));
        EndLevel("lose", egCrashed);
        return;
    }
    if (!StaticVariables::parked) return;
    stoppedAt_ = engine::Time::LocalNowTicks();
    // Whole seconds, rounded down: a parking after 59.9 seconds counts as 59 and still earns 3
    // stars.
    const std::int64_t elapsed = (*stoppedAt_ - currentTime) / engine::kTicksPerSecond;
    SetActive(buttonx2coin, true);
    const int stars = WinStars(elapsed);
    coinWin = WinAward(elapsed, StaticVariables::currentLevel());
    RecordWin(stars);
    if (Object* o = starInWinImage.get()) {
        if (auto* image = o->GetComponent<engine::ui::Image>()) {
            image->SetSprite(stars == 3 ? star3 : stars == 2 ? star2 : star1);
        }
    }
    Menu::SetCoin(Menu::Coin() + coinWin);
    ShowCoinWin();
    // Must follow the award and the record, as both read the current level and would otherwise use
    // the next one.
    plusLeveL();
    EndLevel("win", egCompleted);
}

void GameManager::RecordWin(int stars) {
    const int level = StaticVariables::currentLevel();
    if (level < 0 || level >= LevelRecords::kLevels) {
        WriteNote(bestNote, "");  // a number without a level of its own keeps no record
        return;
    }
    // The returned result still holds the best from before this win, which the note shows when it
    // was not beaten.
    const LevelRecords::Win win =
        LevelRecords::RecordWin(isVe2 ? LevelFolder::V2 : LevelFolder::V1, level, stars);
    if (win.newBest()) {
        WriteNote(bestNote, "NEW BEST");
        return;
    }
    WriteNote(bestNote, "Best: " + std::to_string(win.previousBest) +
                            (win.previousBest == 1 ? " star" : " stars"));
}

// A finished level reports its stop time, a paused one the moment its pause began, and a running
// one the present. Started at 100 s, paused from 130 to 150 and asked at 160, it gives 40, because
// the resume moved currentTime to 120; asked at 140 it gives 30.
double GameManager::levelSeconds() const {
    const std::int64_t now = stoppedAt_     ? *stoppedAt_
                             : pausedSince_ ? *pausedSince_
                                            : engine::Time::LocalNowTicks();
    return static_cast<double>(now - currentTime) / engine::kTicksPerSecond;
}

void GameManager::EndLevel(const char* event, const ObjectRef& panel) {
    if (Object* marker = world().Find(kStartMarker)) world().Destroy(*marker);
    // Raised before the ad is requested, so polls that run while the ad is up cannot end the level
    // or pay the award a second time.
    egpEnded = true;
    // The callback may come after this scene is gone, so it holds a reference that can turn up
    // empty instead of a bare this.
    engine::ComponentRef<GameManager> self(this);
    BaseMobileAdsSDKManager::Instance().ActionInter(event, [self, panel](bool success) {
        if (GameManager* gm = self.get()) gm->ShowEndPanel(panel, success);
    });
}

void GameManager::ShowCoinWin() {
    if (Object* o = coinInwinText.get()) {
        if (auto* text = o->GetComponent<engine::ui::Text>()) {
            text->SetText(std::to_string(coinWin));
        }
    }
}

// The panel opens whether or not the ad succeeded; the result is only logged.
void GameManager::ShowEndPanel(const ObjectRef& panel, bool success) {
    LogUtils::LogError("======== Inter Ads Close callback ", success, kLineEnd);
    // Only a win sets coinWin, so a crash stays without the coin sound.
    if (coinWin > 0) GameAudio::PlayEffect(Sounds().coin);
    SetActive(panel, true);
    SetActive(uiControls, false);
}

void GameManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
    BannerCheck();
}

// Each press closes one thing, the frontmost first: the level map, then a message or chooser
// panel, then the pause panel. With nothing open it pauses, but not once the level has ended.
void GameManager::OnBackKey() {
    // The level map lies over the pause panel it was opened from.
    if (auto* map = world().FindObjectOfType<LevelMapPanel>()) {
        map->Hide();
        return;
    }
    for (const ObjectRef* panel : {&rewardAdsNotloaded, &panelLevel}) {
        if (Object* o = panel->get(); o && o->activeSelf()) {
            o->SetActive(false);
            return;
        }
    }
    if (Object* o = pausePanel.get(); o && o->activeSelf()) {
        ShowPause(false);
        return;
    }
    if (!egpEnded) ShowPause(true);
}

void GameManager::BannerCheck() {
    // bannerShowed ends the checks for this scene after the first banner.
    if (!isVe2 || bannerShowed) return;
    // The rule is asked every frame until a banner shows; its line is written once per scene.
    const bool allowed = Menu::IsShowBanner(!bannerRuleLogged_);
    bannerRuleLogged_ = true;
    if (!allowed) return;
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    if (!kit.BannerIsReady()) return;
    bannerShowed = true;
    // What a level needs moves out from under the banner.
    controls::KeepClearOfBanner(world(), controls::StoredBannerEdge());
    kit.ShowBanner(false);
}

void GameManager::SkipByCoin() {
    // The button is offered only with enough coins; a press that comes anyway never takes the
    // balance below zero.
    if (Menu::Coin() < skipcoin) {
        engine::Log::Warning("Skip by coins refused: the balance is " +
                             std::to_string(Menu::Coin()));
        return;
    }
    // Payment comes before the reload, and the level number moves first too, since the reloaded
    // scene reads both anew.
    Menu::SetCoin(Menu::Coin() - skipcoin);
    plusLeveL();
    ButtonNextLevel();
}

// The ad reports through two callbacks, one for closing and one for the reward, and granted is
// shared so that either may come first. If the reward is first, closing restores nothing; if
// closing is first, the panels return and the reward then hides them again behind the loading
// panel.
void GameManager::SkipByAds() {
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    if (!kit.RewardVideoIsReady()) {
        SetActive(rewardAdsNotloaded, true);
        return;
    }
    // Remembered before the panels are hidden, as their state cannot be read back afterwards.
    restorePause_ = pausePanel && pausePanel->activeSelf();
    restoreCrashed_ = egCrashed && egCrashed->activeSelf();
    // Hidden directly and not through ShowPause, so a paused level keeps its physics and clock
    // stopped during the video.
    SetActive(pausePanel, false);
    SetActive(egCrashed, false);
    engine::ComponentRef<GameManager> self(this);
    auto granted = std::make_shared<bool>(false);
    kit.ShowRewardedVideo(
        [self, granted](bool success) {
            LogUtils::LogError("======== Reward Ads Close callback: ", success, kLineEnd);
            GameManager* gm = self.get();
            if (!gm || *granted) return;
            // Closed without the grant: the player gets back what the video covered.
            if (gm->restorePause_) SetActive(gm->pausePanel, true);
            if (gm->restoreCrashed_) SetActive(gm->egCrashed, true);
        },
        [self, granted](bool success, const std::string& type, float amount) {
            LogUtils::LogError("======== Reward Ads success: ", success, "  |type ", type,
                               "  |amount ", engine::FloatText(amount), kLineEnd);
            GameManager* gm = self.get();
            // A reward reported twice must not skip two levels.
            if (!gm || !success || *granted) return;
            *granted = true;
            plusLeveL();
            gm->ButtonNextLevel();
        },
        false);
}

void GameManager::X2coins() {
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    if (!kit.RewardVideoIsReady()) {
        SetActive(rewardAdsNotloaded, true);
        return;
    }
    engine::ComponentRef<GameManager> self(this);
    kit.ShowRewardedVideo(
        [](bool success) {
            LogUtils::LogError("======== Reward Ads Close callback: ", success, kLineEnd);
        },
        [self](bool success, const std::string& type, float amount) {
            LogUtils::LogError("======= x2= Reward Ads success: ", success, "  |type ", type,
                               "  |amount ", engine::FloatText(amount), kLineEnd);
            GameManager* gm = self.get();
            if (!gm || !success) return;
            // The win has already paid coinWin once, so one more payment doubles it. For a win of
            // 200, another 200 is added here and the panel then shows 400; doubling coinWin first
            // would add 400.
            Menu::SetCoin(Menu::Coin() + gm->coinWin);
            GameAudio::PlayEffect(Sounds().coin);
            gm->coinWin *= 2;
            gm->ShowCoinWin();
            SetActive(gm->buttonx2coin, false);
        },
        false);
}

void GameManager::ButtonNextLevel() {
    LogUtils::LogError("======= coinWin ", coinWin, "  | currentLevel ",
                       StaticVariables::currentLevel(), kLineEnd);
    ReloadBehindLoadingPanel();
}

void GameManager::ButtonRestartLevel() {
    // A win has already advanced the level: step back to replay it.
    if (coinWin > 0) {
        StaticVariables::SetCurrentLevel(PreviousLevel(StaticVariables::currentLevel()));
    }
    ReloadBehindLoadingPanel();
}

void GameManager::Back() {
    StaticVariables::SetCurrentLevel(PreviousLevel(StaticVariables::currentLevel()));
    ReloadScene();
}

void GameManager::MainMenu() {
    const char* garage = isVe2 ? "Menu2" : "Menu1";
    if (engine::Status s = world().engine().scenes().LoadScene(garage); !s) {
        engine::Log::Error(std::string("Cannot return to the garage \"") + garage +
                           "\": " + s.error());
    }
}

void GameManager::ShowPannelLevel() {
    // Clears the refusal left by an earlier wrong entry before the panel opens again.
    SayInChooser("");
    SetActive(panelLevel, true);
}

void GameManager::chooseLevel() {
    Object* field = iField.get();
    const auto* input = field ? field->GetComponent<engine::ui::InputField>() : nullptr;
    // A missing field is read as empty text, so it goes through the same check as typed input.
    const std::string typed = input ? input->text() : std::string();
    const std::optional<int> level = ParseInt32(typed);
    if (!level || *level < 0 || *level > kLastLevel) {
        // The chooser stays up and says what it takes; nothing is stored or loaded.
        engine::Log::Warning("Level chooser: \"" + typed + "\" is no level from 0 to " +
                             std::to_string(kLastLevel));
        SayInChooser(kChooserRefusal);
        return;
    }
    PlayLevel(*level);
}

void GameManager::PlayLevel(int level) {
    // A number out of range changes nothing: the panel stays as it is and no scene is loaded.
    if (level < 0 || level > kLastLevel) return;
    SetActive(panelLevel, false);
    StaticVariables::SetCurrentLevel(level);
    ReloadScene();
}

void GameManager::SayInChooser(const std::string& message) {
    Object* panel = panelLevel.get();
    engine::Transform* line = panel ? panel->transform().Find(kChooserMessage) : nullptr;
    auto* text = line ? line->gameObject().GetComponent<engine::ui::Text>() : nullptr;
    if (text) text->SetText(message);
}

// Records the pause panel as one of two separate reasons to pause; HoldForOverlay records the
// other. Closing an overlay above the pause panel therefore leaves the level paused.
void GameManager::ShowPause(bool active) {
    SetActive(pausePanel, active);
    pauseShown_ = active;
    ApplyPause();
}

void GameManager::HoldForOverlay(bool held) {
    overlayHeld_ = held;
    ApplyPause();
}

void GameManager::ApplyPause() {
    const bool active = pauseShown_ || overlayHeld_;
    // Acts only on a real change. A second reason arriving during a pause must not restart
    // pausedSince_, or the time already paused would count as play.
    if (active == paused()) return;
    engine::Engine& engine = world().engine();
    if (engine.hasPhysics()) engine.physics().SetPaused(active);
    const std::int64_t now = engine::Time::LocalNowTicks();
    if (active) {
        pausedSince_ = now;
    } else {
        // Moves the start later by the length of the pause: a pause of 20 seconds shifts it by 20,
        // and the elapsed time goes on from where it stopped. Needs pausedSince_ to be set, which
        // the pausing branch has done.
        currentTime += now - *pausedSince_;  // the level's clock leaves the pause out
        pausedSince_.reset();
    }
}

void GameManager::HideRewardAdsNotLoad() {
    SetActive(rewardAdsNotloaded, false);
}

// The loading panel goes up before the reload is asked for, so it covers the old level in the
// meantime.
void GameManager::ReloadBehindLoadingPanel() {
    SetActive(egCompleted, false);
    SetActive(pausePanel, false);
    SetActive(egCrashed, false);
    SetActive(panelLoading, true);
    ReloadScene();
}

void GameManager::ReloadScene() {
    if (engine::Status s = world().engine().scenes().ReloadActiveScene(); !s) {
        engine::Log::Error("Cannot reload the level scene: " + s.error());
    }
}

}  // namespace parking

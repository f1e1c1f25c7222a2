/*
 * Shows the tutorial panel on the first level until the player has dismissed it once. Start opens
 * the panel and holds the game; Dismiss closes it, records it as seen and lifts the hold.
 */
#include "game/Tutorial.h"

#include "SceneReferences.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "game/GameManager.h"
#include "game/StaticVariables.h"

namespace parking {

bool Tutorial::Due(int level, bool headless) {
    return level == 0 && !headless && engine::PlayerPrefs::GetInt(kTutorialSeenKey, 0) != 1;
}

engine::Status Tutorial::Load(const engine::Fields& f, const engine::LoadContext& context) {
    return LoadSceneReferences(f, context, {{"panel", &panel}});
}

void Tutorial::Start() {
    if (!Due(StaticVariables::currentLevel(), world().engine().headless())) return;
    shown_ = true;
    SetActive(panel, true);
    gm_ = world().FindObjectOfType<GameManager>();
    if (GameManager* gm = gm_.get()) gm->HoldForOverlay(true);
}

void Tutorial::Dismiss() {
    // Without this check, a call with no panel open would mark the tutorial seen and lift a hold
    // that Start never placed.
    if (!shown_) return;
    shown_ = false;
    SetActive(panel, false);
    // Saved on dismissal, not in Start, so a tutorial left open comes up again next time.
    engine::PlayerPrefs::SetInt(kTutorialSeenKey, 1);
    if (GameManager* gm = gm_.get()) gm->HoldForOverlay(false);
}

}  // namespace parking

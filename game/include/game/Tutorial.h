// Tutorial: the short lesson over level 0 for a player who has not seen it: what the controls
// do, where to stop, and that a touch loses. It shows at the level's start and holds the level
// still as the pause panel does (GameManager::HoldForOverlay) until a tap dismisses it; the
// dismissal is remembered ("TUTORIAL_SEEN" 1), so it shows once.
//
// It is for a player at a screen: an engine made without a window (a headless run: the
// automated driver, the level proof, input scripts played headless, the tests' engines) never
// shows it, so scripted and automated drives of level 0 run as they always have.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace parking {

class GameManager;

/// The stored key that remembers the tutorial was dismissed (int 1).
inline constexpr const char* kTutorialSeenKey = "TUTORIAL_SEEN";

class Tutorial final : public engine::Component {
  public:
    /// The tutorial's panel, shown while it is up.
    engine::ObjectRef panel;

    /// Whether the tutorial is due: level 0, an engine with a screen, not dismissed before.
    [[nodiscard]] static bool Due(int level, bool headless);
    [[nodiscard]] bool shown() const { return shown_; }

    /// Hides the panel, remembers it was seen and lets the level run.
    void Dismiss();

    /// Fields: "panel", the name of the panel's object.
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;
    /// Shows the panel and holds the level when it is due.
    void Start() override;

  private:
    engine::ComponentRef<GameManager> gm_;
    bool shown_ = false;
};

}  // namespace parking

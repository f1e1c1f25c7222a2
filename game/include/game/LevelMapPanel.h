// LevelMapPanel: the map of the 220 levels of a folder, on a full-screen panel of the level HUD
// (opened from the pause panel) and of the garage. The folder is the scene's: a level scene's
// (its GameManager's "folderName"), or the one the garage's Play starts ("V2" is the second).
//
// The first time it shows, it builds its grid under the panel: a scroll view "LevelMapView"
// holding the grid "LevelMapGrid", five cells a row, cell "MapLevel_<n>" for level n with its
// number, its best stars (gold over grey) or, for a locked level, a lock. Every time it shows,
// the cells are filled again from LevelRecords and the view scrolls to the level reached:
//
//   locked    above the level reached: dark, a lock; a press only says "Level <n> is locked"
//   open      at or below it: blue, the best stars
//   reached   the level reached itself: orange
//
// Pressing an open level stores it as the level to play and loads it the way the level chooser
// does: in a level the scene is reloaded (GameManager::PlayLevel), in the garage the level
// scene is started with the car on the stand (Menu::PlayLevel).
//
// The panel holds a Text "LevelMapMessage" for what a press says; its buttons name Show and
// Hide in their persistent calls.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "game/LevelRecords.h"

namespace engine::ui {
class ScrollView;
}

namespace parking {

class LevelMapPanel : public engine::Component {
  public:
    static constexpr int kColumns = 5;
    /// Canvas units: a cell's height and the room between cells.
    static constexpr float kCellHeight = 170.0f;
    static constexpr float kGap = 18.0f;

    static constexpr engine::Color kLockedColor{0.2f, 0.21f, 0.25f, 1.0f};
    static constexpr engine::Color kOpenColor{0.2f, 0.45f, 0.85f, 1.0f};
    static constexpr engine::Color kReachedColor{0.95f, 0.55f, 0.12f, 1.0f};

    /// Shows the panel with the records as they are now, scrolled to the level reached.
    void Show();
    void Hide();
    /// A cell's press: plays an open level, or says that a locked one is locked.
    void Open(int level);

    /// The folder whose records the map shows.
    [[nodiscard]] LevelFolder folder() const;
    /// The cell of a level (0 to 219), or null before the grid is built.
    [[nodiscard]] engine::Object* Cell(int level) const;
    [[nodiscard]] engine::ui::ScrollView* view() const;

  private:
    void KeepClearOfBanner();
    void Build();
    void Fill();
    void Say(const std::string& message);

    engine::ObjectRef view_;
};

}  // namespace parking

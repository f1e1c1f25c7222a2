/*
 * Builds and runs a scrolling grid of level cells from which an unlocked level can be started. The
 * first Show builds the cells under a scroll view; each Show then refills colours and stars from
 * LevelRecords and scrolls to the furthest level reached. Cells are found again by their child
 * index, which equals the level number, and their labels by names made from the cell's name. A
 * press goes to Open, which hands the level to GameManager if the world has one and otherwise to
 * Menu, so one panel serves both the level scene and the garage.
 */
#include "game/LevelMapPanel.h"

#include <string>

#include "controls/FreeArea.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBuild.h"
#include "game/GameManager.h"
#include "game/Menu.h"
#include "game/StaticVariables.h"

namespace parking {

using engine::Object;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

constexpr const char* kStar = "\uf005";
constexpr const char* kLock = "\uf023";
constexpr int kNumberSize = 60;
constexpr int kStarSize = 36;
constexpr int kLockSize = 48;
constexpr engine::Color kNumberColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kLockedNumberColor{0.55f, 0.57f, 0.62f, 1.0f};
constexpr engine::Color kStarMissing{0.1f, 0.12f, 0.2f, 0.55f};
constexpr engine::Color kStarEarned{1.0f, 0.82f, 0.2f, 1.0f};
constexpr engine::Color kLockColor{0.62f, 0.64f, 0.7f, 1.0f};

// TextOf builds label names from this name, so the suffixes used in Build and in Fill must agree.
std::string CellName(int level) {
    return "MapLevel_" + std::to_string(level);
}

std::string Stars(int count) {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += kStar;
    return s;
}

ui::Text* TextOf(const Object& cell, const std::string& suffix) {
    engine::Transform* t = cell.transform().Find(cell.name() + suffix);
    return t ? t->gameObject().GetComponent<ui::Text>() : nullptr;
}

// A row of three stars' room, centred low in the cell; stars start at its left edge, so the
// gold row lies over the first stars of the grey one.
Object& StarRow(Object& cell, const std::string& name) {
    Object& row = ui::AnchoredChild(cell, name, {0.5f, 0.0f}, {0.5f, 0.0f});
    auto* rt = row.GetComponent<ui::RectTransform>();
    rt->SetPivot({0.5f, 0.0f});
    // At kStarSize 36 this is 122.4 by 43.2 units, a little more than three widths of 36, which
    // make 108.
    rt->SetSizeDelta({3.4f * kStarSize, 1.2f * kStarSize});
    rt->SetAnchoredPosition({0.0f, 14.0f});
    return row;
}

}  // namespace

// Best grades are kept per folder, and a "2" anywhere in the level folder's or scene's name
// selects V2. With neither controller in the world it falls back to V1.
LevelFolder LevelMapPanel::folder() const {
    if (const auto* gm = world().FindObjectOfType<GameManager>()) {
        return engine::Contains(gm->folderName, "2") ? LevelFolder::V2 : LevelFolder::V1;
    }
    if (const auto* menu = world().FindObjectOfType<Menu>()) {
        return engine::Contains(menu->Scene, "2") ? LevelFolder::V2 : LevelFolder::V1;
    }
    return LevelFolder::V1;
}

ui::ScrollView* LevelMapPanel::view() const {
    Object* o = view_.get();
    return o ? o->GetComponent<ui::ScrollView>() : nullptr;
}

Object* LevelMapPanel::Cell(int level) const {
    const ui::ScrollView* v = view();
    const ui::RectTransform* grid = v ? v->content() : nullptr;
    if (!grid || level < 0 || level >= LevelRecords::kLevels) return nullptr;
    const engine::Transform& t = grid->transform();
    // Child n of the grid is level n, since Build adds the cells in level order and nothing else
    // to the grid.
    return static_cast<size_t>(level) < t.childCount()
               ? &t.GetChild(static_cast<size_t>(level)).gameObject()
               : nullptr;
}

void LevelMapPanel::Show() {
    // The object goes active first, then its free area is set, then the cells are built and
    // filled; the scroll comes last because it needs the cells in place.
    gameObject().SetActive(true);
    KeepClearOfBanner();
    if (!view_) Build();
    Say("");
    Fill();
    if (Object* reached = Cell(LevelRecords::Reached())) {
        ui::ScrollView* v = view();
        v->SetScrollPosition(0.0f);
        v->ScrollIntoView(*reached);
    }
}

void LevelMapPanel::KeepClearOfBanner() {
    // The panel opens over a level whose controls may have moved out from under a banner since
    // it was last laid out: it takes the same free area.
    auto* own = gameObject().GetComponent<controls::BannerFreeArea>();
    if (!own) return;
    for (const auto& o : world().objects()) {
        const auto* area = o->GetComponent<controls::BannerFreeArea>();
        if (area && area != own && area->edge()) {
            own->Apply(area->edge());
            return;
        }
    }
}

void LevelMapPanel::Hide() {
    gameObject().SetActive(false);
}

void LevelMapPanel::Build() {
    // Between the panel's title and its message and close button.
    Object& viewObject = ui::AnchoredChild(gameObject(), "LevelMapView", {0, 0}, {1, 1});
    auto* viewRect = viewObject.GetComponent<ui::RectTransform>();
    viewRect->SetOffsetMin({40.0f, 320.0f});
    viewRect->SetOffsetMax({-40.0f, -230.0f});
    // Clear, but a press between cells still lands in the view and may drag it.
    viewObject.AddComponent<ui::Image>().SetColor({0, 0, 0, 0});
    auto& scroll = viewObject.AddComponent<ui::ScrollView>();
    view_ = &viewObject;

    // Rounds up so that a part-filled last row is counted: 12 levels in 5 columns would give (12 +
    // 4) / 5 = 3.
    const int rows = (LevelRecords::kLevels + kColumns - 1) / kColumns;
    const float rowHeight = kCellHeight + kGap;
    Object& grid = ui::AnchoredChild(viewObject, "LevelMapGrid", {0, 1}, {1, 1});
    auto* gridRect = grid.GetComponent<ui::RectTransform>();
    gridRect->SetPivot({0.5f, 1.0f});
    gridRect->SetSizeDelta({0.0f, static_cast<float>(rows) * rowHeight});
    scroll.SetContent(grid);

    // The cells' listeners keep this reference instead of a raw pointer and do nothing once the
    // panel is gone.
    engine::ComponentRef<LevelMapPanel> self(this);
    for (int level = 0; level < LevelRecords::kLevels; ++level) {
        const int row = level / kColumns, column = level % kColumns;
        const float left = static_cast<float>(column) / kColumns;
        const float right = static_cast<float>(column + 1) / kColumns;
        Object& cell = ui::AnchoredChild(grid, CellName(level), {left, 1.0f}, {right, 1.0f});
        auto* rect = cell.GetComponent<ui::RectTransform>();
        rect->SetPivot({0.5f, 1.0f});
        // The anchors give the cell a full column; taking kGap off its width leaves half a gap on
        // each side.
        rect->SetSizeDelta({-kGap, kCellHeight});
        // Down is negative. Row 0 starts half a gap below the grid's top, and each later row one
        // rowHeight further down.
        rect->SetAnchoredPosition({0.0f, -static_cast<float>(row) * rowHeight - kGap * 0.5f});
        cell.AddComponent<ui::Image>();
        cell.AddComponent<ui::Button>().onClick.AddListener([self, level] {
            if (LevelMapPanel* panel = self.get()) panel->Open(level);
        });

        Object& number = ui::AnchoredChild(cell, cell.name() + "_Number", {0, 0.42f}, {1, 1});
        ui::CentredLabel(number, std::to_string(level), kNumberSize, kNumberColor);
        // The grey row is added before the gold one so that the gold is drawn over it.
        ui::CentredLabel(StarRow(cell, cell.name() + "_Stars"), "", kStarSize, kStarMissing);
        ui::CentredLabel(StarRow(cell, cell.name() + "_Best"), "", kStarSize, kStarEarned);
    }
}

void LevelMapPanel::Fill() {
    // BestGrades returns one digit for each level, which is why the index below needs no length
    // check.
    const std::string grades = LevelRecords::BestGrades(folder());
    const int reached = LevelRecords::Reached();
    for (int level = 0; level < LevelRecords::kLevels; ++level) {
        Object* cell = Cell(level);
        if (!cell) return;
        const bool locked = level > reached;  // LevelRecords::Unlocked, read once
        cell->GetComponent<ui::Image>()->SetColor(locked             ? kLockedColor
                                                  : level == reached ? kReachedColor
                                                                     : kOpenColor);
        if (ui::Text* number = TextOf(*cell, "_Number")) {
            number->SetColor(locked ? kLockedNumberColor : kNumberColor);
        }
        ui::Text* stars = TextOf(*cell, "_Stars");
        ui::Text* best = TextOf(*cell, "_Best");
        if (!stars || !best) continue;
        if (locked) {
            // The grey row's label doubles as the lock sign, so both branches set its size, colour
            // and alignment again: a cell that was locked at the last Show may be open now.
            stars->SetText(kLock);
            stars->SetFontSize(kLockSize);
            stars->SetColor(kLockColor);
            stars->SetAlignment(ui::TextAnchor::MiddleCenter);
            best->SetText("");
        } else {
            stars->SetText(Stars(3));
            stars->SetFontSize(kStarSize);
            stars->SetColor(kStarMissing);
            stars->SetAlignment(ui::TextAnchor::MiddleLeft);
            // A grade of '2' draws two gold stars from the left edge; '0' gives an empty text and
            // leaves the three grey ones.
            best->SetText(Stars(grades[static_cast<size_t>(level)] - '0'));
            best->SetAlignment(ui::TextAnchor::MiddleLeft);
        }
    }
}

void LevelMapPanel::Open(int level) {
    if (level < 0 || level >= LevelRecords::kLevels) return;
    // A refused level leaves the panel open with a message, which the next Show clears.
    if (!LevelRecords::Unlocked(level)) {
        Say("Level " + std::to_string(level) + " is locked");
        return;
    }
    if (auto* gm = world().FindObjectOfType<GameManager>()) {
        Hide();
        gm->PlayLevel(level);
    } else if (auto* menu = world().FindObjectOfType<Menu>()) {
        // Hidden first because Menu::PlayLevel may stay in the garage when the shown car is
        // locked, and the player then needs to see the unlock button.
        Hide();
        menu->PlayLevel(level);
    } else {
        engine::Log::Warning("Level map: no level controller or garage to play level " +
                             std::to_string(level) + " in");
    }
}

// The message label is optional: without it the text is dropped.
void LevelMapPanel::Say(const std::string& message) {
    engine::Transform* t = transform().Find("LevelMapMessage");
    auto* text = t ? t->gameObject().GetComponent<ui::Text>() : nullptr;
    if (text) text->SetText(message);
}

}  // namespace parking

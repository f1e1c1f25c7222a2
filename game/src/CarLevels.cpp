/*
 * Keeps the list of levels a car is not meant for and shows it as a note in the menu. Load parses
 * the list from a text field into sorted, unique numbers, which IsFor searches and
 * NotForLevelsText prints. CarLevelsNote polls the menu's displayed car and rewrites its text when
 * that car changes.
 */
#include "game/CarLevels.h"

#include <algorithm>
#include <charconv>

#include "engine/Fields.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "game/Menu.h"

namespace parking {

namespace {

bool ParseNumber(std::string_view text, int& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text has to be a number: an empty item, a leading space or a trailing letter
    // fails.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool CarLevels::IsFor(int level) const {
    // Binary search relies on the order Load establishes.
    return !std::binary_search(notFor_.begin(), notFor_.end(), level);
}

engine::Status CarLevels::Load(const engine::Fields& f, const engine::LoadContext&) {
    const std::string list = f.GetString("notForLevels", "");
    std::vector<int> levels;
    std::string_view rest = list;
    // Takes one item per round, a number or an inclusive range: "3,5-7" gives 3, 5, 6 and 7. A
    // dash separates a range, so a negative number is rejected.
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const size_t dash = item.find('-');
        int first = 0, last = 0;
        const bool ok = dash == std::string_view::npos
                            ? ParseNumber(item, first) && ParseNumber(item, last)
                            : ParseNumber(item.substr(0, dash), first) &&
                                  ParseNumber(item.substr(dash + 1), last);
        if (!ok || first > last)
            return engine::Status::Error("notForLevels: \"" + std::string(item) +
                                         "\" is no level or range");
        for (int l = first; l <= last; ++l)
            levels.push_back(l);
    }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    // Assigned after the whole list has parsed, so an error leaves the earlier levels in place.
    notFor_ = std::move(levels);
    return engine::Status::Ok();
}

std::string NotForLevelsText(const CarLevels& levels) {
    if (levels.notForLevels().empty()) return {};
    std::string text = levels.notForLevels().size() == 1 ? "Not for level " : "Not for levels ";
    for (size_t i = 0; i < levels.notForLevels().size(); ++i)
        text += (i ? ", " : "") + std::to_string(levels.notForLevels()[i]);
    return text;
}

void CarLevelsNote::Update() {
    const auto* menu = world().FindObjectOfType<Menu>();
    engine::Object* car = menu ? menu->displayedCar.get() : nullptr;
    // written_ forces the first write even with no car, when both pointers are null and would look
    // unchanged.
    if (written_ && car == shown_.get()) return;
    shown_ = car;
    written_ = true;
    const auto* levels = car ? car->GetComponent<CarLevels>() : nullptr;
    if (auto* text = gameObject().GetComponent<engine::ui::Text>())
        text->SetText(levels ? NotForLevelsText(*levels) : std::string());
}

}  // namespace parking

// CarLevels: on a level car's template, the levels that car cannot do (too long or too wide for
// the way into the bay), in the level list format of the level proof ("206,208,217-219").
// The garage says so under the car on the stand (CarLevelsNote); the level proof marks them.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace parking {

class CarLevels : public engine::Component {
  public:
    /// Ascending.
    [[nodiscard]] const std::vector<int>& notForLevels() const { return notFor_; }
    [[nodiscard]] bool IsFor(int level) const;

    /// Fields: "notForLevels" (numbers and ranges, comma-separated).
    engine::Status Load(const engine::Fields& fields, const engine::LoadContext& context) override;

  private:
    std::vector<int> notFor_;
};

/// "Not for levels 206, 208" for a car with such levels; empty otherwise.
[[nodiscard]] std::string NotForLevelsText(const CarLevels& levels);

/// On a text label of the garage: shows NotForLevelsText of the car on the stand.
class CarLevelsNote : public engine::Component {
  public:
    void Update() override;

  private:
    engine::ObjectRef shown_;  // the displayed car the label speaks of
    bool written_ = false;
};

}  // namespace parking

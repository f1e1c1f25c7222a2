/*
 * Shows a car's speed as text on the label's own game object. Load resolves the car reference and
 * fails if there is none; Update then reads the car's controller and rewrites the text only when
 * the rounded figure changes.
 */
#include "game/SpeedLabel.h"

#include <cmath>
#include <string>

#include "engine/CarController.h"
#include "engine/Fields.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"

namespace parking {

engine::Status SpeedLabel::Load(const engine::Fields& f, const engine::LoadContext& context) {
    car = context.Find(f.GetString("car"));
    if (!car) return engine::Status::Error("no car \"" + f.GetString("car") + "\"");
    return engine::Status::Ok();
}

void SpeedLabel::Update() {
    engine::ui::Text* text = gameObject().GetComponent<engine::ui::Text>();
    engine::Object* c = car.get();
    const engine::CarController* controller =
        c ? c->GetComponent<engine::CarController>() : nullptr;
    // The car, its controller or the text may be absent; the label then keeps what it last showed.
    if (!text || !controller) return;
    // The sign is dropped, so reversing at -4.6 shows 5.
    const int kmh = static_cast<int>(std::lround(std::abs(controller->speed())));
    if (kmh != shown_) {
        shown_ = kmh;
        text->SetText(std::to_string(kmh) + " km/h");
    }
}

}  // namespace parking

/*
 * Loads the settings shared by graphics and those particular to text. Text::Load runs
 * Graphic::Load first and stops if that fails, then reads its own fields.
 */
#include "engine/ui/Graphic.h"

#include <array>

#include "UiFields.h"
#include "engine/Fields.h"

namespace engine::ui {

namespace {

// Indexed by the TextAnchor value, row by row from the top, so it has to keep the enum's order.
constexpr std::array<const char*, 9> kTextAnchors = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight",
};

}  // namespace

const char* TextAnchorName(TextAnchor anchor) noexcept {
    return kTextAnchors[static_cast<size_t>(anchor)];
}

Status Graphic::Load(const Fields& f, const LoadContext& /*context*/) {
    color_ = detail::GetColor(f, "color", color_);
    raycastTarget_ = f.GetBool("raycastTarget", raycastTarget_);
    return Status::Ok();
}

Status Text::Load(const Fields& f, const LoadContext& context) {
    if (Status s = Graphic::Load(f, context); !s) return s;
    text_ = f.GetString("text", text_);
    fontSize_ = f.GetInt("fontSize", fontSize_);
    // Comes last so that its status can be returned directly; the text and font size are stored by
    // then.
    return detail::GetEnum(f, "alignment", kTextAnchors, alignment_);
}

}  // namespace engine::ui

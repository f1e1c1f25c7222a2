/*
 * Trims the text, then passes on engine::ParseInt's result unchanged.
 */
#include "game/TextNumber.h"

#include "engine/Text.h"

namespace parking {

std::optional<int> ParseInt32(std::string_view text) {
    return engine::ParseInt(engine::Trim(text));
}

}  // namespace parking

#include "game/TextNumber.h"

#include <sstream>

#include "engine/Text.h"

namespace parking {

std::optional<int> ParseInt32(std::string_view text) {
    return engine::ParseInt(engine::Trim(text));
}

std::string AmountText(float amount) {
    std::ostringstream out;
    out << amount;
    return out.str();
}

}  // namespace parking

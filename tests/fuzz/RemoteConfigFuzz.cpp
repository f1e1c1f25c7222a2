// Fuzz target of the configuration body reader: any bytes are read without a fault, every
// line that has an "=" gives a key and a value that lie inside that line, and the lines put
// back together with their breaks are the body again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "ads/core/RemoteConfig.h"

namespace {

bool Inside(std::string_view part, std::string_view whole) {
    return part.empty() || (part.data() >= whole.data() &&
                            part.data() + part.size() <= whole.data() + whole.size());
}

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    MobileAdsSDK::RemoteConfigReader reader(body);
    std::map<std::string, std::string> store;  // what the kit would write, last line winning
    std::size_t consumed = 0;
    std::size_t lines = 0;
    for (MobileAdsSDK::ConfigLine line; reader.Next(line);) {
        ++lines;
        Check(Inside(line.text, body));
        Check(Inside(line.key, line.text) && Inside(line.value, line.text));
        Check(line.text.find_first_of("\r\n") == std::string_view::npos);
        const bool hasEquals = line.text.find('=') != std::string_view::npos;
        Check(hasEquals == (line.pieces >= 2));
        Check(line.value.find('=') == std::string_view::npos);
        if (line.pieces >= 2) store[std::string(line.key)] = std::string(line.value);
        consumed += line.text.size();
    }
    // Every byte is either in a line or one of the line breaks between them.
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (body[i] == '\n' || body[i] == '\r') ++breaks;
    }
    Check(consumed + breaks == size);
    Check(lines >= 1);
    return 0;
}

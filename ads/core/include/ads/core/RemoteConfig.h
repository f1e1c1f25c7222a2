// RemoteConfig: the reader of a configuration body, "key=value" lines. Lines end at "\n",
// "\r\n" or "\r". Each line is cut at every "=": the first piece, trimmed, is the key, the
// second, trimmed, the value, and further pieces are dropped (a value cannot hold "="). A line
// without "=" carries nothing. Any bytes are accepted; the reader keeps no copies, so a body of
// any size costs one pass.
//
//     RemoteConfigReader reader(body);
//     for (ConfigLine line; reader.Next(line);)
//         if (line.pieces >= 2) store(line.key, line.value);
#pragma once

#include <cstddef>
#include <string_view>

namespace MobileAdsSDK {

struct ConfigLine {
    /// The whole line, without its line break.
    std::string_view text;
    /// How many pieces "=" cuts the line into (1 for a line without "=").
    std::size_t pieces = 0;
    std::string_view key;
    std::string_view value;
};

class RemoteConfigReader {
  public:
    explicit RemoteConfigReader(std::string_view content) : rest_(content) {}
    /// The next line, top to bottom; false after the last one.
    bool Next(ConfigLine& line);

  private:
    std::string_view rest_;
    bool done_ = false;
};

}  // namespace MobileAdsSDK

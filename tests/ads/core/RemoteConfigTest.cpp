// The configuration body's line rules.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ads/core/RemoteConfig.h"

using MobileAdsSDK::ConfigLine;
using MobileAdsSDK::RemoteConfigReader;

namespace {

struct Read {
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string>> pairs;  // lines with at least one "="
};

Read ReadAll(std::string_view body) {
    Read r;
    RemoteConfigReader reader(body);
    for (ConfigLine line; reader.Next(line);) {
        r.lines.emplace_back(line.text);
        if (line.pieces >= 2) r.pairs.emplace_back(line.key, line.value);
    }
    return r;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(RemoteConfigReader, KeysAndValuesByTheLineRules) {
    struct Case {
        std::string body;
        Pairs pairs;
    };
    const std::vector<Case> cases = {
        {"a=b=c", {{"a", "b"}}},
        {" key = value ", {{"key", "value"}}},
        {"key=", {{"key", ""}}},
        {"=value", {{"", "value"}}},
        {"===", {{"", ""}}},
        {"a=1\r\nb=2\rc=3\nd=4", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
        {"no equals sign\n\n\t\nx=1\n", {{"x", "1"}}},
        {"x=1\nx=2", {{"x", "1"}, {"x", "2"}}},
        {"k=\tv w\t", {{"k", "v w"}}},
        {std::string("k=\0v", 4), {{"k", std::string("\0v", 2)}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.body).pairs, c.pairs) << c.body;
}

TEST(RemoteConfigReader, EveryLineIsSeenWithItsPieceCount) {
    RemoteConfigReader reader("a=b=c\r\n\rplain");
    std::vector<std::pair<std::string, std::size_t>> seen;
    for (ConfigLine line; reader.Next(line);)
        seen.emplace_back(line.text, line.pieces);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::size_t>>{
                        {"a=b=c", 3}, {"", 1}, {"plain", 1}}));
    EXPECT_EQ(ReadAll("").lines.size(), 1u);
    EXPECT_EQ(ReadAll("a=1\n").lines, (std::vector<std::string>{"a=1", ""}));
}

}  // namespace

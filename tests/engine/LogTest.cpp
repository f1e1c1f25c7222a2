/*
 * Checks how the static Log hands each written line to its subscribers and to a file. A
 * subscription lasts as long as the object returned by Subscribe is held, and callbacks run during
 * the write itself, so the tests can compare what was heard straight away.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/Log.h"
#include "support/TempDir.h"

using engine::Log;
using engine::LogType;
using testing::ElementsAre;

namespace {

// The defaulted comparison lets ElementsAre match text and level together.
struct Line {
    std::string text;
    LogType type;
    bool operator==(const Line&) const = default;
};

TEST(Log, SubscribersHearEveryLineWithItsTagAndLevelUntilTheyLetGo) {
    std::vector<Line> heard;
    auto sub = Log::Subscribe([&](const std::string& m, const std::string&, LogType type) {
        heard.push_back({m, type});
        if (m == "nested?") Log::Info("from inside");  // reaches the sinks, not us again
    });
    Log::Write(LogType::Error, "Google", "no fill");
    Log::Warning("careful");
    Log::Info("nested?");
    sub.Reset();
    Log::Info("after");
    // The tag arrives as a prefix, "Google: no fill", and "after" is missing because the
    // subscription was reset before it.
    EXPECT_THAT(heard,
                ElementsAre(Line{"Google: no fill", LogType::Error},
                            Line{"careful", LogType::Warning}, Line{"nested?", LogType::Log}));
}

TEST(Log, ASubscriberThatThrowsNeitherReachesTheCallerNorSilencesTheOthers) {
    std::vector<std::string> heard;
    auto thrower = Log::Subscribe([](const std::string& m, const std::string&, LogType) {
        if (m == "first") throw std::runtime_error("subscriber failed");
    });
    auto counter = Log::Subscribe(
        [&](const std::string& m, const std::string&, LogType) { heard.push_back(m); });
    EXPECT_NO_THROW(Log::Info("first"));
    Log::Info("second");
    EXPECT_THAT(heard, ElementsAre("first", "second"));
}

TEST(Log, TheFileSinkHoldsEachLineWithItsLevel) {
    testing_support::TempDir dir;
    ASSERT_TRUE(Log::SetFile(dir.path() / "parking.log"));
    Log::Write(LogType::Exception, "", "boom");
    Log::Write(LogType::Log, "Google", "InitSDK");
    // An empty path takes the log off the file before it is read back and its directory is
    // removed.
    ASSERT_TRUE(Log::SetFile({}));
    std::ifstream in(dir.path() / "parking.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[Exception] boom\n[Info] Google: InitSDK\n");
}

}  // namespace

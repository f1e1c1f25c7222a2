// A hit's form as an independent decoder reads it: every hard value (blanks, "&", "=", "+",
// "%", quotes, line breaks, non-Latin text, emoji) comes back exactly, in order, whether it
// goes through the hit queue as built or through the client's event fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Collector.h"
#include "analytics/AnalyticData.h"
#include "analytics/GoogleAnalytics.h"
#include "analytics/LogQueue.h"
#include "engine/Engine.h"
#include "support/EngineFixture.h"

using analytics_testing::AnalyticsTest;
using analytics_testing::Fields;
using analytics_testing::Value;
using AnalyticsSDK::AnalyticData;
using AnalyticsSDK::GoogleAnalytics;
using AnalyticsSDK::LogQueue;
using testing_support::TestEngine;

namespace {

// Sends awkward strings through the form encoding and checks that nothing is lost on the way. This
// list feeds two round trips: one posts hand-built AnalyticData through LogQueue, the other goes
// through GoogleAnalytics and its event calls. Both read the hits back from the fixture's
// collector, which has Python decode them, and the fixture resets the client's static state around
// each test. A string added here joins both trips, but it must be unique, since the second expects
// exactly one hit for each.
const std::vector<std::string>& HardValues() {
    static const std::vector<std::string> values = {
        "two words",
        " leading and trailing ",
        "a&b=c",
        "1+1=2",
        "100% %41 %zz %",
        "it's \"quoted\"",
        "line\nbreak\r\nand\ttab",
        "",
        "\xD0\x9F\xD0\xB0\xD1\x80\xD0\xBA\xD0\xBE\xD0\xB2\xD0\xBA\xD0\xB0",  // Cyrillic
        "\xE9\xA7\x90\xE8\xBB\x8A",                                          // Chinese
        "\xF0\x9F\x9A\x97\xF0\x9F\x85\xBF\xEF\xB8\x8F",                      // emoji
        "?#/;:@,$!*'()[]{}<>|\\^`~",
    };
    return values;
}

class AnalyticDataTest : public AnalyticsTest {};

TEST_F(AnalyticDataTest, AFieldAddedAgainKeepsItsPlaceAndTakesTheNewValue) {
    AnalyticData data;
    data.AddField("t", "event");
    data.AddField("qt", 1000);
    data.AddField("ev", 5);
    data.AddField("qt", 2000);
    EXPECT_EQ(data.fields(), (Fields{{"t", "event"}, {"qt", "2000"}, {"ev", "5"}}));
    EXPECT_EQ(data.GetWWForm().Encode(), "t=event&qt=2000&ev=5");
}

TEST_F(AnalyticDataTest, EveryHardValueAndNameDecodesExactly) {
    TestEngine t;
    auto& queue = t.engine.world().CreateObject(LogQueue::OBJECT_NAME).AddComponent<LogQueue>();
    std::vector<AnalyticData> sent;
    for (const std::string& value : HardValues()) {
        AnalyticData data;
        data.AddField("v", "1");
        data.AddField("el", value);
        // Puts the same characters into a field name, so that names are escaped as well as values.
        if (!value.empty()) data.AddField("name " + value, value);
        data.AddField("ev", -7);
        sent.push_back(data);
    }
    // One at a time, so the arrival order is the sending order.
    for (const AnalyticData& data : sent) {
        // Counted before sending, so the wait below is for this very hit and not for one that came
        // earlier.
        const std::size_t before = collector.count();
        queue.SendData(data);
        ASSERT_TRUE(collector.WaitFor(t, before + 1));
    }
    const auto hits = collector.Hits();
    // Guards the indexing below, which walks both lists in step.
    ASSERT_EQ(hits.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(hits[i], sent[i].fields()) << HardValues()[i];
}

TEST_F(AnalyticDataTest, TheClientsFieldsCarryHardValuesUnchanged) {
    TestEngine t;
    GoogleAnalytics::InitSDK("UA-123456789-1", "Parking \"&\" =+%", false, false, false);
    ASSERT_TRUE(collector.WaitFor(t, 1));
    for (const std::string& value : HardValues()) {
        GoogleAnalytics::AddDimension(9, value);
        GoogleAnalytics::LogEvent(value, value, value, 1);
    }
    // Twelve values and the one hit that InitSDK sends by itself make 13.
    ASSERT_TRUE(collector.WaitFor(t, HardValues().size() + 1));
    const auto hits = collector.Hits();
    EXPECT_EQ(Value(hits.at(0), "an"), "Parking \"&\" =+%");
    // Directly posted hits may arrive in any order: match them by their label.
    for (const std::string& value : HardValues()) {
        // A lost hit leaves this at 0 and one sent twice makes it 2. For the empty string, a hit
        // without an "el" field does not match, because an absent optional differs from an empty
        // text.
        int matches = 0;
        for (std::size_t i = 1; i < hits.size(); ++i) {
            if (Value(hits[i], "el") != value) continue;
            ++matches;
            EXPECT_EQ(Value(hits[i], "ea"), value);
            EXPECT_EQ(Value(hits[i], "cd9"), value);
            // rfind with position 0 is a prefix test: the category is the value, a dash and a
            // further part that is not checked here. A missing "ec" fails too, since an empty text
            // cannot start with the dash.
            EXPECT_EQ(Value(hits[i], "ec").value_or("").rfind(value + "-", 0), 0u);
        }
        EXPECT_EQ(matches, 1) << value;
    }
}

}  // namespace

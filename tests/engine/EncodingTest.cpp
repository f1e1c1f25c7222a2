/*
 * Pins down URL escaping, form bodies and Base64, mostly by tables of inputs and the exact text
 * expected. The form test joins fields whose names and values are escaped the same way as in the
 * first test. The Base64 tests run encoding and decoding against one table, then try the inputs
 * that decoding must turn down.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Encoding.h"
#include "engine/WebRequest.h"

using engine::Base64Decode;
using engine::Base64Encode;
using engine::Base64EncodeUnpadded;
using engine::UrlEncode;

namespace {

TEST(UrlEncode, KeepsUnreservedCharactersAndEscapesEveryOtherByte) {
    // The last row gives its length because it holds a zero byte, which would otherwise end the
    // string at once.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b&c=d?e/f#g%", "a%2Bb%26c%3Dd%3Fe%2Ff%23g%25"},
        {"Ü✓", "%C3%9C%E2%9C%93"},  // UTF-8 bytes
        {std::string("\0\n\x7F\xFF", 4), "%00%0A%7F%FF"},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(UrlEncode(text), encoded) << text;
}

TEST(WebForm, EncodesFieldsInInsertionOrderKeepingDuplicates) {
    engine::WebForm form;
    EXPECT_EQ(form.Encode(), "");
    form.AddField("z", "1");
    form.AddField("a b", "x&y");
    form.AddField("z", "");
    EXPECT_EQ(form.Encode(), "z=1&a%20b=x%26y&z=");
    EXPECT_EQ(form.fields().size(), 3u);
}

TEST(Base64, EncodesTheStandardAlphabetPaddedOrNot) {
    struct Case {
        std::string plain;
        const char* padded;
        const char* unpadded;
    };
    const Case cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"http://127.0.0.1:8080/config?a=1", "aHR0cDovLzEyNy4wLjAuMTo4MDgwL2NvbmZpZz9hPTE=",
         "aHR0cDovLzEyNy4wLjAuMTo4MDgwL2NvbmZpZz9hPTE"},
        {"\xFB\xFF\xBF", "+/+/", "+/+/"},  // the two characters beyond letters and digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Base64Encode(c.plain), c.padded);
        EXPECT_EQ(Base64EncodeUnpadded(c.plain), c.unpadded);
        // Both spellings decode to the same bytes: padding may be left out altogether.
        for (const char* text : {c.padded, c.unpadded}) {
            auto decoded = Base64Decode(text);
            ASSERT_TRUE(decoded.ok()) << decoded.error();
            EXPECT_EQ(*decoded, c.plain);
        }
    }
}

TEST(Base64, RefusesWhatIsNotStandardBase64) {
    // Padding is either complete or absent: Zg and Zg== are accepted above, Zg= is not. A lone Z
    // carries 6 bits, too few for a byte, and - and _ belong to the URL-safe alphabet.
    for (const char* text : {"Zg=", "Z", "Zm9v!", "Zm 9v", "Zm9v\n", "-_8", "Z===", "=Zg="}) {
        EXPECT_FALSE(Base64Decode(text).ok()) << text;
    }
}

}  // namespace

// Binary properties (pictures, fonts) decoded from librevenge's base64 text.
#include "render/model/property_reading.h"

#include <gtest/gtest.h>

namespace zentrope::render {
namespace {

// Each case's name becomes its test name through the lambda below. The bytes are a std::string
// with an explicit length, so "\x00\x80" keeps its NUL.
struct BinaryCase {
    const char* name;
    std::string bytes;
};

class BinaryValue : public ::testing::TestWithParam<BinaryCase> { };

TEST_P(BinaryValue, ReturnsTheBytesLibrevengeWasGiven)
{
    const std::string& bytes = GetParam().bytes;
    librevenge::RVNGPropertyList properties;
    // The bytes go in as RVNGBinaryData, which takes unsigned char, and must come back unchanged
    // from binaryValue.
    properties.insert("office:binary-data", librevenge::RVNGBinaryData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    EXPECT_EQ(binaryValue(properties, "office:binary-data").toStdString(), bytes);
}

// Three passes over 0 to 255 give 768 bytes, a multiple of three. With the "z" added below it is
// 769, which leaves a remainder of one.
std::string everyByte()
{
    std::string bytes;
    for (int repeat = 0; repeat < 3; ++repeat)
        for (int value = 0; value < 256; ++value)
            bytes += static_cast<char>(value);
    return bytes;
}

// Lengths of each remainder modulo three, so that every kind of padding is met.
INSTANTIATE_TEST_SUITE_P(Bytes, BinaryValue,
                         ::testing::Values(BinaryCase{"One", "\xff"}, BinaryCase{"Two", std::string("\x00\x80", 2)},
                                           BinaryCase{"Three", "abc"}, BinaryCase{"EveryByte", everyByte()},
                                           BinaryCase{"EveryByteAndOne", everyByte() + "z"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain text property is decoded as base64 by binaryValue itself. The newlines, CR and space in
// it are skipped, and decoding ends at the "=", so "ignored" adds nothing. A key that is absent
// gives an empty array.
TEST(BinaryValueOfText, SkipsWhatIsNotBase64AndStopsAtPadding)
{
    librevenge::RVNGPropertyList properties;
    properties.insert("text", "SGVs\nbG8g\r\nd29y bGQ=ignored");
    EXPECT_EQ(binaryValue(properties, "text"), QByteArray("Hello world"));
    EXPECT_TRUE(binaryValue(properties, "missing").isEmpty());
}

} // namespace
} // namespace zentrope::render

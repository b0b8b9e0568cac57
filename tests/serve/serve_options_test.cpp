// The command line of zentrope-serve, and the names a client's file gets.
#include "serve/serve_options.h"
#include "serve/uploads.h"

#include <gtest/gtest.h>

using namespace zentrope;

namespace {

// One spelling of the command line and the ServeOptions it must parse to; name becomes the test's
// suffix through PrintTo and the instantiation's lambda.
struct OptionsCase {
    const char* name;
    std::vector<std::string> arguments;
    ServeOptions expected;
};

// Builds an expected value from a default ServeOptions with jobs already 4, the same 4 the tests
// pass to parseServeOptions, so that the Defaults case only passes if that argument gives the jobs
// count. It takes a plain function pointer, so only captureless lambdas fit.
ServeOptions defaultsWith(void (*change)(ServeOptions&))
{
    ServeOptions options;
    options.jobs = 4;
    change(options);
    return options;
}

// The cases cover both the attached "=" form and the value as a separate argument. A bracketed
// IPv6 address is stored without its brackets. A size with a suffix is a power of two: 10M is 10
// << 20 = 10485760 bytes, and 1G is 1 << 30. A size without a suffix, such as 2048, is taken as
// bytes.
const OptionsCase optionsCases[] = {
    {"Defaults", {}, defaultsWith([](ServeOptions&) {})},
    {"ListenAttached", {"--listen=0.0.0.0:9000"}, defaultsWith([](ServeOptions& o) {
         o.address = "0.0.0.0";
         o.port = 9000;
     })},
    {"ListenIpv6Bracketed", {"--listen", "[::1]:8081"}, defaultsWith([](ServeOptions& o) {
         o.address = "::1";
         o.port = 8081;
     })},
    {"JobsAndLimits",
     {"-j2", "--max-file-size", "10M", "--max-request-size=1G", "--max-files=3", "--queue-length", "7"},
     defaultsWith([](ServeOptions& o) {
         o.jobs = 2;
         o.maxFileBytes = 10LL << 20;
         o.maxRequestBytes = 1LL << 30;
         o.maxFiles = 3;
         o.queueLength = 7;
     })},
    {"InstancesAndTimes",
     {"--recycle-after=5", "--max-memory=512", "--document-timeout=30", "--request-timeout=90"},
     defaultsWith([](ServeOptions& o) {
         o.recycleAfter = 5;
         o.maxMemoryMegabytes = 512;
         o.documentSeconds = 30;
         o.requestSeconds = 90;
     })},
    {"TokenFileAndPlainBytes", {"--token-file", "/run/secrets/token", "--max-file-size=2048"}, defaultsWith([](ServeOptions& o) {
         o.tokenFile = "/run/secrets/token";
         o.maxFileBytes = 2048;
     })},
};

void PrintTo(const OptionsCase& options, std::ostream* stream)
{
    *stream << options.name;
}

class ServeOptionsReading : public ::testing::TestWithParam<OptionsCase> { };

TEST_P(ServeOptionsReading, GivesTheOptionsSpelled)
{
    auto parsed = parseServeOptions(GetParam().arguments, 4);
    ASSERT_TRUE(parsed.ok()) << parsed.error().description;
    // The comparison compares the whole ServeOptions, so every field a case leaves alone must keep
    // its default.
    EXPECT_EQ(parsed.value(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServeOptionsReading, ::testing::ValuesIn(optionsCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;
    // The expected reason is matched as a substring with find, so the rest of the message may be
    // worded freely.
    const char* said; // a part of the reason
};

// Port 70000 lies past 65535, so it is refused like a missing port or address. An overflowing size
// is refused with the same words as a bad suffix. Ten files could never fit a queue of five.
const RefusedCase refusedCases[] = {
    {"ListenWithoutPort", {"--listen=127.0.0.1"}, "ADDRESS:PORT"},
    {"ListenPortTooLarge", {"--listen=127.0.0.1:70000"}, "ADDRESS:PORT"},
    {"ListenWithoutAddress", {"--listen=:80"}, "ADDRESS:PORT"},
    {"ZeroJobs", {"-j0"}, "at least 1"},
    {"SizeWithUnknownSuffix", {"--max-file-size=5T"}, "K, M or G"},
    {"SizeNotANumber", {"--max-request-size=lots"}, "K, M or G"},
    {"SizeOverflowing", {"--max-request-size=9999999999999G"}, "K, M or G"},
    {"MoreFilesThanTheQueueHolds", {"--max-files=10", "--queue-length=5"}, "could never be queued"},
    {"ADocumentArgument", {"report.pub"}, "takes no documents"},
    {"UnknownOption", {"--port=80"}, "Unknown option"},
    {"EmptyTokenFile", {"--token-file="}, "must not be empty"},
};

void PrintTo(const RefusedCase& refused, std::ostream* stream)
{
    *stream << refused.name;
}

class ServeOptionsRefusal : public ::testing::TestWithParam<RefusedCase> { };

TEST_P(ServeOptionsRefusal, SaysWhy)
{
    auto parsed = parseServeOptions(GetParam().arguments, 4);
    ASSERT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error().description.find(GetParam().said), std::string::npos) << parsed.error().description;
}

INSTANTIATE_TEST_SUITE_P(Cases, ServeOptionsRefusal, ::testing::ValuesIn(refusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServeAddresses, OnlyLoopbackAddressesCountAsThisMachineAlone)
{
    for (const char* loopback : {"127.0.0.1", "127.8.9.10", "::1", "localhost"})
        EXPECT_TRUE(isLoopbackAddress(loopback)) << loopback;
    for (const char* reached : {"0.0.0.0", "::", "192.168.1.5", "10.0.0.1", "example.org", "128.0.0.1"})
        EXPECT_FALSE(isLoopbackAddress(reached)) << reached;
}

struct NameCase {
    const char* given;
    const char* kept;
};

// Only the last component after either slash kind is kept, and control characters are dropped. An
// empty, dot or dot-dot result becomes "document". A well-formed UTF-8 name passes unchanged,
// while an invalid byte is replaced by the three bytes shown.
const NameCase nameCases[] = {
    {"report.pub", "report.pub"},
    {"../../x.pub", "x.pub"},
    {"/etc/passwd", "passwd"},
    {"C:\\Users\\ann\\Desktop\\flyer.pub", "flyer.pub"},
    {"..\\..\\x.pub", "x.pub"},
    {"..", "document"},
    {".", "document"},
    {"", "document"},
    {"dir/", "document"},
    {"new\nline\t.pub", "newline.pub"},
    {"caf\xC3\xA9.pub", "caf\xC3\xA9.pub"},
    {"bad\xFFname.pub", "bad\xEF\xBF\xBDname.pub"},
    {"\x7F\x01", "document"},
};

TEST(ClientDocumentNames, KeepOnlyTheLastComponentAsText)
{
    for (const auto& nameCase : nameCases)
        EXPECT_EQ(clientDocumentName(nameCase.given), nameCase.kept) << nameCase.given;
}

// All eight bytes must be present: a four-byte prefix and the empty string are both refused.
TEST(CompoundFiles, AreKnownByTheirSignature)
{
    EXPECT_TRUE(startsAsCompoundFile(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest"));
    EXPECT_FALSE(startsAsCompoundFile("Hello, this is text"));
    EXPECT_FALSE(startsAsCompoundFile(std::string("\xD0\xCF\x11\xE0", 4)));
    EXPECT_FALSE(startsAsCompoundFile(""));
}

} // namespace

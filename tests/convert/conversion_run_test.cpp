// A conversion run on fakes: the fonts the printer lacked are told once for
// the whole run, on the error output, however many documents lacked them.
#include "convert/conversion_run.h"

#include "platform/fakes/fake_platform.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace zentrope;

namespace {

std::string pdfOf(const std::string& document)
{
    // "/in/first.pub" becomes "/in/first.pdf". A name with no dot is kept whole and gets ".pdf"
    // added.
    return document.substr(0, document.rfind('.')) + ".pdf";
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search restarts one character after each find, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(ConversionRun, MissingFontsAreToldOnceForTheRun)
{
    fakes::FakePlatform fake;
    // The first document lacks one font and the second lacks that same font plus another. The run
    // must therefore merge the fonts across documents, keeping each name once, in the order first
    // seen.
    fake.publisher.printOutcome = [](const std::string& document) {
        std::vector<std::string> missing{"Century Gothic"};
        if (document.find("second") != std::string::npos)
            missing.push_back("Pristina");
        return std::optional<PrintOutcome>(PrintOutcome{true, pdfOf(document), {}, missing, {}});
    };
    const std::vector<ConversionJob> jobs{{"/in/first.pub", "/in/first.pdf"}, {"/in/second.pub", "/in/second.pdf"}};
    std::ostringstream errors;
    const ConversionTally tally = runConversions(
        jobs, 1, [&] { return std::make_unique<ConversionWorker>(fake.automation, fake.registry, fake.printers); }, errors, nullptr);

    EXPECT_EQ(tally.converted, 2) << errors.str();
    // A single "Fonts missing" report with the merged list proves that the fonts are not reported
    // per document and that the shared font is not repeated.
    EXPECT_EQ(occurrences(errors.str(), "Fonts missing"), 1U) << errors.str();
    EXPECT_EQ(occurrences(errors.str(), "Century Gothic, Pristina"), 1U) << errors.str();
}

TEST(ConversionRun, PicturesLeftOutAreNamedWithTheirDocumentWhichCountsConverted)
{
    fakes::FakePlatform fake;
    // Only the second document leaves pictures out; every document is still written.
    fake.publisher.printOutcome = [](const std::string& document) {
        std::vector<std::string> leftOut;
        if (document.find("second") != std::string::npos)
            leftOut = {"page 2: a picture of 10 bytes (image/jpeg)", "page 5: a picture of 7 bytes"};
        return std::optional<PrintOutcome>(PrintOutcome{true, pdfOf(document), {}, {}, leftOut});
    };
    const std::vector<ConversionJob> jobs{{"/in/first.pub", "/in/first.pdf"}, {"/in/second.pub", "/in/second.pdf"}, {"/in/third.pub", "/in/third.pdf"}};
    std::ostringstream errors;
    const ConversionTally tally = runConversions(
        jobs, 1, [&] { return std::make_unique<ConversionWorker>(fake.automation, fake.registry, fake.printers); }, errors, nullptr);

    // Pictures that were left out do not count as a failure, so all three documents count as
    // converted.
    EXPECT_EQ(tally.converted, 3) << errors.str();
    // The error output must hold exactly one line, naming only the second document. Its pictures
    // are joined with "; " and the line ends with a full stop.
    EXPECT_EQ(errors.str(), "zentrope-convert: \"/in/second.pub\" was converted without the pictures of it that cannot be decoded: "
                            "page 2: a picture of 10 bytes (image/jpeg); page 5: a picture of 7 bytes.\n");
}

TEST(ConversionRun, NothingIsToldWhenNoFontIsMissing)
{
    fakes::FakePlatform fake;
    fake.publisher.printOutcome = [](const std::string& document) {
        // A written outcome with no missing faces and no left-out pictures must leave the error
        // output empty.
        return std::optional<PrintOutcome>(PrintOutcome{true, pdfOf(document), {}, {}, {}});
    };
    std::ostringstream errors;
    const ConversionTally tally = runConversions(
        {{"/in/first.pub", "/in/first.pdf"}}, 1,
        [&] { return std::make_unique<ConversionWorker>(fake.automation, fake.registry, fake.printers); }, errors, nullptr);
    EXPECT_EQ(tally.converted, 1);
    EXPECT_EQ(errors.str(), "");
}

} // namespace

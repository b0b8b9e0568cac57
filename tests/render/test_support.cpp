// Shared helpers of the PDF printer's tests.
#include "tests/render/test_support.h"

#include <QProcess>
#include <QStringList>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace zentrope::render::testing {

std::string testNameOf(const std::string& relativePath)
{
    // The "v" prefix makes a path that starts with a digit still give a name that starts with a
    // letter. For example, "9.0/a-b.pub" gives "v9_0_a_b_pub".
    std::string name = "v";
    for (char character : relativePath)
        name += std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
    return name;
}

CommandOutcome runCommand(const std::string& program, const std::initializer_list<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QString::fromStdString(program), list);
    CommandOutcome outcome;
    // Waits at most 60000 ms. On a timeout or a crash, exitCode stays -1 and output stays empty.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return outcome;
    outcome.exitCode = process.exitCode();
    // Only standard output is kept; separate channels keep standard error out of it.
    outcome.output = process.readAllStandardOutput().toStdString();
    return outcome;
}

PdfFacts factsOf(const std::string& pdf)
{
    const auto info = runCommand("pdfinfo", {pdf});
    PdfFacts facts;
    std::smatch match;
    // When pdfinfo fails or prints nothing, neither pattern matches and the facts stay zero.
    if (std::regex_search(info.output, match, std::regex(R"(Pages:\s+(\d+))")))
        facts.pages = std::stoi(match[1]);
    // "Page size: 612 x 792 pts" gives a width of 612 and a height of 792.
    if (std::regex_search(info.output, match, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))) {
        facts.widthPoints = std::stod(match[1]);
        facts.heightPoints = std::stod(match[2]);
    }
    return facts;
}

bool writeFile(const std::string& path, const std::string& contents)
{
    std::ofstream file(path, std::ios::binary);
    file << contents;
    // False when the file could not be opened or the write failed.
    return static_cast<bool>(file);
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

} // namespace zentrope::render::testing

// Helpers shared by the renderer's tests: test names of corpus paths, running a command
// and capturing its output, small files in temporary folders, and what
// pdfinfo says of a PDF.
#pragma once

#include <string>

namespace zentrope::render::testing {

/// A test name made of a corpus document's path ("12.0/fonts.pub" gives
/// "v12_0_fonts_pub").
std::string testNameOf(const std::string& relativePath);

/// What a finished command printed and how it ended.
struct CommandOutcome {
    int exitCode = -1;
    std::string output;
};

/// Runs program with arguments (no shell), capturing standard output.
CommandOutcome runCommand(const std::string& program, const std::initializer_list<std::string>& arguments);

/// A PDF's page count and first page size, as pdfinfo reports them.
struct PdfFacts {
    int pages = 0;
    double widthPoints = 0;
    double heightPoints = 0;
};

/// What pdfinfo says of the PDF at pdf (zeros when it cannot read it).
PdfFacts factsOf(const std::string& pdf);

/// Writes contents to path; false when that fails.
bool writeFile(const std::string& path, const std::string& contents);

/// The whole contents of path (empty when unreadable).
std::string readFile(const std::string& path);

} // namespace zentrope::render::testing

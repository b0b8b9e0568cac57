// The names of the PDF files an export writes: each document's file name up
// to its last dot, then ".pdf"; and, within one run, a distinct name for each
// later document whose name is already taken.
#pragma once

#include <set>
#include <string>

namespace zentrope {

/// "report.pub" gives "report.pdf", "report.final.pub" "report.final.pdf",
/// "x." "x.pdf", ".pub" ".pdf", and a name without a dot gains ".pdf".
std::string OutputFileName(const std::string& documentFileName);

/// Hands out output paths for one run, in the order they are asked for: a
/// path already given out gets " (2)", " (3)", ... before ".pdf", so two
/// documents of the same name never overwrite each other's PDF. A file left
/// at a path by an earlier run does not count: the new PDF replaces it.
class OutputNames {
public:
    std::string claim(const std::string& path);

private:
    std::set<std::string> m_claimed;
};

} // namespace zentrope

// How a run tells its user that a PDF was written without some of its
// document's pictures, in one sentence per document shared by the window's
// run and the converter.
#pragma once

#include <string>
#include <vector>

namespace zentrope {

/// "\"<document>\" was converted without the pictures of it that cannot be
/// decoded: " and the pictures, joined by "; ", with a closing full stop;
/// empty when none was left out.
std::string leftOutPicturesNotice(const std::string& document, const std::vector<std::string>& pictures);

} // namespace zentrope

// Whether this user's account is set up for converting: the Publisher
// stand-in registered and the PDF printer installed. Checked once before a
// run, so that a missing set-up is told in one line, not once per document.
#pragma once

#include "core/result.h"

namespace zentrope {

/// Fails, saying what is missing and how to set it up, when the stand-in is
/// not registered or the PDF printer is not installed.
Status checkConversionSetUp();

} // namespace zentrope

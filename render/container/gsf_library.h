// libgsf's set-up for the renderer, done once per process.
#pragma once

namespace zentrope::render {

/// Initialises libgsf once. Its warnings about damaged files are silenced:
/// damaged input is expected here, and the reader reports its own reason
/// for the document instead of libgsf's lines on standard error.
void initialiseGsfOnce();

} // namespace zentrope::render

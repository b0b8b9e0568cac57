// Fonts inside MicroType Express (MTX) compressed EOT files, decompressed by
// libeot. libeot ends its process on damaged compressed data (its error path
// jumps to a handler it never set up), and one stand-in paints many
// documents, so the decompression runs in a child process of its own: a
// damaged font costs only that child.
#pragma once

#include "core/result.h"

#include <QByteArray>

namespace zentrope::render {

/// The TrueType font inside a compressed EOT file whose header has been
/// checked, de-obscured and decompressed. Fails, naming the reason, when
/// libeot refuses the data, ends on it or takes longer than a few seconds.
Result<QByteArray> decompressedEmbeddedFont(const QByteArray& eot);

} // namespace zentrope::render

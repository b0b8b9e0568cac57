// Fonts inside MicroType Express (MTX) compressed EOT files, decompressed by
// libeot. libeot ends its process on damaged compressed data (its error path
// jumps to a handler it never set up), and one stand-in paints many
// documents, so the decompression runs in a child process of its own: a
// damaged font costs only that child, and the child is held to a memory
// ceiling and a deadline of its own.
#pragma once

#include "core/result.h"

#include <QByteArray>

#include <chrono>

namespace zentrope::render {

/// What one decompression may take. A font of a few megabytes takes well
/// under a second and a few times its size in memory; a hostile one may ask
/// for gigabytes from a few hundred bytes.
struct DecompressionLimits {
    std::chrono::milliseconds deadline{10000};
    /// Memory the child may take beyond what it shares with its parent; the
    /// parent's own ceiling still holds.
    long long memoryBytes = 512LL << 20;
};

/// The TrueType font inside a compressed EOT file whose header has been
/// checked, de-obscured and decompressed. Fails, naming the reason, when
/// libeot refuses the data, ends on it, needs more memory or takes longer
/// than `limits` allow.
Result<QByteArray> decompressedEmbeddedFont(const QByteArray& eot, DecompressionLimits limits = {});

} // namespace zentrope::render

// A copy of a face with other advances, under a name of its own: the
// stand-in that takes exactly the room its original takes.
#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>

#include <map>
#include <optional>

namespace zentrope::render {

/// The names a copy is registered and embedded under.
struct FaceCopyNames {
    QString family;
    QString subfamily; // Regular, Bold, Italic or Bold Italic
    QString postScriptName;
};

/// A font file holding raw's face with the advance of each glyph in
/// advancesByGlyph (font units) in place of its own and names in place of
/// its own; every other glyph keeps its advance. Nothing for a face whose
/// tables cannot be read or are inconsistent.
std::optional<QByteArray> faceWithAdvances(const QRawFont& raw, const std::map<quint32, double>& advancesByGlyph,
                                           const FaceCopyNames& names);

} // namespace zentrope::render

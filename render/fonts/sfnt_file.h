// The tables of a TrueType or OpenType font, taken apart and put together as
// a font file again: what a face copied with other advances or names is
// built from.
#pragma once

#include <QByteArray>
#include <QRawFont>

#include <map>
#include <optional>

namespace zentrope::render {

/// A font's tables by their four-letter tags.
using SfntTables = std::map<QByteArray, QByteArray>;

/// The tables of raw's face that a copy of it needs to be set and embedded:
/// outlines, character map, metrics, names, layout and hinting programs.
/// Device metrics (hdmx, LTSH, VDMX) and signatures are left out: a copy
/// with other advances would contradict them. Nothing for a face without
/// outlines or the tables every font has.
std::optional<SfntTables> tablesOf(const QRawFont& raw);

/// The font file holding tables: the table directory sorted by tag, each
/// table padded to four bytes with its checksum, and head's checksum
/// adjustment set over the whole file.
QByteArray sfntFileOf(const SfntTables& tables);

/// A naming table giving the face family, subfamily (Regular, Bold, Italic
/// or Bold Italic), full name and PostScript name, in the Windows Unicode
/// encoding every reader takes.
QByteArray namingTableOf(const QString& family, const QString& subfamily, const QString& postScriptName);

} // namespace zentrope::render

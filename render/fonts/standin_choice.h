// Choosing the face a run is set in: the font the painted document embeds
// under the run's font name, else the table's stand-in for it (font_data.h)
// when this machine has that face, else fontconfig's choice. The renderer
// asks here before fontconfig: fontconfig's own fallback for an unknown name
// is DejaVu, much wider than most of the faces Publisher documents use, and
// lines then break where Publisher did not break them. Whether this machine
// has a stand-in is worked out once per face and kept.
#pragma once

#include "render/fonts/font_data.h"

#include <QFont>
#include <QString>

#include <string>
#include <vector>

namespace zentrope::render {

/// Sets font (already given the run's size, weight and slant) in the font
/// the painted document embeds under fontName, or else in the stand-in for
/// fontName. A name the table does not hold, or whose stand-in this machine
/// lacks, is left to fontconfig; a lacked stand-in is noted for
/// takeLackedFaces.
void applySubstitute(QFont& font, const QString& fontName);

/// Whether this machine has the stand-in of substitute, the font files the
/// table names for it added to the process's fonts on the first asking. A
/// lacked stand-in is noted for takeLackedFaces.
bool hasStandIn(const FontSubstitute& substitute);

/// The original names of the faces the table names that were needed and
/// found missing on this machine since the last call, sorted; clears them.
std::vector<std::string> takeLackedFaces();

} // namespace zentrope::render

// WordArt's letters laid out in their box (a DrawWordArt call,
// model/drawing_calls.h), returned as a value for painting.
#pragma once

#include "render/model/spooled_document.h"

#include <QFont>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <vector>

namespace zentrope::render {

/// One line of WordArt: its text, whose letters' outline in font at the
/// origin placement moves onto the page (to inches); and that outline
/// there.
struct WordArtLine {
    QString text;
    QFont font;
    QTransform placement;
    QPainterPath outline;
};

/// The call's lines: each line's letters, in the call's font or its
/// stand-in, stretched so that their extent takes the box's whole width and
/// an equal share of its height, as Publisher lays out plain-text WordArt.
/// The other text-path kinds are laid out the same way. A line without
/// letters (spaces only) is left out.
std::vector<WordArtLine> layOutWordArt(const DrawingCall& call);

} // namespace zentrope::render

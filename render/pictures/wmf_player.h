// A player for Windows metafiles (WMF) that draws their records as vectors
// on a QPainter: the clip art and WordArt of Publisher documents.
#pragma once

#include <QByteArray>
#include <QPainter>
#include <QRectF>

namespace zentrope::render {

/// Whether data starts like a WMF (placeable or plain header).
bool looksLikeWmf(const QByteArray& data);

/// Plays the WMF in data stretched to target (in painter coordinates).
/// Returns false, drawing nothing, when the header is not a WMF's; records
/// after a damaged one are skipped.
bool playWmf(QPainter& painter, const QByteArray& data, const QRectF& target);

} // namespace zentrope::render

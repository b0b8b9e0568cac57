// Stories that flow through linked boxes: each box shows what the boxes
// before it in the chain could not, whatever pages they stand on. The
// joining stage marks each box's text object with its story and its place in
// the chain; the place where each box starts depends on how the boxes before
// it lay out, so it is found with the output's metrics before painting.
#pragma once

#include "render/model/spooled_document.h"
#include "render/text/text_layout.h"

#include <QPaintDevice>

#include <map>

namespace zentrope::render {

/// Where the text of each box of a chain starts in its story, by the call
/// that starts the box's text object. Boxes that hold their story alone are
/// not listed: they show it from its start.
using ChainStarts = std::map<const DrawingCall*, StoryPosition>;

/// The frame of a box of a chain, which hides the lines it leaves to the
/// next box.
TextFrame chainedFrameOf(const DrawingCall& textStart);

/// Lays out, box after box in the order of its chain, every story of
/// document that flows through more than one text object, with the metrics
/// of device.
ChainStarts chainStartsOf(const SpooledDocument& document, QPaintDevice& device);

} // namespace zentrope::render

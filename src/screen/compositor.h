#pragma once

#include "screen/geometry.h"
#include "screen/picture.h"
#include "screen/segment_model.h"

namespace kb {

// Draws the device as the window shows it into `target` (the window's size): every visible
// segment in stacking order, each unscaled from its box's corner and clipped to the box, the
// transparent ones leaving out their picture's transparent colour. Only `area` is redrawn.
void Composite(const SegmentModel& model, Picture& target, const Rect& area);
void Composite(const SegmentModel& model, Picture& target);

} // namespace kb

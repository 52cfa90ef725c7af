#pragma once

#include <QString>

namespace kb {

// The forms were designed with "Arial" for their texts and "MS Sans Serif" for their controls,
// faces that a free desktop rarely has. Asked for by those names, every font the forms make goes
// through the toolkit's substitution, which weighs each face of the font database against the
// request: with a few thousand faces installed, most of the start-up. So the forms ask for the
// face the substitution settles on, by its own name, where that face is installed: the same
// pixels, found at once. Where none of them is, the designed name is asked for and the
// substitution does as before. Each is looked up once, after the application object exists.

// Stands in for "Arial": its metric-compatible face.
QString TextFamily();
// Stands in for "MS Sans Serif": the font configuration's first choices for a sans-serif face.
QString ControlFamily();

} // namespace kb

#pragma once

#include <QFont>
#include <QString>

// The forms are drawn in Tahoma. Where the desktop lacks it, they name the
// family that stands in for it outright, so that no window has the toolkit
// search every font for a family that is not there.
namespace FormFont {

QString requested();
// Tahoma or its stand-in; the size is the desktop's unless one is given.
QFont font(int pointSize = -1, bool bold = false);

} // namespace FormFont

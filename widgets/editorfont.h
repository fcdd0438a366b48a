#pragma once

#include <QFont>

#include <optional>

class QWidget;

// The page editor's font: drawn in a fixed-pitch face whatever this desktop
// lacks, and offered to the font dialog as the dialog lists it.
namespace EditorFont {

// A family this desktop lacks (Lucida Console, say) gives way to its
// fixed-pitch font rather than whatever the font matcher picks; the name
// itself is kept.
QFont withFixedFallback(QFont font);

// The font as the desktop shows it, so a font dialog can select its family
// and its style.
QFont asShown(QFont font);

// Whether the dialog would give back the same face: family, size, weight,
// slant and lines.
bool sameFace(const QFont &a, const QFont &b);

// The font dialog over parent, offering last as the desktop shows it; the font
// chosen, or nothing when it was cancelled or left at the face offered (so a
// name this desktop lacks is kept).
std::optional<QFont> choose(QWidget *parent, const QFont &last);

} // namespace EditorFont

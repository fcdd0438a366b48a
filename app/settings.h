#pragma once

#include <QRect>
#include <QString>

namespace Profile {
class Document;
class File;
} // namespace Profile

// The window's place, the view check marks and the editor's font, kept in
// the settings file from one run to the next.
namespace Settings {

struct Values
{
    int left = 371;
    int width = 535;
    int top = 328;
    int height = 368;
    bool placed = false; // the file gives a place; else the window manager places the window
    bool readOnly = false;
    bool statusBar = true;
    bool wordWrap = true;
    bool browser = true;
    QString font = QStringLiteral("Lucida Console"); // empty: keep the editor's font name
    int size = 10;
    bool spelling = true;
    QString dictionaries = QStringLiteral("ru_RU,uk_UA,en_US");
    bool preview = false; // files written before the preview read as off
    int previewWidth = 256; // pixels: a 240 px column and its scroll bar
    bool markupCheck = true;
    bool tagHints = true; // the list of tag words after a typed caret
};

Values read(const Profile::Document &ini);

// The place and size clamped to what the screens (their bounding rectangle)
// can show: no larger than they are, and at least a corner of the window on
// them. A window partly off the screens stays where it was.
Values fitToScreens(Values values, const QRect &screens);
constexpr int MinVisible = 32; // pixels of the window that stay on the screens each way

// Writes the keys in order, the preview's two, the markup check's, the tag hints', then the
// spelling's two, each at once; stops at the first that fails.
bool write(Profile::File &ini, const Values &values);

QString writeError(const QString &path); // "Unable to write to %s"

} // namespace Settings

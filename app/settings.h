#pragma once

#include <QList>
#include <QMargins>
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

// The window wholly on the screen it starts on (of `screens`, the areas
// free for windows, the primary first): moved until it fits, and shrunk only
// where moving is not enough. `frame` is what the window manager adds around
// the window; the stored place is the frame's, the size the window's. The
// screen is the one holding the frame's top left corner, else the one it
// covers most, else the primary; an unplaced window takes the primary's size.
Values fitToScreens(Values values, const QList<QRect> &screens, const QMargins &frame = {});

// Writes the keys in order, the preview's two, the markup check's, the tag hints', then the
// spelling's two, each at once; stops at the first that fails.
bool write(Profile::File &ini, const Values &values);

QString writeError(const QString &path); // "Unable to write to %s"

} // namespace Settings

/*
 * Reads the window's place, the view check marks, the editor's font and the spelling choices from
 * a profile document, fits the stored place to the screens there are now, and writes the values
 * back. read takes each missing key from a default-constructed Values, so an empty file yields
 * exactly the defaults in settings.h. fitToScreens works on a copy of what read returned. write
 * stores the same keys, under the same sections and names that read uses, so a key renamed in one
 * must be renamed in the other.
 */
#include "settings.h"

#include "profile.h"

#include <algorithm>

namespace {
// Section names shared by read and write; Position holds the four numbers of the window's place
// and size.
const QString Position = QStringLiteral("Position");
const QString Section = QStringLiteral("Settings");
const QString SpellingSection = QStringLiteral("Spelling");
} // namespace

namespace Settings {

Values read(const Profile::Document &ini)
{
    // The member initializers of Values, used as the fallback for every key the file lacks.
    const Values d;
    Values v;
    v.left = ini.readInteger(Position, QStringLiteral("Left"), d.left);
    v.width = ini.readInteger(Position, QStringLiteral("Width"), d.width);
    v.top = ini.readInteger(Position, QStringLiteral("Top"), d.top);
    v.height = ini.readInteger(Position, QStringLiteral("Height"), d.height);
    // readInteger cannot tell a missing key from one that holds the default number, so Left and
    // Top are read again as strings against a fallback; placed is true only when both keys are
    // present.
    const QString none = QStringLiteral("\x01");
    v.placed = ini.readString(Position, QStringLiteral("Left"), none) != none
            && ini.readString(Position, QStringLiteral("Top"), none) != none;
    v.readOnly = ini.readBool(Section, QStringLiteral("Read_Only"), d.readOnly);
    v.statusBar = ini.readBool(Section, QStringLiteral("StatusBar"), d.statusBar);
    v.wordWrap = ini.readBool(Section, QStringLiteral("WordWrap"), d.wordWrap);
    v.browser = ini.readBool(Section, QStringLiteral("Browser"), d.browser);
    v.font = ini.readString(Section, QStringLiteral("Font"), d.font);
    v.size = ini.readInteger(Section, QStringLiteral("Size"), d.size);
    v.preview = ini.readBool(Section, QStringLiteral("Preview"), d.preview);
    v.previewWidth = ini.readInteger(Section, QStringLiteral("PreviewWidth"), d.previewWidth);
    v.markupCheck = ini.readBool(Section, QStringLiteral("CheckMarkup"), d.markupCheck);
    v.tagHints = ini.readBool(Section, QStringLiteral("TagHints"), d.tagHints);
    v.spelling = ini.readBool(SpellingSection, QStringLiteral("Check"), d.spelling);
    v.dictionaries =
            ini.readString(SpellingSection, QStringLiteral("Dictionaries"), d.dictionaries);
    return v;
}

Values fitToScreens(Values v, const QList<QRect> &screens, const QMargins &frame)
{
    // With no screens to fit to, the values are returned as read.
    if (screens.isEmpty())
        return v;
    // In 64 bits: the stored values may be anywhere in the int range.
    const qint64 frameWidth = frame.left() + frame.right(),
                 frameHeight = frame.top() + frame.bottom();
    // Length of the overlap of [pos, pos + size) with [first, first + length), or zero when they
    // are apart: pos 1800, size 535 on a screen 0 to 1920 gives 1920 - 1800 = 120.
    const auto overlap = [](qint64 pos, qint64 size, qint64 first, qint64 length) {
        return std::max<qint64>(0, std::min(pos + size, first + length) - std::max(pos, first));
    };
    // The primary, kept for an unplaced window and for a frame that touches no screen.
    QRect screen = screens.first();
    if (v.placed) {
        qint64 most = 0;
        for (const QRect &s : screens) {
            // A screen holding the top left corner wins at once, even when another shows more of
            // the frame.
            if (s.contains(v.left, v.top)) {
                screen = s;
                break;
            }
            // Frame area on this screen; the strict greater-than keeps the earlier screen on a
            // tie.
            const qint64 covered =
                    overlap(v.left, qint64(v.width) + frameWidth, s.left(), s.width())
                    * overlap(v.top, qint64(v.height) + frameHeight, s.top(), s.height());
            if (covered > most) {
                most = covered;
                screen = s;
            }
        }
    }
    const auto fit = [placed = v.placed](int &pos, int &size, qint64 extra, qint64 first,
                                         qint64 length) {
        // At least 1 and at most the screen's length less the frame: a height of 2000 on a 1040 px
        // screen with a 30 px title bar becomes 1010. The outer max keeps the clamp's upper bound
        // at or above 1 when the frame is longer than the screen.
        const qint64 s = std::clamp<qint64>(size, 1, std::max<qint64>(1, length - extra));
        if (placed)
            pos = int(std::clamp<qint64>(pos, first, std::max(first, first + length - s - extra)));
        size = int(s);
    };
    // Across, the frame adds its left and right margins; down, its top and bottom.
    fit(v.left, v.width, frameWidth, screen.left(), screen.width());
    fit(v.top, v.height, frameHeight, screen.top(), screen.height());
    return v;
}

bool write(Profile::File &ini, const Values &v)
{
    // placed is not written: once Left and Top are stored, the next read counts the window as
    // placed. Keys written before a failed one stay written.
    return ini.writeInteger(Position, QStringLiteral("Left"), v.left)
            && ini.writeInteger(Position, QStringLiteral("Width"), v.width)
            && ini.writeInteger(Position, QStringLiteral("Top"), v.top)
            && ini.writeInteger(Position, QStringLiteral("Height"), v.height)
            && ini.writeBool(Section, QStringLiteral("Read_Only"), v.readOnly)
            && ini.writeBool(Section, QStringLiteral("StatusBar"), v.statusBar)
            && ini.writeBool(Section, QStringLiteral("WordWrap"), v.wordWrap)
            && ini.writeBool(Section, QStringLiteral("Browser"), v.browser)
            && ini.writeString(Section, QStringLiteral("Font"), v.font)
            && ini.writeInteger(Section, QStringLiteral("Size"), v.size)
            && ini.writeBool(Section, QStringLiteral("Preview"), v.preview)
            && ini.writeInteger(Section, QStringLiteral("PreviewWidth"), v.previewWidth)
            && ini.writeBool(Section, QStringLiteral("CheckMarkup"), v.markupCheck)
            && ini.writeBool(Section, QStringLiteral("TagHints"), v.tagHints)
            && ini.writeBool(SpellingSection, QStringLiteral("Check"), v.spelling)
            && ini.writeString(SpellingSection, QStringLiteral("Dictionaries"), v.dictionaries);
}

QString writeError(const QString &path)
{
    // The path takes the place of %1.
    return QStringLiteral("Unable to write to %1").arg(path);
}

} // namespace Settings

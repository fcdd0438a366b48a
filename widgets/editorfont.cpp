#include "editorfont.h"

#include "fontsetup.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QStringList>

namespace EditorFont {

QFont withFixedFallback(QFont font)
{
    // The desktop names an alias ("monospace"); the dialog lists real families.
    static const QString fixed = FontSetup::installedFamily(
            QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    font.setFamilies({ font.family(), fixed });
    return font;
}

QFont asShown(QFont font)
{
    if (!QFontDatabase::hasFamily(font.family()))
        font.setFamily(QFontInfo(withFixedFallback(font)).family());
    // The dialog looks the style up by its name, translated ("Обычный") where
    // the family lists its own ("Book"); one it does not find becomes the first
    // listed, "Bold" as often as not. The family's own name for it is found.
    // An oblique style is slanted, though the database does not call it italic.
    const QStringList styles = QFontDatabase::styles(font.family());
    for (const QString &style : styles) {
        const QFont face = QFontDatabase::font(font.family(), style, 10);
        if (face.weight() == font.weight() && face.italic() == font.italic()) {
            font.setStyleName(style);
            break;
        }
    }
    return font;
}

bool sameFace(const QFont &a, const QFont &b)
{
    return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.weight() == b.weight()
            && a.italic() == b.italic() && a.underline() == b.underline()
            && a.strikeOut() == b.strikeOut();
}

std::optional<QFont> choose(QWidget *parent, const QFont &last)
{
    const QFont shown = asShown(last);
    QFontDialog dialog(shown, parent);
    dialog.setObjectName(QStringLiteral("FontDialog1"));
    if (dialog.exec() != QDialog::Accepted || sameFace(dialog.selectedFont(), shown))
        return std::nullopt;
    return dialog.selectedFont();
}

} // namespace EditorFont

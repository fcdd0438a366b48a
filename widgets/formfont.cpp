#include "formfont.h"

#include "fontsetup.h"

namespace FormFont {

QString requested()
{
    return QStringLiteral("Tahoma");
}

QFont font(int pointSize, bool bold)
{
    // Only what is set here overrides the desktop's font.
    QFont f;
    f.setFamily(FontSetup::installedFamily(requested()));
    if (pointSize > 0)
        f.setPointSize(pointSize);
    if (bold)
        f.setBold(true);
    return f;
}

} // namespace FormFont

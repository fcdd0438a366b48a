#include "fontsetup.h"

#include <QApplication>
#include <QFont>
#include <QHash>

#include <fontconfig/fontconfig.h>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

std::mutex installedMutex;
QHash<QString, QString> installed; // family asked for -> family that draws it

QString matchFamily(const QString &family)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    QString found;
    if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
        // A font may carry several names; the one asked for wins where it is among them.
        FcChar8 *name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            const QString each = QString::fromUtf8(reinterpret_cast<const char *>(name));
            if (i == 0)
                found = each;
            if (each.compare(family, Qt::CaseInsensitive) == 0) {
                found = family;
                break;
            }
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    // No font at all: the toolkit's own search decides.
    return found.isEmpty() ? family : found;
}

} // namespace

// The font library is thread-safe: when the toolkit asks before this thread is
// done, one of the two loads is thrown away and nothing else changes.
FontSetup::FontSetup(const QStringList &families)
    : m_thread([families] {
          FcInit();
          // The names a desktop without settings of its own gives its fonts.
          for (const QString &family : families + QStringList{ u"Sans Serif"_s, u"monospace"_s })
              installedFamily(family);
      })
{
}

FontSetup::~FontSetup()
{
    m_thread.join();
}

void FontSetup::nameTheDesktopFont()
{
    QFont font = QApplication::font();
    const QString family = installedFamily(font.family());
    if (family == font.family())
        return;
    font.setFamily(family);
    QApplication::setFont(font);
}

QString FontSetup::installedFamily(const QString &family)
{
    const std::lock_guard<std::mutex> lock(installedMutex);
    auto it = installed.constFind(family);
    if (it == installed.constEnd())
        it = installed.insert(family, matchFamily(family));
    return *it;
}

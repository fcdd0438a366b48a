#include "toolkitlanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <memory>
#include <vector>

namespace ToolkitLanguage {

namespace {
QString currentLocale;
std::vector<std::unique_ptr<QTranslator>> installed;
} // namespace

void use(const QString &locale)
{
    if (locale == currentLocale && !locale.isEmpty())
        return;
    currentLocale = locale;
    for (const auto &t : installed)
        QCoreApplication::removeTranslator(t.get());
    installed.clear();

    const QLocale l(locale);
    // The engine's error pages, dates and numbers in the toolkit's dialogs.
    QLocale::setDefault(l);
    if (l.language() == QLocale::English || l.language() == QLocale::C)
        return;
        // A program that brings the toolkit along (on Windows) has its
        // translations beside it; elsewhere they are the toolkit's own, and
        // start-up looks nowhere else.
#ifdef Q_OS_WIN
    const QStringList folders = { QCoreApplication::applicationDirPath()
                                          + QStringLiteral("/translations"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath) };
#else
    const QStringList folders = { QLibraryInfo::path(QLibraryInfo::TranslationsPath) };
#endif
    for (const char *catalogue : { "qtbase", "qtwebengine" }) {
        auto t = std::make_unique<QTranslator>();
        const auto loaded = [&](const QString &folder) {
            return t->load(l, QLatin1String(catalogue), QStringLiteral("_"), folder);
        };
        if (std::any_of(folders.begin(), folders.end(), loaded)) {
            QCoreApplication::installTranslator(t.get());
            installed.push_back(std::move(t));
        }
    }
}

QString current()
{
    return currentLocale;
}

} // namespace ToolkitLanguage

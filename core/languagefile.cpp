/*
 * Builds the ordered list of texts a language file sets and helps find such files. texts binds
 * each read from keys() to its target. Right after the last read of the DImage section, and again
 * after all reads, it appends copies that look up a text already in the list and give it to
 * another target. After these come the reads from addedKeys() and the catalogue messages from
 * [Texts]. Each copy's source must already be in the list, so that order is required. The other
 * functions pick the locale, check a list entry against a folder, map a desktop locale to a
 * shipped file, and filter and sort a folder's file names.
 */
#include "languagefile.h"

#include "catalogue.h"
#include "profile.h"

#include <QFileInfo>

#include <algorithm>

namespace Language {

namespace {

// One target (window, object, property) that takes the text already read for the target named by
// the from fields.
struct Copy
{
    const char *window;
    const char *object;
    Property property;
    const char *fromWindow;
    const char *fromObject;
    Property fromProperty;
};

// The image-link and image-with-width dialogs share four labels with the image dialog.
const Copy imageCopies[] = {
    { "TImageLinkF", "Label1", Property::Text, "TImageF", "Label1", Property::Text },
    { "TImageLinkF", "Label4", Property::Text, "TImageF", "Label4", Property::Text },
    { "TImageLinkF", "Label7", Property::Text, "TImageF", "Label7", Property::Text },
    { "TImageLinkF", "CheckBox2", Property::Text, "TImageF", "CheckBox2", Property::Text },
    { "TImageWidthF", "Label1", Property::Text, "TImageF", "Label1", Property::Text },
    { "TImageWidthF", "Label4", Property::Text, "TImageF", "Label4", Property::Text },
    { "TImageWidthF", "Label7", Property::Text, "TImageF", "Label7", Property::Text },
    { "TImageWidthF", "CheckBox2", Property::Text, "TImageF", "CheckBox2", Property::Text },
};

// The editor's tool buttons are hinted with the captions of their menu commands.
const Copy toolButtonCopies[] = {
    { "TForm1", "ToolButton8", Property::ToolTip, "TForm1", "new1", Property::Text },
    { "TForm1", "ToolButton9", Property::ToolTip, "TForm1", "open1", Property::Text },
    { "TForm1", "ToolButton10", Property::ToolTip, "TForm1", "save1", Property::Text },
    { "TForm1", "ToolButton12", Property::ToolTip, "TForm1", "cut1", Property::Text },
    { "TForm1", "ToolButton13", Property::ToolTip, "TForm1", "copy1", Property::Text },
    { "TForm1", "ToolButton14", Property::ToolTip, "TForm1", "paste1", Property::Text },
    { "TForm1", "ToolButton16", Property::ToolTip, "TForm1", "refresh1", Property::Text },
    { "TForm1", "ToolButton18", Property::ToolTip, "TForm1", "CopyAll1", Property::Text },
    { "TForm1", "ToolButton28", Property::ToolTip, "TForm1", "bold1", Property::Text },
    { "TForm1", "ToolButton29", Property::ToolTip, "TForm1", "itallic1", Property::Text },
    { "TForm1", "ToolButton30", Property::ToolTip, "TForm1", "underline1", Property::Text },
    { "TForm1", "ToolButton31", Property::ToolTip, "TForm1", "strikeout1", Property::Text },
    { "TForm1", "ToolButton23", Property::ToolTip, "TForm1", "left1", Property::Text },
    { "TForm1", "ToolButton24", Property::ToolTip, "TForm1", "center1", Property::Text },
    { "TForm1", "ToolButton25", Property::ToolTip, "TForm1", "right1", Property::Text },
    { "TForm1", "ToolButton26", Property::ToolTip, "TForm1", "justify1", Property::Text },
};

// The search runs backwards, so if a source was read more than once its latest text wins. Q_ASSERT
// flags a table entry whose source has not been read. Without the assertion, that target gets an
// empty text. Copies always carry index 0.
template<size_t N> void appendCopies(QList<Assignment> &out, const Copy (&copies)[N])
{
    for (const Copy &c : copies) {
        const auto source = std::find_if(out.crbegin(), out.crend(), [&c](const Assignment &a) {
            return a.window == QLatin1String(c.fromWindow)
                    && a.object == QLatin1String(c.fromObject) && a.property == c.fromProperty;
        });
        Q_ASSERT(source != out.crend());
        out.append({ QLatin1String(c.window), QLatin1String(c.object), c.property, 0,
                     source != out.crend() ? source->text : QString() });
    }
}

// Keeps the tip of a button from showing.

} // namespace

QList<Assignment> texts(const Profile::Document &file)
{
    const std::vector<Key> &table = keys();
    QList<Assignment> out;
    // One assignment per read plus one per copy; addedKeys and the catalogue entries are not
    // counted, so the list may still grow.
    out.reserve(int(table.size()) + int(std::size(imageCopies)) + int(std::size(toolButtonCopies)));
    for (size_t i = 0; i < table.size(); ++i) {
        const Key &k = table[i];
        out.append({ QLatin1String(k.window), QLatin1String(k.object), k.property, k.index,
                     file.readString(QLatin1String(k.section), QLatin1String(k.key),
                                     QString::fromUtf8(k.def)) });
        // Example: if the DImage reads are entries 10 to 14 and entry 15 belongs to another
        // section, the image copies follow entry 14. If DImage is the last section, i + 1 == size
        // triggers instead. With no DImage reads at all, the image copies are never added.
        const bool lastImageRead = qstrcmp(k.section, "DImage") == 0
                && (i + 1 == table.size() || qstrcmp(table[i + 1].section, "DImage") != 0);
        if (lastImageRead)
            appendCopies(out, imageCopies);
    }
    // Added after every read, so the TForm1 menu captions the buttons copy are already in the
    // list.
    appendCopies(out, toolButtonCopies);
    for (const Key &k : addedKeys())
        out.append({ QLatin1String(k.window), QLatin1String(k.object), k.property, k.index,
                     file.readString(QLatin1String(k.section), QLatin1String(k.key),
                                     QString::fromUtf8(k.def)) });
    // A message has no window; its object is the catalogue key, and a missing key gives the
    // built-in text.
    for (const Catalogue::Entry &e : Catalogue::entries())
        out.append({ QString(), QLatin1String(e.key), Property::Message, 0,
                     file.readString(QStringLiteral("Texts"), QLatin1String(e.key),
                                     QString::fromUtf8(e.builtIn)) });
    return out;
}

QString locale(const Profile::Document &file)
{
    const QString name = file.readString(QStringLiteral("Language"), QStringLiteral("Locale"),
                                         QStringLiteral("ru"));
    // An empty Locale= falls back to "ru" as well, not only a missing key.
    return name.isEmpty() ? QStringLiteral("ru") : name;
}

std::optional<QString> filePath(const QString &folder, const QString &listText)
{
    // Rejecting ".", "..", either separator and NUL keeps the path directly inside the folder:
    // "../x.lng" names nothing.
    if (listText.isEmpty() || listText == QLatin1String(".") || listText == QLatin1String("..")
        || listText.contains(u'/') || listText.contains(u'\\') || listText.contains(QChar(0)))
        return std::nullopt;
    const QString path = folder + u'/' + listText;
    // isFile is false for a folder or a name that is not there, so a half-typed entry gives
    // nothing.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

QString shippedFileFor(const QString &localeName)
{
    // Both separators are cut: "uk_UA" and "uk-UA" give "uk" and Ukrainian.lng, "en_GB" gives
    // English.lng, and "de_DE" gives Russian.lng.
    const QString language = localeName.section(u'_', 0, 0).section(u'-', 0, 0).toLower();
    if (language == QLatin1String("uk"))
        return QStringLiteral("Ukrainian.lng");
    if (language == QLatin1String("en"))
        return QStringLiteral("English.lng");
    return QStringLiteral("Russian.lng");
}

QStringList listing(const QStringList &fileNames)
{
    QStringList out;
    for (const QString &name : fileNames) {
        if (name.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
            out.append(name);
    }
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // The exact comparison breaks ties, so "A.lng" comes before "a.lng" and the order never
        // depends on the input order.
        return c != 0 ? c < 0 : a < b; // names that differ only in case keep one order
    });
    return out;
}

} // namespace Language

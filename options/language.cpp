#include "language.h"

#include "accelerators.h"
#include "catalogue.h"
#include "paths.h"
#include "profile.h"
#include "toolkitlanguage.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace Language {

namespace {

// A target that takes the text another target has just been given.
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
class NoTip : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::ToolTip; }
};

QObject *noTip()
{
    static QPointer<NoTip> filter;
    if (!filter)
        filter = new NoTip(qApp);
    return filter;
}

// Looks an object up inside one window without wandering into the dialogs it owns.
QObject *findIn(QObject *parent, const QString &name)
{
    for (QObject *child : parent->children()) {
        if (child->objectName() == name)
            return child;
    }
    for (QObject *child : parent->children()) {
        if (qobject_cast<QDialog *>(child))
            continue;
        if (QObject *found = findIn(child, name))
            return found;
    }
    return nullptr;
}

QHash<QString, QWidget *> windowsByName()
{
    QHash<QString, QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->objectName().isEmpty() && !windows.contains(w->objectName()))
            windows.insert(w->objectName(), w);
    }
    return windows;
}

QObject *target(const QHash<QString, QWidget *> &windows, const Assignment &a)
{
    QWidget *window = windows.value(a.window);
    if (!window || a.object.isEmpty())
        return window;
    return findIn(window, a.object);
}

// A hint shows rich text when its text looks like markup; a file's text is
// shown as it stands.
QString plainTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

void put(QObject *object, const Assignment &a)
{
    switch (a.property) {
    case Property::WindowTitle:
        if (auto w = qobject_cast<QWidget *>(object))
            w->setWindowTitle(a.text);
        break;
    case Property::Text: {
        // A language file's text is never markup, nor a picture to load.
        auto label = qobject_cast<QLabel *>(object);
        if (label)
            label->setTextFormat(Qt::PlainText);
        // Nor does it mark accelerators: an '&' in it is shown as it is.
        const bool marks = qobject_cast<QAction *>(object)
                || qobject_cast<QAbstractButton *>(object) || (label && label->buddy());
        object->setProperty("text", marks ? Accelerators::escaped(a.text) : a.text);
        break;
    }
    case Property::Title: object->setProperty("title", Accelerators::escaped(a.text)); break;
    case Property::TabText: {
        auto page = qobject_cast<QWidget *>(object);
        for (QWidget *p = page ? page->parentWidget() : nullptr; p; p = p->parentWidget()) {
            if (auto tabs = qobject_cast<QTabWidget *>(p)) {
                tabs->setTabText(tabs->indexOf(page), Accelerators::escaped(a.text));
                break;
            }
        }
        break;
    }
    case Property::ToolTip:
        // A menu's hint is its command's in the menu bar, shown in the status bar.
        if (auto menu = qobject_cast<QMenu *>(object)) {
            menu->menuAction()->setStatusTip(a.text);
            break;
        }
        object->setProperty("toolTip", plainTip(a.text));
        // An action without a tip of its own offers its caption as one; an
        // empty hint means no tip at all on its buttons.
        if (auto action = qobject_cast<QAction *>(object)) {
            for (QObject *associated : action->associatedObjects()) {
                if (auto button = qobject_cast<QToolButton *>(associated)) {
                    if (a.text.isEmpty())
                        button->installEventFilter(noTip());
                    else
                        button->removeEventFilter(noTip());
                }
            }
        }
        break;
    case Property::Message: break; // not a widget's text: apply() hands it to the catalogue
    case Property::ItemText:
        if (auto combo = qobject_cast<QComboBox *>(object); combo && a.index < combo->count())
            combo->setItemText(a.index, a.text);
        break;
    }
}

} // namespace

QList<Assignment> texts(const Profile::Document &file)
{
    const std::vector<Key> &table = keys();
    QList<Assignment> out;
    out.reserve(int(table.size()) + int(std::size(imageCopies)) + int(std::size(toolButtonCopies)));
    for (size_t i = 0; i < table.size(); ++i) {
        const Key &k = table[i];
        out.append({ QLatin1String(k.window), QLatin1String(k.object), k.property, k.index,
                     file.readString(QLatin1String(k.section), QLatin1String(k.key),
                                     QString::fromUtf8(k.def)) });
        const bool lastImageRead = qstrcmp(k.section, "DImage") == 0
                && (i + 1 == table.size() || qstrcmp(table[i + 1].section, "DImage") != 0);
        if (lastImageRead)
            appendCopies(out, imageCopies);
    }
    appendCopies(out, toolButtonCopies);
    for (const Key &k : addedKeys())
        out.append({ QLatin1String(k.window), QLatin1String(k.object), k.property, k.index,
                     file.readString(QLatin1String(k.section), QLatin1String(k.key),
                                     QString::fromUtf8(k.def)) });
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
    return name.isEmpty() ? QStringLiteral("ru") : name;
}

std::optional<QString> filePath(const QString &folder, const QString &listText)
{
    if (listText.isEmpty() || listText == QLatin1String(".") || listText == QLatin1String("..")
        || listText.contains(u'/') || listText.contains(u'\\') || listText.contains(QChar(0)))
        return std::nullopt;
    const QString path = folder + u'/' + listText;
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

QString shippedFileFor(const QString &localeName)
{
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
        return c != 0 ? c < 0 : a < b; // names that differ only in case keep one order
    });
    return out;
}

std::optional<QStringList> list(const QString &folder)
{
    const auto names = Paths::visibleFiles(folder);
    if (!names)
        return std::nullopt;
    return listing(*names);
}

void apply(const QList<Assignment> &texts)
{
    const auto windows = windowsByName();
    QSet<QWidget *> touched;
    for (const Assignment &a : texts) {
        if (a.property == Property::Message) {
            Catalogue::set(a.object, a.text);
            continue;
        }
        if (QObject *object = target(windows, a)) {
            put(object, a);
            touched.insert(windows.value(a.window));
        }
    }
    for (QWidget *window : std::as_const(touched))
        for (QMenuBar *bar : window->findChildren<QMenuBar *>())
            Accelerators::assign(bar);
    // A window that cannot be resized grows where a longer text would be cut off.
    for (QWidget *window : std::as_const(touched)) {
        QLayout *layout = window->layout();
        if (window->minimumSize() != window->maximumSize() || !layout
            || layout->sizeConstraint() == QLayout::SetFixedSize)
            continue;
        const QSize need = window->sizeHint();
        if (need.width() > window->width() || need.height() > window->height())
            window->setFixedSize(window->size().expandedTo(need));
    }
    // Texts shown from the catalogue (a caption, a button's colour name) follow the language
    // now, not when they are next set.
    QEvent change(QEvent::LanguageChange);
    for (QWidget *window : QApplication::topLevelWidgets())
        QCoreApplication::sendEvent(window, &change);
}

QList<Assignment> missingTargets(const QList<Assignment> &texts)
{
    const auto windows = windowsByName();
    QList<Assignment> missing;
    for (const Assignment &a : texts) {
        if (a.property == Property::Message)
            continue;
        QObject *object = target(windows, a);
        const bool listEntry = a.property == Property::ItemText;
        auto combo = qobject_cast<QComboBox *>(object);
        if (!object || (listEntry && (!combo || a.index >= combo->count())))
            missing.append(a);
    }
    return missing;
}

void applyFile(const QString &path)
{
    const Profile::File file(path);
    ToolkitLanguage::use(locale(file.document()));
    apply(texts(file.document()));
}

} // namespace Language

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

namespace Language {

namespace {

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
            // Hints go to tool bar buttons only, whose caption shows where the
            // bar runs out of room: it says what the tip says.
            if (!a.text.isEmpty())
                action->setText(Accelerators::escaped(a.text));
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
    // A window that cannot be resized grows where a longer text would be cut
    // off, and only then: fields give up their spare width first.
    for (QWidget *window : std::as_const(touched)) {
        QLayout *layout = window->layout();
        if (window->minimumSize() != window->maximumSize() || !layout
            || layout->sizeConstraint() == QLayout::SetFixedSize)
            continue;
        // The layouts learn of new texts only once events run: measure afresh now.
        for (QWidget *child : window->findChildren<QWidget *>())
            child->updateGeometry();
        for (QLayout *inner : window->findChildren<QLayout *>())
            inner->invalidate();
        // Back to its own size when shorter texts come again.
        static const char *const ownSize = "vxOwnSize";
        if (!window->property(ownSize).isValid())
            window->setProperty(ownSize, window->size());
        const QSize size = window->property(ownSize).toSize().expandedTo(window->minimumSizeHint());
        if (size != window->size())
            window->setFixedSize(size);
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

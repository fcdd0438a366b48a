/*
 * A tool button that shows a held ColorValue and drops down a menu to change it. The menu is built
 * once, on first show: an automatic entry for the default colour, a grid of standard swatches
 * inside a QWidgetAction, a submenu of system palette roles, and an entry that opens a colour
 * dialog. Every choice goes through select, which stores and shows the value and emits
 * colorChanged; setColorValue alone changes it silently. Arrow keys over the grid are handled by
 * an event filter on the menu, with m_current marking the highlighted swatch. Texts come from the
 * catalogue and are set again on a language change.
 */
#include "ColorButton.h"
#include "catalogue.h"

#include <QColorDialog>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

namespace {

// Both the grid layout and the arrow-key row arithmetic use this width, so they always agree.
constexpr int SwatchColumns = 8;

// Pairs a palette role with the catalogue key of its menu text.
struct SystemRole
{
    QPalette::ColorRole role;
    const char *key; // its name in the catalogue
};

// The system submenu lists its entries in this order, and retitle matches texts to those entries
// by this index.
constexpr SystemRole systemRoles[] = {
    { QPalette::Window, "ColorWindow" },
    { QPalette::WindowText, "ColorWindowText" },
    { QPalette::Base, "ColorBase" },
    { QPalette::Text, "ColorText" },
    { QPalette::Button, "ColorButton" },
    { QPalette::ButtonText, "ColorButtonText" },
    { QPalette::Highlight, "ColorHighlight" },
    { QPalette::HighlightedText, "ColorHighlightedText" },
    { QPalette::ToolTipBase, "ColorToolTip" },
    { QPalette::ToolTipText, "ColorToolTipText" },
};

// A 14-pixel square of the colour with a gray outline, used for the button, the grid cells and the
// system entries.
QIcon swatch(const QColor &color)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(color);
    QPainter p(&pixmap);
    p.setPen(Qt::gray);
    // With a one-pixel pen, a 13-by-13 rect reaches pixel 13, so the outline runs along all four
    // edges.
    p.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

} // namespace

ColorButton::ColorButton(QWidget *parent) : QToolButton(parent), m_menu(new QMenu(this))
{
    // With InstantPopup, any click on the button opens the menu; the button has no action of its
    // own.
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMenu(m_menu);
    // Forty swatch buttons per colour button are made when first dropped down,
    // not while the program starts.
    connect(m_menu, &QMenu::aboutToShow, this, &ColorButton::fillPalette);
    // Uses setColorValue rather than select, so construction emits no colorChanged.
    setColorValue(ColorValue::defaultColor());
}

QMenu *ColorButton::palette()
{
    // Builds the menu so callers see it whole before its first show; fillPalette returns at once
    // if the menu is already built.
    fillPalette();
    return m_menu;
}

void ColorButton::fillPalette()
{
    // aboutToShow fires on every drop-down; a non-empty menu means it is already built.
    if (!m_menu->isEmpty())
        return;
    // The text stays empty until retitle, at the end of filling, sets it from the catalogue.
    QAction *automatic = m_menu->addAction(QString());
    automatic->setObjectName(QStringLiteral("Automatic"));
    m_automatic = automatic;
    connect(automatic, &QAction::triggered, this, [this] { select(ColorValue::defaultColor()); });
    m_menu->addSeparator();

    static const QRgb standard[] = {
        0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
        0x800000, 0xFF6600, 0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080,
        0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x969696,
        0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0,
        0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
    };
    auto grid = new QWidget(m_menu);
    auto layout = new QGridLayout(grid);
    layout->setSpacing(2);
    // Row and column come from the index: index 13 goes to row 1, column 5.
    for (int i = 0; i < int(std::size(standard)); ++i) {
        const QColor color = QColor::fromRgb(standard[i]);
        auto cell = new QToolButton(grid);
        // color.name() is "#rrggbb"; dropping the '#' and upper-casing gives names like
        // StandardRRGGBB.
        cell->setObjectName(QStringLiteral("Standard%1").arg(color.name().mid(1).toUpper()));
        cell->setIcon(swatch(color));
        cell->setAutoRaise(true);
        cell->setToolTip(color.name().toUpper());
        connect(cell, &QToolButton::clicked, this, [this, color] {
            // A click inside the embedded widget does not close the menu by itself, so it is
            // closed before the value changes.
            m_menu->close();
            select(color);
        });
        layout->addWidget(cell, i / SwatchColumns, i % SwatchColumns);
        // m_swatches follows the table order; m_current and the event filter index into it.
        m_swatches << cell;
    }
    auto gridAction = new QWidgetAction(m_menu);
    gridAction->setDefaultWidget(grid);
    m_menu->addAction(gridAction);
    // Kept so the hover handler and the event filter can tell when the grid is the active entry.
    m_swatchAction = gridAction;
    // The keys reach the swatches as they reach the toolkit's own colour grid:
    // the arrows walk them, Enter or Space takes one. Up from the top row and
    // down from the bottom one go on to the menu's commands.
    m_menu->installEventFilter(this);
    connect(m_menu, &QMenu::hovered, this, [this, grid](QAction *action) {
        if (action != m_swatchAction) {
            // Moving to any other entry drops the key highlight from the grid.
            setCurrentSwatch(-1);
        } else if (m_current < 0 && !grid->rect().contains(grid->mapFromGlobal(QCursor::pos()))) {
            // Come to by the keys: from above to the top row, from below to the bottom one.
            const bool fromBelow = m_menu->actions().indexOf(m_lastHovered)
                    > m_menu->actions().indexOf(m_swatchAction);
            // With 40 swatches, arriving from below highlights 40 - 8 = 32, the first cell of the
            // bottom row. If m_lastHovered is null, indexOf gives -1, so the top row is used.
            setCurrentSwatch(fromBelow ? int(m_swatches.size()) - SwatchColumns : 0);
        }
        // Remembered so the next arrival at the grid can tell which direction it came from.
        m_lastHovered = action;
    });
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        // Cleared on hide so the next opening starts without a highlight and without a previous
        // entry.
        setCurrentSwatch(-1);
        m_lastHovered = nullptr;
    });

    m_system = m_menu->addMenu(QString());
    for (const SystemRole &r : systemRoles) {
        // The icon takes the role's colour from the application palette at the time the menu is
        // built.
        QAction *a =
                m_system->addAction(swatch(QGuiApplication::palette().color(r.role)), QString());
        const QPalette::ColorRole role = r.role;
        // Selecting stores a system value for the role, not the RGB shown in the icon.
        connect(a, &QAction::triggered, this, [this, role] { select(ColorValue::system(role)); });
    }

    m_menu->addSeparator();
    m_other = m_menu->addAction(QString());
    m_other->setObjectName(QStringLiteral("Other"));
    connect(m_other, &QAction::triggered, this, &ColorButton::chooseOther);
    retitle();
}

void ColorButton::retitle()
{
    // Before the first fill there are no entries to rename; fillPalette calls retitle itself once
    // it has built them.
    if (!m_automatic)
        return;
    m_automatic->setText(Catalogue::text("ColorAutomatic"));
    m_automatic->setToolTip(Catalogue::text("ColorAutomatic"));
    m_system->setTitle(Catalogue::text("ColorSystem"));
    const QList<QAction *> roles = m_system->actions();
    // Bounded by both counts, so a short submenu cannot index past its list of actions.
    for (int i = 0; i < int(std::size(systemRoles)) && i < roles.size(); ++i)
        roles[i]->setText(Catalogue::text(systemRoles[i].key));
    m_other->setText(Catalogue::text("ColorOther"));
    m_other->setToolTip(Catalogue::text("ColorOtherHint"));
}

void ColorButton::changeEvent(QEvent *event)
{
    // Another language: the texts already shown follow it.
    if (event->type() == QEvent::LanguageChange) {
        // Re-reads the short automatic text shown on the button itself.
        setColorValue(m_value);
        retitle();
    }
    QToolButton::changeEvent(event);
}

bool ColorButton::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses while a swatch has the key highlight and the grid is the active entry are
    // handled here; everything else takes the default path.
    if (watched != m_menu || event->type() != QEvent::KeyPress || m_current < 0
        || m_menu->activeAction() != m_swatchAction)
        return QToolButton::eventFilter(watched, event);
    const int count = int(m_swatches.size());
    const int column = m_current % SwatchColumns;
    int next = m_current;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    // In the left column the highlight stays put: from 8 (column 0), Left stays at 8; from 9, it
    // goes to 8.
    case Qt::Key_Left: next = column > 0 ? m_current - 1 : m_current; break;
    case Qt::Key_Right:
        next = column + 1 < SwatchColumns && m_current + 1 < count ? m_current + 1 : m_current;
        break;
    case Qt::Key_Up:
        if (m_current < SwatchColumns)
            return false; // on to the command above
        next = m_current - SwatchColumns;
        break;
    case Qt::Key_Down:
        // From 35, 35 + 8 = 43 is not below 40, so the menu takes the key and moves down.
        if (m_current + SwatchColumns >= count)
            return false;
        next = m_current + SwatchColumns;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // click() runs the same handler as a mouse click: it closes the menu and selects the colour.
    case Qt::Key_Space: m_swatches[m_current]->click(); return true;
    // Esc and other keys go on to the menu.
    default: return false;
    }
    setCurrentSwatch(next);
    return true;
}

void ColorButton::setCurrentSwatch(int index)
{
    if (index == m_current)
        return;
    // The swatch the keys are on stands raised, as a button under the mouse does.
    if (m_current >= 0)
        m_swatches[m_current]->setAutoRaise(true);
    m_current = index;
    if (m_current >= 0)
        m_swatches[m_current]->setAutoRaise(false);
}

void ColorButton::setColorValue(const ColorValue &value)
{
    m_value = value;
    // ColorCode::rgb resolves the value, including default and system kinds, to a colour for the
    // icon.
    setIcon(swatch(ColorCode::rgb(value)));
    setText(value.kind() == ColorValue::Kind::Default
                    ? Catalogue::text("ColorAutomaticShort")
                    : QStringLiteral("#") + ColorCode::html(value));
}

void ColorButton::select(const ColorValue &value)
{
    setColorValue(value);
    // setColorValue is silent, so programmatic updates emit nothing; only a user choice does.
    emit colorChanged(value);
}

void ColorButton::chooseOther()
{
    // The dialog opens preset to the current colour. Cancelling keeps the value; accepting emits
    // colorChanged even for the same colour.
    QColorDialog dialog(ColorCode::rgb(m_value), this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (dialog.exec() == QDialog::Accepted)
        select(dialog.selectedColor());
}

/*
 * Each link prompt goes through asked, which shows a caption and prompt from the catalogue through
 * m_ask and turns a given value into a tag with the matching Tags function, giving nothing on
 * Cancel. The colour prompt prefers m_pickColor and otherwise opens one colour dialog, made on
 * first use and kept for later calls.
 */
#include "TagPrompts.h"

#include "catalogue.h"
#include "colorcode.h"
#include "inputbox.h"
#include "tags.h"

#include <QColorDialog>

TagPrompts::TagPrompts(QWidget *window) : QObject(window), m_window(window)
{
    // The default asks over the window given to the constructor; setAsk replaces it.
    m_ask = [this](const QString &caption, const QString &prompt) {
        return inputBox(m_window, caption, prompt);
    };
}

std::optional<QString> TagPrompts::asked(const char *caption, const char *prompt,
                                         QString (*tag)(const QString &)) const
{
    const std::optional<QString> value = m_ask(Catalogue::text(caption), Catalogue::text(prompt));
    if (!value)
        return std::nullopt;
    return tag(*value);
}

std::optional<QString> TagPrompts::userLink() const
{
    return asked("UserLinkTitle", "UserLinkPrompt", Tags::userLink);
}

std::optional<QString> TagPrompts::rubricLink() const
{
    return asked("RubricLinkTitle", "RubricLinkPrompt", Tags::rubricLink);
}

std::optional<QString> TagPrompts::fileLink() const
{
    return asked("FileLinkTitle", "FileLinkPrompt", Tags::fileLink);
}

std::optional<QString> TagPrompts::articleLink() const
{
    return asked("ArticleLinkTitle", "ArticleLinkPrompt", Tags::articleLink);
}

std::optional<QString> TagPrompts::color()
{
    if (m_pickColor) {
        const std::optional<QColor> picked = m_pickColor();
        return picked ? std::optional<QString>(ColorCode::html(*picked)) : std::nullopt;
    }
    if (!m_colorDialog) {
        // The dialog is created once with the window as parent, so its current colour stays
        // between calls and it is deleted with the window.
        m_colorDialog = new QColorDialog(Qt::black, m_window);
        m_colorDialog->setObjectName(QStringLiteral("ColorDialogText"));
    }
    if (m_colorDialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return ColorCode::html(m_colorDialog->selectedColor());
}

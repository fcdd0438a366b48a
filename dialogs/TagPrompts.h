#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QColorDialog;
class QWidget;

// The tags whose one value is asked in an input box (a login, an ID) or the
// colour dialog: asks over the window and gives the tag, nothing on Cancel.
class TagPrompts : public QObject
{
    Q_OBJECT
public:
    explicit TagPrompts(QWidget *window);

    // What asks for a value; the input box unless replaced.
    using Ask =
            std::function<std::optional<QString>(const QString &caption, const QString &prompt)>;
    void setAsk(Ask ask) { m_ask = std::move(ask); }
    // What picks a colour; the colour dialog unless replaced.
    using PickColor = std::function<std::optional<QColor>()>;
    void setPickColor(PickColor pick) { m_pickColor = std::move(pick); }

    std::optional<QString> userLink() const;
    std::optional<QString> rubricLink() const;
    std::optional<QString> fileLink() const;
    std::optional<QString> articleLink() const;
    // The colour's HTML code.
    std::optional<QString> color();

private:
    std::optional<QString> asked(const char *caption, const char *prompt,
                                 QString (*tag)(const QString &)) const;

    QWidget *m_window;
    Ask m_ask;
    PickColor m_pickColor;
    QColorDialog *m_colorDialog = nullptr;
};

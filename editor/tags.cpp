/*
 * Holds the keyword list and builds link tags by putting their parts between carets.
 */
#include "tags.h"

namespace Tags {

// Built once on first use; the returned reference stays valid for the program's run.
const QStringList &KeywordList()
{
    static const QStringList list = {
        QStringLiteral("br"),      QStringLiteral("u"),         QStringLiteral("r"),
        QStringLiteral("f"),       QStringLiteral("url"),       QStringLiteral("run"),
        QStringLiteral("scroll"),  QStringLiteral("slide"),     QStringLiteral("alternate"),
        QStringLiteral("left"),    QStringLiteral("right"),     QStringLiteral("jpg"),
        QStringLiteral("jpeg"),    QStringLiteral("gif"),       QStringLiteral("png"),
        QStringLiteral("jpgo"),    QStringLiteral("jpego"),     QStringLiteral("gifo"),
        QStringLiteral("pngo"),    QStringLiteral("hr"),        QStringLiteral("left"),
        QStringLiteral("right"),   QStringLiteral("center"),    QStringLiteral("justify"),
        QStringLiteral("n"),       QStringLiteral("bold"),      QStringLiteral("italic"),
        QStringLiteral("underline"), QStringLiteral("serif"),   QStringLiteral("arial"),
        QStringLiteral("text"),    QStringLiteral("bolder"),    QStringLiteral("lighter"),
        QStringLiteral("normal"),  QStringLiteral("line-throught"), QStringLiteral("blink"),
        QStringLiteral("overline"),
    };
    return list;
}

QString userLink(const QString &login)
{
    // userLink("x") gives "^u:x^".
    return QStringLiteral("^u:") + login + u'^';
}

QString rubricLink(const QString &id)
{
    // rubricLink("12") gives "^r12^"; the identifier follows the letter with no separator.
    return QStringLiteral("^r") + id + u'^';
}

QString fileLink(const QString &id)
{
    return QStringLiteral("^f") + id + u'^';
}

QString articleLink(const QString &id)
{
    // articleLink("5") gives "^text5^".
    return QStringLiteral("^text") + id + u'^';
}

QString link(const QString &address, const QString &text)
{
    // link("a", "b") gives "^url^a^b^", with a caret between the address and the text and one
    // closing the tag.
    return QStringLiteral("^url^") + address + u'^' + text + u'^';
}

} // namespace Tags

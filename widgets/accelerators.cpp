#include "accelerators.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <vector>

namespace Accelerators {

QString escaped(const QString &caption)
{
    QString out = caption;
    out.replace(u'&', QStringLiteral("&&"));
    return out;
}

QString plain(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&&" is one '&', "&x" an x; a lone '&' at the end marks nothing.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

QStringList assign(const QStringList &captions)
{
    // Passes over the whole menu, best places first, so one caption's second
    // choice never takes another's first letter.
    const auto candidate = [](const QString &c, qsizetype i, int pass) {
        if (!c[i].isLetterOrNumber())
            return false;
        const bool first = i == 0 || !c[i - 1].isLetterOrNumber();
        switch (pass) {
        case 0:
            return first && c.left(i).trimmed().isEmpty();
        case 1:
            return first;
        default:
            return true;
        }
    };
    std::vector<qsizetype> at(captions.size(), -1);
    QString used;
    for (int pass = 0; pass < 3; ++pass) {
        for (qsizetype n = 0; n < captions.size(); ++n) {
            if (at[n] >= 0)
                continue;
            const QString &c = captions[n];
            for (qsizetype i = 0; i < c.size(); ++i) {
                if (!candidate(c, i, pass))
                    continue;
                const QChar key = c[i].toLower();
                if (used.contains(key))
                    continue;
                used += key;
                at[n] = i;
                break;
            }
        }
    }
    QStringList out;
    for (qsizetype n = 0; n < captions.size(); ++n) {
        const QString &c = captions[n];
        out << (at[n] < 0 ? escaped(c)
                          : escaped(c.left(at[n])) + u'&' + escaped(c.mid(at[n])));
    }
    return out;
}

namespace {

void assign(const QList<QAction *> &actions)
{
    QList<QAction *> named;
    QStringList captions;
    for (QAction *a : actions) {
        if (a->isSeparator())
            continue;
        named << a;
        captions << plain(a->text());
    }
    const QStringList marked = Accelerators::assign(captions);
    for (qsizetype i = 0; i < named.size(); ++i) {
        named[i]->setText(marked[i]);
        if (QMenu *sub = named[i]->menu())
            assign(sub->actions());
    }
}

} // namespace

void assign(QMenuBar *bar)
{
    assign(bar->actions());
}

} // namespace Accelerators

#include "accelerators.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <functional>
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

QStringList assign(const QStringList &captions, const QSet<QChar> &taken)
{
    const auto candidate = [](const QString &c, qsizetype i, int pass) {
        if (!c[i].isLetterOrNumber())
            return false;
        const bool first = i == 0 || !c[i - 1].isLetterOrNumber();
        switch (pass) {
        case 0: return first && c.left(i).trimmed().isEmpty();
        case 1: return first;
        default: return true;
        }
    };
    // Each caption's places, the best first: its first letter, the first
    // letters of its other words, then any letter or digit.
    const qsizetype count = captions.size();
    std::vector<std::vector<std::vector<qsizetype>>> places(count,
                                                            std::vector<std::vector<qsizetype>>(3));
    for (qsizetype n = 0; n < count; ++n) {
        for (qsizetype i = 0; i < captions[n].size(); ++i) {
            for (int pass = 0; pass < 3; ++pass) {
                if (candidate(captions[n], i, pass)) {
                    places[n][pass].push_back(i);
                    break;
                }
            }
        }
    }
    const auto key = [&](qsizetype n, qsizetype i) { return captions[n][i].toLower(); };
    std::vector<qsizetype> at(count, -1);
    QHash<QChar, qsizetype> owner;
    for (const QChar letter : taken)
        owner.insert(letter, -1);
    // Passes over the whole menu, best places first, so one caption's second
    // choice never takes another's first letter.
    for (int pass = 0; pass < 3; ++pass) {
        for (qsizetype n = 0; n < count; ++n) {
            if (at[n] >= 0)
                continue;
            for (qsizetype i : places[n][pass]) {
                if (!owner.contains(key(n, i))) {
                    owner.insert(key(n, i), n);
                    at[n] = i;
                    break;
                }
            }
        }
    }
    // A caption left without a letter may take one whose caption can move
    // to another letter still free, and so on down the chain.
    std::function<bool(qsizetype, QSet<QChar> &)> claim = [&](qsizetype n, QSet<QChar> &seen) {
        for (const auto &pass : places[n]) {
            for (qsizetype i : pass) {
                const QChar k = key(n, i);
                if (seen.contains(k))
                    continue;
                seen.insert(k);
                if (!owner.contains(k) || (owner.value(k) >= 0 && claim(owner.value(k), seen))) {
                    owner.insert(k, n);
                    at[n] = i;
                    return true;
                }
            }
        }
        return false;
    };
    for (qsizetype n = 0; n < count; ++n) {
        if (at[n] < 0) {
            QSet<QChar> seen;
            claim(n, seen);
        }
    }
    QStringList out;
    for (qsizetype n = 0; n < count; ++n) {
        const QString &c = captions[n];
        out << (at[n] < 0 ? escaped(c) : escaped(c.left(at[n])) + u'&' + escaped(c.mid(at[n])));
    }
    return out;
}

namespace {

void assign(const QList<QAction *> &actions, const QSet<QChar> &taken = {})
{
    QList<QAction *> named;
    QStringList captions;
    for (QAction *a : actions) {
        if (a->isSeparator())
            continue;
        named << a;
        captions << plain(a->text());
    }
    const QStringList marked = Accelerators::assign(captions, taken);
    for (qsizetype i = 0; i < named.size(); ++i) {
        named[i]->setText(marked[i]);
        if (QMenu *sub = named[i]->menu())
            assign(sub->actions());
    }
}

} // namespace

QSet<QChar> altLetters(const QWidget *window)
{
    QSet<QChar> letters;
    if (!window)
        return letters;
    for (const QAction *action : window->findChildren<QAction *>()) {
        for (const QKeySequence &key : action->shortcuts()) {
            if (key.count() != 1 || key[0].keyboardModifiers() != Qt::AltModifier)
                continue;
            const int k = key[0].key();
            if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
                letters.insert(QChar(k).toLower());
        }
    }
    return letters;
}

void assign(QMenuBar *bar)
{
    // Inside an open menu a letter alone chooses, so only the bar's titles meet the shortcuts.
    assign(bar->actions(), altLetters(bar->window()));
}

} // namespace Accelerators

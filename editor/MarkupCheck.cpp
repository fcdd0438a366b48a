#include "MarkupCheck.h"

#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>

#include <algorithm>

namespace {

// A large page is read again once typing has paused this long.
constexpr int PauseMs = 300;

// The problems of the page whose raw text (lines between paragraph
// separators) is given, at their places in that text.
QList<MarkupCheck::Mark> marksOf(const QString &raw)
{
    // The site takes the lines joined: the grammar reads them so.
    QString ready;
    ready.reserve(raw.size());
    QList<qsizetype> breaks; // ready-text offsets where a line break stood
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == QChar::ParagraphSeparator || c == u'\n') {
            breaks.append(ready.size());
            continue;
        }
        ready += c;
    }
    // A place in the ready text back in the document: each break before it counts one.
    const auto place = [&breaks](qsizetype offset, bool isEnd) {
        const auto it = isEnd ? std::lower_bound(breaks.begin(), breaks.end(), offset)
                              : std::upper_bound(breaks.begin(), breaks.end(), offset);
        return int(offset + (it - breaks.begin()));
    };
    QList<MarkupCheck::Mark> marks;
    for (const Grammar::Finding &f : Grammar::problems(ready))
        marks.append({ place(f.span.start, false), place(f.span.end(), true), f });
    return marks;
}

} // namespace

MarkupCheck::MarkupCheck(QTextDocument *document, QObject *parent)
    : QObject(parent), m_document(document)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MarkupCheck::check);
    checkNow();
}

MarkupCheck::~MarkupCheck() = default;

void MarkupCheck::textChanged(int position, int removed, int added)
{
    ++m_generation;
    // Until the page is read again, the marks move with the text; one the
    // change touched goes.
    const int delta = added - removed;
    // Only the marks after the change move: most keys move none.
    const auto firstAfter = std::find_if(m_marks.cbegin(), m_marks.cend(),
                                         [position](const Mark &m) { return m.end > position; });
    const bool changed = firstAfter != m_marks.cend();
    if (changed) {
        QList<Mark> moved(m_marks.cbegin(), firstAfter);
        for (auto it = firstAfter; it != m_marks.cend(); ++it)
            if (it->start >= position + removed)
                moved.append({ it->start + delta, it->end + delta, it->finding });
        m_marks = moved;
    }
    const bool small = m_document && m_document->characterCount() <= ReadAtOnce;
    m_timer.start(small ? 0 : PauseMs);
    if (changed)
        emit marksChanged();
}

void MarkupCheck::checkNow()
{
    m_timer.stop();
    if (!m_document)
        return;
    takeResult(m_generation, marksOf(m_document->toRawText()));
}

void MarkupCheck::check()
{
    if (!m_document)
        return;
    if (m_document->characterCount() <= ReadAtOnce) {
        checkNow();
        return;
    }
    if (m_running) {
        // One read at a time; the next starts when this one is back.
        m_timer.start(PauseMs);
        return;
    }
    m_running = true;
    const quint64 generation = m_generation;
    QPointer<MarkupCheck> self(this);
    QThreadPool::globalInstance()->start([self, generation, raw = m_document->toRawText()] {
        QList<Mark> marks = marksOf(raw);
        if (!self)
            return;
        QMetaObject::invokeMethod(
                self.data(),
                [self, generation, marks = std::move(marks)]() mutable {
                    if (self)
                        self->takeResult(generation, std::move(marks));
                },
                Qt::QueuedConnection);
    });
}

void MarkupCheck::takeResult(quint64 generation, QList<Mark> marks)
{
    m_running = false;
    if (generation != m_generation)
        return; // the page changed meanwhile; the timer reads it again
    m_marks = std::move(marks);
    emit marksChanged();
}

QList<MarkupCheck::Mark> MarkupCheck::marksBetween(int from, int to) const
{
    QList<Mark> out;
    // Marks are in order of their starts; a long one may reach far.
    for (const Mark &m : m_marks) {
        if (m.start >= to)
            break;
        if (m.end > from)
            out.append(m);
    }
    return out;
}

const MarkupCheck::Mark *MarkupCheck::markAt(int position) const
{
    for (const Mark &m : m_marks) {
        if (m.start > position)
            break;
        // The caret just after a span stands in it, as after a word being typed.
        if (position <= m.end)
            return &m;
    }
    return nullptr;
}

const MarkupCheck::Mark *MarkupCheck::nextMark(int position) const
{
    if (m_marks.isEmpty())
        return nullptr;
    for (const Mark &m : m_marks)
        if (m.start > position)
            return &m;
    return &m_marks.front();
}

const MarkupCheck::Mark *MarkupCheck::previousMark(int position) const
{
    if (m_marks.isEmpty())
        return nullptr;
    for (auto it = m_marks.rbegin(); it != m_marks.rend(); ++it)
        if (it->start < position)
            return &*it;
    return &m_marks.back();
}

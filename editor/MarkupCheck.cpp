#include "MarkupCheck.h"

#include "readytext.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QThreadPool>

#include <algorithm>

namespace {

// A large page is read again once typing has paused this long.
constexpr int PauseMs = 300;

// The problems of the page whose raw text (lines between paragraph
// separators) is given, at their places in that text; with a ready text of
// at most keepUpTo characters, the reading itself too, every tag of it.
QList<MarkupCheck::Mark> marksOf(const QString &raw, qsizetype keepUpTo,
                                 std::shared_ptr<const Grammar::Reading> *kept)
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
    // A place in the ready text back in the document, on the line it stands on:
    // an end at a line's end stays on that line.
    const auto place = [&breaks](qsizetype offset, bool isEnd) {
        const auto it = isEnd ? std::lower_bound(breaks.begin(), breaks.end(), offset)
                              : std::upper_bound(breaks.begin(), breaks.end(), offset);
        return int(pagePlace(offset, it - breaks.begin()));
    };
    QList<MarkupCheck::Mark> marks;
    std::shared_ptr<Grammar::Reading> reading;
    if (ready.size() <= keepUpTo)
        reading = std::make_shared<Grammar::Reading>();
    Grammar::Reader reader(ready);
    Grammar::Tag tag;
    // One more than kept tells that there are more; a reading kept goes on to the end.
    while ((reading || marks.size() <= MarkupCheck::Kept) && reader.next(tag)) {
        if (reading)
            reading->tags.append(tag);
        if (marks.size() > MarkupCheck::Kept)
            continue;
        const int tagStart = place(tag.whole.start, false);
        const int tagEnd = place(tag.whole.end(), true);
        for (const Grammar::Finding &f : tag.findings)
            marks.append(
                    { place(f.span.start, false), place(f.span.end(), true), f, tagStart, tagEnd });
    }
    if (reading) {
        reading->text = std::move(ready);
        *kept = std::move(reading);
    }
    std::stable_sort(marks.begin(), marks.end(),
                     [](const MarkupCheck::Mark &a, const MarkupCheck::Mark &b) {
                         return a.start < b.start;
                     });
    return marks;
}

// Marks that show the same: the spans in the ready text are left out, as
// the marks moved with a change keep their old ones.
bool samePlaces(const QList<MarkupCheck::Mark> &a, const QList<MarkupCheck::Mark> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const MarkupCheck::Mark &x, const MarkupCheck::Mark &y) {
                          return x.start == y.start && x.end == y.end
                                  && x.finding.problem == y.finding.problem
                                  && x.finding.detail == y.finding.detail;
                      });
}

// Moves the marks after a change by its length; those it touched go, and
// the tags the change fell into grow or shrink with it. True when one went.
bool moveMarks(QList<MarkupCheck::Mark> &marks, int position, int removed, int added)
{
    const int delta = added - removed;
    const qsizetype before = marks.size();
    marks.removeIf([&](const MarkupCheck::Mark &m) {
        return m.end > position && m.start < position + removed;
    });
    for (MarkupCheck::Mark &m : marks) {
        if (m.tagEnd < position)
            continue;
        if (m.start >= position + removed) {
            m.start += delta;
            m.end += delta;
        }
        if (m.tagStart >= position + removed)
            m.tagStart += delta;
        m.tagEnd = std::max(position, m.tagEnd + delta);
    }
    return marks.size() != before;
}

} // namespace

MarkupCheck::MarkupCheck(QTextDocument *document, QObject *parent)
    : QObject(parent), m_document(document)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MarkupCheck::check);
    if (document) {
        m_revision = document->revision();
        connect(document, &QTextDocument::contentsChange, this, &MarkupCheck::contentsChanged);
    }
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(HoldMs);
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        m_holding = false;
        showMarks();
    });
    readNow();
}

void MarkupCheck::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    ++m_generation; // a read under way belongs to the page as it was
    m_holding = false;
    m_holdTimer.stop();
    if (on) {
        check();
        return;
    }
    m_timer.stop();
    m_found.clear();
    m_more = false;
    showMarks();
    m_reading.reset();
    emit readingChanged(); // none is on its way
}

void MarkupCheck::setCaret(int position)
{
    if (position == m_caret)
        return;
    if (!m_holding) {
        m_caret = position;
        return;
    }
    // Leaving the tag being typed shows its problems at once.
    const bool stays = std::any_of(m_found.cbegin(), m_found.cend(), [&](const Mark &m) {
        return held(m) && m.tagStart <= position && position <= m.tagEnd;
    });
    m_caret = position;
    if (!stays) {
        m_holding = false;
        m_holdTimer.stop();
        showMarks();
    }
}

bool MarkupCheck::held(const Mark &m) const
{
    return m_holding && m.tagStart <= m_caret && m_caret <= m.tagEnd;
}

void MarkupCheck::showMarks(bool changed)
{
    QList<Mark> shown;
    shown.reserve(m_found.size());
    for (const Mark &m : std::as_const(m_found))
        if (!held(m))
            shown.append(m);
    changed = changed || !samePlaces(shown, m_marks);
    m_marks = std::move(shown);
    if (changed)
        emit marksChanged();
}

MarkupCheck::~MarkupCheck() = default;

void MarkupCheck::contentsChanged(int position, int removed, int added)
{
    // A change of formats alone leaves the text and its revision as they were.
    const int revision = m_document ? m_document->revision() : 0;
    if (removed == added && revision == m_revision)
        return;
    m_revision = revision;
    if (!m_enabled)
        return;
    ++m_generation;
    // A key or a word typed: the tag around it is still being written. A
    // page put in whole is no typing, however short.
    constexpr int Typed = 64;
    const bool wholePage =
            position == 0 && added > 1 && m_document && added >= m_document->characterCount() - 1;
    const bool typing = added <= Typed && removed <= Typed && !wholePage;
    m_holding = typing;
    m_caret = position + added;
    if (typing)
        m_holdTimer.start();
    else
        m_holdTimer.stop();
    // Until the page is read again, the marks move with the text; one the
    // change touched goes. Marks that only moved are drawn where the editor
    // lays their text out again anyway: they ask for no painting.
    moveMarks(m_found, position, removed, added);
    const bool gone = moveMarks(m_marks, position, removed, added);
    m_timer.start(readsAtOnce() ? 0 : PauseMs);
    showMarks(gone);
}

void MarkupCheck::checkNow()
{
    m_holding = false;
    m_holdTimer.stop();
    readNow();
}

void MarkupCheck::readNow()
{
    m_timer.stop();
    if (!m_document || !m_enabled)
        return;
    QElapsedTimer took;
    took.start();
    const QString raw = m_document->toRawText();
    std::shared_ptr<const Grammar::Reading> reading;
    QList<Mark> marks = marksOf(raw, m_keepUpTo, &reading);
    notePace(took.nsecsElapsed(), raw.size());
    takeResult(m_generation, std::move(marks), std::move(reading));
}

void MarkupCheck::notePace(qint64 nanoseconds, qsizetype characters)
{
    m_nsPerCharacter = double(nanoseconds) / double(std::max<qsizetype>(characters, 1));
}

bool MarkupCheck::readsAtOnce() const
{
    if (!m_document)
        return false;
    const int count = m_document->characterCount();
    return count <= ReadAtOnce && count * m_nsPerCharacter <= AtOnceMs * 1e6;
}

void MarkupCheck::check()
{
    if (!m_document || !m_enabled)
        return;
    if (readsAtOnce()) {
        readNow();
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
    QThreadPool::globalInstance()->start(
            [self, generation, keepUpTo = m_keepUpTo, raw = m_document->toRawText()] {
                QElapsedTimer took;
                took.start();
                std::shared_ptr<const Grammar::Reading> reading;
                QList<Mark> marks = marksOf(raw, keepUpTo, &reading);
                const qint64 nanoseconds = took.nsecsElapsed();
                if (!self)
                    return;
                QMetaObject::invokeMethod(
                        self.data(),
                        [self, generation, nanoseconds, size = raw.size(), marks = std::move(marks),
                         reading = std::move(reading)]() mutable {
                            if (!self)
                                return;
                            self->notePace(nanoseconds, size);
                            self->takeResult(generation, std::move(marks), std::move(reading));
                        },
                        Qt::QueuedConnection);
            });
}

void MarkupCheck::takeResult(quint64 generation, QList<Mark> marks,
                             std::shared_ptr<const Grammar::Reading> reading)
{
    m_running = false;
    if (generation != m_generation || !m_enabled)
        return; // the page changed meanwhile; the timer reads it again
    m_more = marks.size() > Kept;
    if (m_more)
        marks.resize(Kept);
    m_found = std::move(marks);
    showMarks(); // as they were moved: nothing to paint
    if (reading) {
        m_reading = std::move(reading);
        m_readingGeneration = generation;
        emit readingChanged();
    }
}

void MarkupCheck::setKeepsReading(qsizetype upTo)
{
    m_keepUpTo = upTo;
    if (upTo == 0 && m_reading) {
        m_reading.reset();
        emit readingChanged();
    }
}

std::shared_ptr<const Grammar::Reading> MarkupCheck::reading() const
{
    if (!m_enabled || !m_reading || m_readingGeneration != m_generation)
        return nullptr;
    return m_reading;
}

bool MarkupCheck::readingPending() const
{
    if (!m_enabled || !m_document || m_keepUpTo == 0 || !(m_timer.isActive() || m_running))
        return false;
    // The ready text's length: the document counts a separator after each line.
    return m_document->characterCount() - m_document->blockCount() <= m_keepUpTo;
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

#include "PageDocument.h"

#include "Memo.h"
#include "catalogue.h"
#include "fileio.h"
#include "filename.h"
#include "longstep.h"
#include "messages.h"
#include "pagefile.h"
#include "paths.h"
#include "recovery.h"
#include "recoveryclaim.h"
#include "shell.h"
#include "split.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>
#include <QWidget>

#include <algorithm>

PageDocument::PageDocument(TMemo *editor, QWidget *window)
    : QObject(window), m_editor(editor), m_window(window)
{
    m_recovery = new RecoveryCopies(
            Paths::tempFolder(), [this] { return m_editor->text(); }, this);
    setFileName(PageFile::untitledName());
    m_recovery->begin(QString(), m_fileName);
    connect(m_editor->document(), &QTextDocument::contentsChanged, m_recovery,
            &RecoveryCopies::changed);
    connect(m_editor->document(), &QTextDocument::modificationChanged, this,
            &PageDocument::modifiedChanged);
    connect(m_recovery, &RecoveryCopies::failed, this,
            [this](const QString &message) { Messages::error(m_window, message); });
    m_claim = std::make_unique<RecoveryClaim>(m_recovery->folder());
}

PageDocument::~PageDocument() = default;

bool PageDocument::isModified() const
{
    return m_editor->document()->isModified();
}

void PageDocument::setFileName(const QString &name)
{
    m_fileName = name;
    m_untitled = name == PageFile::untitledName();
    emit nameChanged(name);
}

void PageDocument::readRecent()
{
    RecentPages::read(RecentPages::listFile(), m_recentPages, &m_recentPlaces);
}

void PageDocument::newPage()
{
    keepPlace();
    m_recovery->flush();
    setFileName(PageFile::untitledName());
    m_editor->clear();
    m_editor->document()->setModified(false);
    m_recovery->begin(QString(), PageFile::untitledName());
    m_recoveredFrom.clear();
}

bool PageDocument::saveAs(const QString &path)
{
    if (!save(path))
        return false;
    setFileName(path);
    return true;
}

void PageDocument::end()
{
    keepPlace();
    m_recovery->end();
}

void PageDocument::languageChanged()
{
    if (!m_untitled)
        return;
    setFileName(PageFile::untitledName());
    m_recovery->rename(PageFile::untitledName());
}

void PageDocument::offerRecovery()
{
    const QStringList copies = m_claim->orphanedCopies();
    if (copies.isEmpty())
        return;
    const QString caption = QApplication::applicationDisplayName();
    const QString question =
            Catalogue::text("RecoveryFound")
                    .arg(copies.size())
                    .arg(QStringLiteral("\n\n") + recoverySummary(copies) + QStringLiteral("\n\n"));
    const QStringList choices{ Catalogue::text("RecoveryOpen"),
                               Catalogue::text("RecoveryShowFolder"),
                               Catalogue::text("RecoveryDiscard"),
                               Catalogue::text("RecoveryLater") };
    switch (Messages::choose(m_window, Messages::Icon::Warning, caption, question, choices, 3)) {
    case 0: openRecoveredCopy(copies.first()); break;
    case 1: {
        const QString folder = m_recovery->folder();
        Shell::open(QUrl::fromLocalFile(folder).toString(), QDir::toNativeSeparators(folder));
        break;
    }
    case 2: {
        const auto confirm = [&](int count) {
            return Messages::choose(
                           m_window, Messages::Icon::Warning, caption,
                           Catalogue::text("RecoveryNoTrash").arg(count),
                           { Catalogue::text("RecoveryDelete"), Catalogue::text("RecoveryKeep") },
                           1)
                    == 0;
        };
        const QStringList failed = RecoveryClaim::discard(copies, confirm);
        if (!failed.isEmpty()) {
            QStringList names;
            for (const QString &path : failed)
                names << QDir::toNativeSeparators(path);
            Messages::error(m_window,
                            Catalogue::text("RecoveryNotRemoved") + QStringLiteral("\n\n")
                                    + names.join(u'\n'));
        }
        break;
    }
    default: break; // they wait for the next start
    }
}

void PageDocument::openRecoveredCopy(const QString &path)
{
    QString text;
    if (auto error = PageFile::load(path, text)) {
        Messages::error(m_window, *error);
        return;
    }
    // The page comes back under its own name and folder, its text unsaved; an
    // untitled one as a new page (saved into the copies' folder, it would be
    // taken for a copy there).
    const RecoveryCopies::Note note = RecoveryCopies::note(path);
    const QString name = QFileInfo(note.page).isAbsolute() ? note.page : PageFile::untitledName();
    keepPlace();
    m_recovery->flush();
    if (!m_editor->setTextInPieces(text, Catalogue::text("StepPutting")))
        return;
    setFileName(name);
    m_editor->document()->setModified(true); // nothing is written until the member saves
    m_recovery->begin(QString(), name);
    m_recovery->flush();
    // The copy left behind goes once its text is saved.
    m_recoveredFrom = path;
}

bool PageDocument::open(const QString &path)
{
    // Read, then put in the editor, under one dialog: a Cancel between the two still counts.
    const LongStep::Session steps(m_window);
    // A page of tens of megabytes takes a second to read and decode.
    struct Read
    {
        QString text;
        std::optional<QString> error;
    };
    auto read = std::make_shared<Read>();
    if (!LongStep::run(m_window, Catalogue::text("StepReading"), QFileInfo(path).size(),
                       [path, read] { read->error = PageFile::load(path, read->text); }))
        return false;
    if (read->error) {
        Messages::error(m_window, *read->error);
        return false;
    }
    const QString text = std::move(read->text);
    const std::optional<QString> shown = offerToBreakLongLines(text);
    if (!shown)
        return false;
    const QString before = m_fileName;
    const RecentPages::Place left = currentPlace();
    m_recovery->flush();
    // Cancelled, the page before stays.
    if (!m_editor->setTextInPieces(*shown, Catalogue::text("StepPutting")))
        return false;
    // Broken or not, the file is what was opened: a broken page differs from it.
    m_recovery->begin(text, path);
    m_recoveredFrom.clear();
    keepPlace(before, left);
    setFileName(path);
    m_editor->document()->setModified(text != *shown);
    rememberPage(path);
    // Where the member left it; a broken page has other lines.
    if (text.size() == shown->size())
        restorePlace(m_recentPlaces.value(path));
    return true;
}

bool PageDocument::save(const QString &path)
{
    const QString text = m_editor->text();
    // Tens of megabytes take seconds to write and sync: the window says so and
    // takes a Cancel, which leaves the file as it was unless it came too late.
    std::optional<QString> error;
    const bool whole = LongStep::stoppable(
            m_window, Catalogue::text("StepSaving"), text.size(),
            [&](const std::atomic<bool> &stop) { error = PageFile::save(path, text, &stop); });
    if (error) {
        if (whole)
            Messages::error(m_window, *error);
        return false;
    }
    m_recovery->saved(text, path);
    m_editor->document()->setModified(false);
    rememberPage(path);
    if (!m_recoveredFrom.isEmpty()) {
        RecoveryCopies::remove(m_recoveredFrom);
        m_recoveredFrom.clear();
    }
    return true;
}

std::optional<QString> PageDocument::offerToBreakLongLines(const QString &text)
{
    const qsizetype longest = Split::longestLine(text);
    if (longest <= Split::LongLine)
        return text;
    // A line longer still holds the window for seconds as it goes in, and
    // again on every key: it is broken or not taken.
    const bool keepable = longest <= Split::LongestKept;
    const QStringList choices = { Catalogue::text("LongLineAtBreaks"),
                                  Catalogue::text("LongLineAtBlanks").arg(Split::BreakWidth),
                                  keepable ? Catalogue::text("LongLineLeave")
                                           : Catalogue::text("StepCancel") };
    const int choice = Messages::choose(m_window, Messages::Icon::Warning, m_window->windowTitle(),
                                        Catalogue::text("LongLineFound").arg(longest), choices, 2);
    if (choice != 0 && choice != 1)
        return keepable ? std::optional<QString>(text) : std::nullopt;
    auto broken = std::make_shared<QString>();
    const auto breakLines = [text, choice, broken] {
        QStringList lines = text.split(u'\n');
        lines = choice == 0 ? Split::atLineBreaks(lines)
                            : Split::atBlanks(lines, Split::BreakWidth);
        // A line with no ^br^ in reach is still broken at its blanks.
        if (choice == 0 && Split::longestLine(lines.join(u'\n')) > Split::LongLine)
            lines = Split::atBlanks(lines, Split::BreakWidth);
        *broken = lines.join(u'\n');
    };
    if (!LongStep::run(m_window, Catalogue::text("StepBreaking"), text.size(), breakLines))
        return std::nullopt;
    return *broken;
}

void PageDocument::rememberPage(const QString &path)
{
    // The recovery copies are the program's own, not pages the member keeps.
    if (path.startsWith(Paths::tempFolder() + u'/'))
        return;
    // Used from the menu, the list is written even as it was, so a failure shows.
    if (RecentPages::withFirst(m_recentPages, path) == m_recentPages && !m_usingRecent)
        return;
    changeRecent([path](QStringList &names,
                        RecentPages::Places &) { names = RecentPages::withFirst(names, path); },
                 m_usingRecent);
}

void PageDocument::changeRecent(const RecentPages::Edit &edit, bool tell)
{
    const QString file = RecentPages::listFile();
    if (auto reason = RecentPages::change(file, edit, m_recentPages, m_recentPlaces);
        reason && tell)
        Messages::error(m_window, Catalogue::text("RecentNotWritten").arg(file, *reason));
}

RecentPages::Place PageDocument::currentPlace() const
{
    const TMemo *memo = m_editor;
    return { memo->textCursor().position(), memo->cursorForPosition(QPoint(0, 0)).blockNumber() };
}

void PageDocument::keepPlace()
{
    if (!m_untitled)
        keepPlace(m_fileName, currentPlace());
}

void PageDocument::keepPlace(const QString &page, const RecentPages::Place &place)
{
    if (!m_recentPages.contains(page) || m_recentPlaces.value(page) == place)
        return;
    changeRecent(
            [page, place](QStringList &names, RecentPages::Places &places) {
                if (names.contains(page))
                    places.insert(page, place);
            },
            false);
}

void PageDocument::restorePlace(const RecentPages::Place &place)
{
    TMemo *memo = m_editor;
    QTextCursor c(memo->document());
    c.setPosition(qBound(0, place.caret, memo->document()->characterCount() - 1));
    memo->setTextCursor(c);
    const QTextBlock top = memo->document()->findBlockByNumber(place.top);
    if (top.isValid())
        memo->verticalScrollBar()->setValue(top.firstLineNumber());
}

QString PageDocument::recoverySummary(const QStringList &copies) const
{
    // The newest copy of each page, and what it is; the copies come newest first.
    struct Page
    {
        QString copy;
        RecoveryCopies::Note note;
        int older = 0;
    };
    QList<Page> pages;
    for (const QString &copy : copies) {
        const RecoveryCopies::Note note = RecoveryCopies::note(copy);
        auto same = std::find_if(pages.begin(), pages.end(),
                                 [&](const Page &p) { return p.note.page == note.page; });
        if (same != pages.end())
            ++same->older;
        else
            pages.append({ copy, note, 0 });
    }
    QStringList lines;
    for (const Page &p : std::as_const(pages)) {
        const QFileInfo page(p.note.page);
        // Bytes that are not UTF-8 show as replacement characters.
        const QString shown = QString::fromUtf8(FileName::encode(
                page.isAbsolute() ? QDir::toNativeSeparators(p.note.page) : page.fileName()));
        const char *what = p.note.state == RecoveryCopies::State::Left ? "RecoveryLeft"
                : p.note.state == RecoveryCopies::State::Ended         ? "RecoveryEnded"
                                                                       : "RecoveryCrashed";
        QString line = Catalogue::text("RecoveryPage")
                               .arg(shown,
                                    QLocale().toString(QFileInfo(p.copy).lastModified(),
                                                       QLocale::ShortFormat),
                                    Catalogue::text(what));
        if (p.older > 0)
            line += u' ' + Catalogue::text("RecoveryOlder").arg(p.older);
        lines << line;
    }
    return lines.join(u'\n');
}

void PageDocument::openRecent(const QString &path)
{
    if (!FileIO::exists(path)) {
        // Bytes that are not UTF-8 show as replacement characters.
        Messages::error(
                m_window,
                Catalogue::text("RecentMissing").arg(QString::fromUtf8(FileName::encode(path))));
        changeRecent([path](QStringList &names, RecentPages::Places &) { names.removeAll(path); },
                     true);
        return;
    }
    m_usingRecent = true;
    open(path);
    m_usingRecent = false;
}

void PageDocument::clearRecent()
{
    changeRecent(
            [](QStringList &names, RecentPages::Places &places) {
                names.clear();
                places.clear();
            },
            true);
}

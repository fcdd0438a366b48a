#pragma once

#include "recentpages.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;
class RecoveryClaim;
class RecoveryCopies;
class TMemo;

// The page as a file: its name (or the untitled one), whether its text differs
// from what was last opened or saved, the commands that replace, read and
// write it, the recovery copies of its unsaved text, and the recent pages
// with where each was left. The window shows what it says and asks it for the
// commands; the questions and messages of a command go over the window.
class PageDocument : public QObject
{
    Q_OBJECT
public:
    PageDocument(TMemo *editor, QWidget *window);
    ~PageDocument() override;

    QString fileName() const { return m_fileName; }
    bool isUntitled() const { return m_untitled; }
    bool isModified() const;
    RecoveryCopies *recovery() const { return m_recovery; }
    QStringList recentPages() const { return m_recentPages; }

    // Reads the recent pages' list; an unreadable one is empty, nothing said.
    void readRecent();

    // An empty untitled page; the text replaced keeps its copy.
    void newPage();
    // Reads the page, offering to break its overlong lines; false when it
    // could not be read or the member cancelled, and the page stays as it was.
    bool open(const QString &path);
    // Writes the text to path; the page keeps its name.
    bool save(const QString &path);
    // Writes the text to path, which becomes the page's name.
    bool saveAs(const QString &path);
    // From the recent pages' menu: a page no longer there leaves the list,
    // and a list that cannot be written is said.
    void openRecent(const QString &path);
    void clearRecent();

    // Tells of copies of unsaved text an earlier run left behind, naming the
    // newest copy of each page and what it is, and offers to open the newest,
    // show their folder or discard them.
    void offerRecovery();
    // The program ends: where the page was left, and its unsaved text, are kept.
    void end();
    // An untitled page's name follows the interface language.
    void languageChanged();

    // A text with a line too long to edit smoothly, broken as the member
    // chooses: broken, left, or none at all (he cancelled).
    std::optional<QString> offerToBreakLongLines(const QString &text);

signals:
    void nameChanged(const QString &name);
    void modifiedChanged(bool modified);

private:
    void setFileName(const QString &name);
    void openRecoveredCopy(const QString &path);
    QString recoverySummary(const QStringList &copies) const;
    // Puts the page at the head of the recent pages and writes the list; a
    // failure is told only when the member is using the list.
    void rememberPage(const QString &path);
    // Makes the change to the list the file holds now and writes it.
    void changeRecent(const RecentPages::Edit &edit, bool tell);
    // Where the member is in the page, kept for a named page in the list and
    // restored when it is opened again.
    RecentPages::Place currentPlace() const;
    void keepPlace();
    void keepPlace(const QString &page, const RecentPages::Place &place);
    void restorePlace(const RecentPages::Place &place);

    TMemo *m_editor;
    QWidget *m_window;
    RecoveryCopies *m_recovery = nullptr;
    std::unique_ptr<RecoveryClaim> m_claim;
    QString m_recoveredFrom; // a copy left behind, whose text the page now holds unsaved
    QString m_fileName;
    bool m_untitled = false; // the untitled name, in the language it was given in
    QStringList m_recentPages;
    RecentPages::Places m_recentPlaces;
    bool m_usingRecent =
            false; // a page opened from the list: a list that cannot be written is said
};

#pragma once

#include "wordcheck.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct LoadedDictionary;
class QThreadPool;

// Words checked against the desktop's Hunspell dictionaries: a Cyrillic word
// against the Cyrillic ones (Russian and Ukrainian: either knowing it is
// enough), a Latin word against the Latin ones. The dictionaries load in the
// background the first time a word is asked about, once per process; words
// asked about are checked a few milliseconds' worth at a time between events
// and their verdicts kept.
class SpellChecker : public WordCheck
{
    Q_OBJECT
public:
    explicit SpellChecker(QObject *parent = nullptr);
    ~SpellChecker() override;

    // Dictionaries by name ("ru_RU"); those not installed are passed over.
    void setDictionaries(const QStringList &names);
    QStringList dictionaries() const { return m_names; }
    // Whether any of them is installed.
    bool available() const;

    // The member's own words, one a line in a UTF-8 file (one in code page
    // 1251 is read too); read now. Each addition merges with what the file
    // holds then, under a lock file, so running instances keep each other's
    // words; a file that cannot be read is never written over. The merge runs
    // on a thread of its own: a list of megabytes, or another instance
    // holding the lock, never holds the window.
    void setUserWordsFile(const QString &path);
    QString userWordsFile() const { return m_userFile; }
    QStringList userWords() const { return m_userWords; }

    Verdict verdict(const QString &word) override;
    Verdict verdictWithin(const QString &word, const QDeadlineTimer &deadline) override;
    // Suggestions for a misspelt word, likeliest first, at most max. Hunspell
    // may take most of a second over one word, so they are made on another
    // thread: those made already come at once; otherwise nullopt, and
    // suggested(word) follows once they are made.
    std::optional<QStringList> suggestions(const QString &word, int max);
    // What makes them, on that thread: the dictionaries unless a test says otherwise.
    using Suggester = std::function<QStringList(const QString &word)>;
    void setSuggester(Suggester suggester);
    // Right at once, and kept in the member's word list; where the file cannot
    // be written, userWordsNotWritten follows.
    void addWord(const QString &word) override;
    // Until the file has taken every word added, or failed to (tests, and the end).
    void waitForUserWords();
    // Right for the rest of this run, nowhere written.
    void ignoreWord(const QString &word);

    // Checks now, waiting for the dictionaries when they are still loading.
    bool isRight(const QString &word);

    // Words asked about and not checked yet.
    qsizetype pending() const { return m_pending.size(); }

    // Waits until the dictionaries are loaded (tests and the walk through the page).
    void waitUntilLoaded();

    // The threads that load the dictionaries and make suggestions; the end of
    // the program does not wait for them.
    static QThreadPool *workers();

signals:
    void suggested(const QString &word);
    // The message for the member: the file and the reason.
    void userWordsNotWritten(const QString &message);

private:
    bool loaded();
    void startLoading();
    void checkPending();
    bool known(const QString &word) const; // the member's words and the ignored ones
    // nullopt when a dictionary is busy making suggestions and `wait` is false.
    std::optional<bool> spell(const QString &word, bool wait);
    std::optional<bool> spellIn(LoadedDictionary &d, const QString &word, bool wait);
    void markRight(const QString &word);
    void takeSuggestions(quint64 ticket, const QString &word, const QStringList &made);
    void forgetSuggestions();
    struct Merged;
    void takeMerged(const Merged &merged);

    QStringList m_names;
    std::vector<std::shared_ptr<LoadedDictionary>> m_dicts;
    bool m_loading = false;
    QString m_userFile;
    QStringList m_userWords;
    QSet<QString> m_userSet; // lower case
    QSet<QString> m_ignored; // as written
    bool m_unreadableTold = false;
    QThreadPool *m_fileWriter; // one thread: the additions reach the file in order
    QHash<QString, bool> m_cache;
    QStringList m_pending;
    QSet<QString> m_queued;
    QTimer m_timer;
    Suggester m_suggester;
    QHash<QString, QStringList> m_suggested;
    QString m_suggesting; // asked of the thread, not made yet
    std::shared_ptr<std::atomic<quint64>> m_suggestionTicket =
            std::make_shared<std::atomic<quint64>>(0);
    quint64 m_droppedBefore = 0; // tickets up to this one were for other dictionaries
    // Where the suggestion thread hands its work, while this checker lives.
    struct Receiver
    {
        std::mutex mutex;
        SpellChecker *checker = nullptr;
    };
    std::shared_ptr<Receiver> m_receiver = std::make_shared<Receiver>();
};

#include "SpellChecker.h"

#include "catalogue.h"
#include "dictionaries.h"
#include "encoding.h"
#include "fileio.h"
#include "ranking.h"
#include "words.h"

#include <hunspell/hunspell.hxx>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QThreadPool>

#include <future>
#include <mutex>
#include <utility>

// One dictionary, loaded once per process and shared by every checker.
struct LoadedDictionary
{
    QString name;
    Dictionaries::Affix affix;
    std::shared_future<std::shared_ptr<Hunspell>> hunspell;
    QStringEncoder encode;
    QStringDecoder decode;
    // For the suggestion thread's own instance.
    QByteArray affPath, dicPath, codec;
};

namespace {

constexpr int SliceMs = 6; // checking between events, so a key never waits
constexpr int LoadPollMs = 30; // while the dictionaries load
constexpr qsizetype MaxCached = 200'000;
constexpr qint64 MaxUserFile = 16 * 1024 * 1024;

std::shared_ptr<LoadedDictionary> load(const QString &name)
{
    // Kept to the end of the process and never freed: loading one takes most of
    // a second, freeing one a tenth at exit, when the system takes it all back at once.
    static auto &shared = *new QHash<QString, std::shared_ptr<LoadedDictionary>>;
    const std::optional<Dictionaries::Files> files = Dictionaries::find(name);
    if (!files)
        return nullptr;
    if (auto d = shared.value(files->aff))
        return d;
    QFile aff(files->aff);
    if (!aff.open(QIODevice::ReadOnly))
        return nullptr;
    auto d = std::make_shared<LoadedDictionary>();
    d->name = name;
    d->affix = Dictionaries::readAffix(aff.read(64 * 1024));
    const QByteArray codec = Dictionaries::codecName(d->affix.encoding);
    d->encode = QStringEncoder(codec.constData());
    d->decode = QStringDecoder(codec.constData());
    if (!d->encode.isValid() || !d->decode.isValid())
        return nullptr;
    // Hunspell reads its files by name in the system's encoding.
    auto promise = std::make_shared<std::promise<std::shared_ptr<Hunspell>>>();
    d->hunspell = promise->get_future().share();
    const QByteArray affPath = QFile::encodeName(files->aff),
                     dicPath = QFile::encodeName(files->dic);
    d->affPath = affPath;
    d->dicPath = dicPath;
    d->codec = codec;
    // The application waits for the pool's tasks when it ends.
    QThreadPool::globalInstance()->start([promise, affPath, dicPath] {
        promise->set_value(std::make_shared<Hunspell>(affPath.constData(), dicPath.constData()));
    });
    shared.insert(files->aff, d);
    return d;
}

bool ready(const std::shared_future<std::shared_ptr<Hunspell>> &f)
{
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

QString capitalized(const QString &lower)
{
    return lower.isEmpty() ? lower : lower.front().toUpper() + lower.mid(1);
}

constexpr qsizetype MaxSuggested = 1000; // words whose suggestions are kept

// A Hunspell object is not to be used from two threads at once, and one
// suggestion may take most of a second: suggestions are made off the interface
// thread against instances of their own, one at a time, loaded on first need.
std::mutex suggestionMutex;

struct SuggestionSource
{
    QByteArray affPath, dicPath, codec;
    bool cyrillic = false, latin = false;
};

QStringList hunspellSuggestions(const std::vector<SuggestionSource> &sources, const QString &word)
{
    static auto &instances = *new QHash<QByteArray, std::shared_ptr<Hunspell>>; // as load()'s
    const std::lock_guard<std::mutex> lock(suggestionMutex);
    const Words::Script script = Words::scriptOf(word);
    QStringList out;
    for (const SuggestionSource &source : sources) {
        if (script == Words::Script::Cyrillic ? !source.cyrillic : !source.latin)
            continue;
        QStringEncoder encode(source.codec.constData());
        const QByteArray bytes = encode.encode(word);
        if (encode.hasError())
            continue;
        std::shared_ptr<Hunspell> &hunspell = instances[source.affPath];
        if (!hunspell)
            hunspell = std::make_shared<Hunspell>(source.affPath.constData(),
                                                  source.dicPath.constData());
        QStringDecoder decode(source.codec.constData());
        for (const std::string &s : hunspell->suggest(bytes.toStdString())) {
            const QString suggestion = decode.decode(QByteArray::fromStdString(s));
            if (!out.contains(suggestion))
                out << suggestion;
        }
    }
    return Ranking::byLikeness(word, out);
}

} // namespace

SpellChecker::SpellChecker(QObject *parent) : WordCheck(parent), m_fileWriter(new QThreadPool(this))
{
    m_fileWriter->setMaxThreadCount(1);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SpellChecker::checkPending);
    setDictionaries(Dictionaries::defaultNames());
}

SpellChecker::~SpellChecker()
{
    // Every word added reaches the file before the program ends.
    m_fileWriter->waitForDone();
}

void SpellChecker::setDictionaries(const QStringList &names)
{
    m_names = names;
    m_dicts.clear();
    m_loading = false;
    m_cache.clear();
    forgetSuggestions();
    emit changed();
}

bool SpellChecker::available() const
{
    return std::any_of(m_names.begin(), m_names.end(),
                       [](const QString &n) { return Dictionaries::find(n).has_value(); });
}

void SpellChecker::startLoading()
{
    if (m_loading)
        return;
    m_loading = true;
    for (const QString &name : std::as_const(m_names))
        if (auto d = load(name))
            m_dicts.push_back(d);
}

bool SpellChecker::loaded()
{
    startLoading();
    return std::all_of(m_dicts.begin(), m_dicts.end(),
                       [](const auto &d) { return ready(d->hunspell); });
}

void SpellChecker::waitUntilLoaded()
{
    startLoading();
    for (const auto &d : m_dicts)
        d->hunspell.wait();
}

namespace {

// The list as the file holds it: UTF-8 as written, or code page 1251 as pages
// are when it is not valid UTF-8; one word a line, each once.
QStringList parseUserWords(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = Encoding::decode(bytes).text;
    QStringList words;
    QSet<QString> seen;
    for (QString w : text.split(u'\n')) {
        w = w.trimmed();
        if (w.startsWith(QChar(0xFEFF)))
            w = w.mid(1).trimmed();
        if (!w.isEmpty() && !seen.contains(w.toLower())) {
            words << w;
            seen.insert(w.toLower());
        }
    }
    return words;
}

} // namespace

void SpellChecker::setUserWordsFile(const QString &path)
{
    m_userFile = path;
    m_userWords.clear();
    m_userSet.clear();
    m_unreadableTold = false;
    QByteArray bytes;
    if (!FileIO::readRegular(path, MaxUserFile, bytes)) {
        m_userWords = parseUserWords(bytes);
        for (const QString &w : std::as_const(m_userWords))
            m_userSet.insert(w.toLower());
    }
    m_cache.clear();
    emit changed();
}

bool SpellChecker::known(const QString &word) const
{
    if (m_ignored.contains(word))
        return true;
    const QString lower = word.toLower();
    if (!m_userSet.contains(lower))
        return false;
    // "привет" added covers "Привет" and "ПРИВЕТ"; "Москва" does not cover "москва".
    for (const QString &w : m_userWords) {
        if (w.toLower() != lower)
            continue;
        if (word == w || word == word.toUpper() || (w == lower && word == capitalized(lower)))
            return true;
    }
    return false;
}

bool SpellChecker::spellIn(LoadedDictionary &d, const QString &word)
{
    QStringEncoder &encode = d.encode;
    const QByteArray bytes = encode.encode(word);
    // A letter the dictionary's code page lacks is not in any of its words.
    if (encode.hasError()) {
        encode.resetState();
        return false;
    }
    return d.hunspell.get()->spell(bytes.toStdString());
}

bool SpellChecker::spell(const QString &word)
{
    if (known(word))
        return true;
    const Words::Script script = Words::scriptOf(word);
    if (script == Words::Script::Mixed)
        return false;
    bool any = false;
    for (const auto &d : m_dicts) {
        const bool serves = script == Words::Script::Cyrillic ? d->affix.cyrillic
                : script == Words::Script::Latin              ? d->affix.latin
                                                              : false;
        if (!serves)
            continue;
        any = true;
        if (spellIn(*d, word))
            return true;
        if (!d->affix.io)
            continue;
        // Russian writes "ё" or "е" as the writer likes: either form the
        // dictionary knows will do.
        if (word.contains(u'ё') || word.contains(u'Ё')) {
            QString plain = word;
            plain.replace(u'ё', u'е').replace(u'Ё', u'Е');
            if (spellIn(*d, plain))
                return true;
        } else {
            int tries = 0;
            for (qsizetype i = word.indexOf(u'е'); i >= 0 && tries < 4;
                 i = word.indexOf(u'е', i + 1), ++tries) {
                QString dotted = word;
                dotted[i] = u'ё';
                if (spellIn(*d, dotted))
                    return true;
            }
        }
    }
    // No dictionary for its alphabet: nothing to say against it.
    return !any;
}

WordCheck::Verdict SpellChecker::verdict(const QString &word)
{
    const auto it = m_cache.constFind(word);
    if (it != m_cache.constEnd())
        return it.value() ? Verdict::Right : Verdict::Wrong;
    if (!m_queued.contains(word)) {
        m_queued.insert(word);
        m_pending.append(word);
        if (!m_timer.isActive())
            m_timer.start(0);
    }
    return Verdict::Pending;
}

WordCheck::Verdict SpellChecker::verdictWithin(const QString &word, const QDeadlineTimer &deadline)
{
    if (!deadline.hasExpired() && !m_cache.contains(word) && loaded())
        m_cache.insert(word, spell(word));
    return verdict(word);
}

void SpellChecker::checkPending()
{
    if (!loaded()) {
        m_timer.start(LoadPollMs);
        return;
    }
    if (m_cache.size() > MaxCached)
        m_cache.clear();
    QElapsedTimer clock;
    clock.start();
    qsizetype done = 0;
    while (done < m_pending.size() && clock.elapsed() < SliceMs) {
        const QString &word = m_pending[done++];
        if (!m_cache.contains(word)) // judged in a paint meanwhile
            m_cache.insert(word, spell(word));
        m_queued.remove(word);
    }
    m_pending.remove(0, done);
    if (!m_pending.isEmpty())
        m_timer.start(0);
    if (done > 0)
        emit judged();
}

bool SpellChecker::isRight(const QString &word)
{
    const auto it = m_cache.constFind(word);
    if (it != m_cache.constEnd())
        return it.value();
    waitUntilLoaded();
    const bool right = spell(word);
    m_cache.insert(word, right);
    return right;
}

std::optional<QStringList> SpellChecker::suggestions(const QString &word, int max)
{
    const auto it = m_suggested.constFind(word);
    if (it != m_suggested.constEnd())
        return it->mid(0, max);
    if (m_suggesting == word)
        return std::nullopt;
    m_suggesting = word;
    const quint64 ticket = ++*m_suggestionTicket;
    Suggester suggester = m_suggester;
    if (!suggester) {
        startLoading();
        std::vector<SuggestionSource> sources;
        for (const auto &d : m_dicts)
            sources.push_back(
                    { d->affPath, d->dicPath, d->codec, d->affix.cyrillic, d->affix.latin });
        suggester = [sources](const QString &w) { return hunspellSuggestions(sources, w); };
    }
    // Only the word asked about last is worth the thread's time.
    const std::shared_ptr<std::atomic<quint64>> latest = m_suggestionTicket;
    const QPointer<SpellChecker> self(this);
    // The application waits for the pool's tasks when it ends.
    QThreadPool::globalInstance()->start([=] {
        if (latest->load() != ticket)
            return;
        const QStringList made = suggester(word);
        QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [=] {
                    if (self)
                        self->takeSuggestions(ticket, word, made);
                },
                Qt::QueuedConnection);
    });
    return std::nullopt;
}

void SpellChecker::takeSuggestions(quint64 ticket, const QString &word, const QStringList &made)
{
    if (ticket <= m_droppedBefore) // made for other dictionaries than these
        return;
    if (m_suggested.size() > MaxSuggested)
        m_suggested.clear();
    m_suggested.insert(word, made);
    if (m_suggesting == word)
        m_suggesting.clear();
    emit suggested(word);
}

void SpellChecker::setSuggester(Suggester suggester)
{
    m_suggester = std::move(suggester);
    forgetSuggestions();
}

void SpellChecker::forgetSuggestions()
{
    m_suggested.clear();
    m_suggesting.clear();
    m_droppedBefore = ++*m_suggestionTicket;
}

void SpellChecker::markRight(const QString &word)
{
    const QString lower = word.toLower();
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
        if (!it.value() && it.key().toLower() == lower && known(it.key()))
            it.value() = true;
    emit changed();
}

struct SpellChecker::Merged
{
    enum class Outcome { Written, Unreadable, Failed };
    Outcome outcome = Outcome::Written;
    QString reason;
    QStringList words; // written: what the file holds now
    QSet<QString> lower;
};

void SpellChecker::addWord(const QString &word)
{
    const QString w = word.trimmed();
    if (w.isEmpty() || w.contains(u'\n') || known(w))
        return;
    m_userWords << w;
    m_userSet.insert(w.toLower());
    markRight(w);
    if (m_userFile.isEmpty())
        return;

    // Another running instance may add words too: each addition merges with
    // what the file holds now, one instance at a time.
    const QString path = m_userFile;
    const QStringList mine = m_userWords;
    m_fileWriter->start([this, path, mine] {
        Merged m;
        const FileIO::Lock lock(path, 3000);
        QByteArray read;
        if (lock.busy()) {
            m.outcome = Merged::Outcome::Failed;
            m.reason = Catalogue::text("UserWordsBusy");
        } else if (const auto reason = FileIO::readRegular(path, MaxUserFile, read);
                   reason && (QFileInfo::exists(path) || QFileInfo(path).isSymLink())) {
            // Never written over: its words would be lost.
            m.outcome = Merged::Outcome::Unreadable;
            m.reason = Catalogue::text("UserWordsUnreadable").arg(*reason);
        } else {
            if (!reason)
                m.words = parseUserWords(read);
            for (const QString &f : std::as_const(m.words))
                m.lower.insert(f.toLower());
            for (const QString &own : mine) {
                if (!m.lower.contains(own.toLower())) {
                    m.words << own;
                    m.lower.insert(own.toLower());
                }
            }
            const QByteArray bytes = m.words.join(u'\n').toUtf8() + '\n';
            if (auto failure = FileIO::writeAtomic(path, bytes, FileIO::Place::Own)) {
                m.outcome = Merged::Outcome::Failed;
                m.reason = failure->reason;
            }
        }
        // Dropped with the checker if it is gone by then.
        QMetaObject::invokeMethod(
                this, [this, m] { takeMerged(m); }, Qt::QueuedConnection);
    });
}

void SpellChecker::takeMerged(const Merged &m)
{
    if (m.outcome != Merged::Outcome::Written) {
        // An unreadable list is said once.
        if (m.outcome == Merged::Outcome::Unreadable && std::exchange(m_unreadableTold, true))
            return;
        emit userWordsNotWritten(
                QStringLiteral("Unable to write to %1\n%2").arg(m_userFile, m.reason));
        return;
    }
    // The other instance's words are the member's too; words added since stay.
    QStringList words = m.words;
    QSet<QString> lower = m.lower;
    for (const QString &w : std::as_const(m_userWords)) {
        if (!lower.contains(w.toLower())) {
            words << w;
            lower.insert(w.toLower());
        }
    }
    if (words.size() == m_userWords.size())
        return;
    m_userWords = std::move(words);
    m_userSet = std::move(lower);
    m_cache.clear();
    emit changed();
}

void SpellChecker::waitForUserWords()
{
    m_fileWriter->waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void SpellChecker::ignoreWord(const QString &word)
{
    m_ignored.insert(word);
    markRight(word);
}

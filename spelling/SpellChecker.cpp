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

// One dictionary, loaded once per process and shared by every checker and by
// the suggestions: a Hunspell object serves one thread at a time, under `use`.
struct LoadedDictionary
{
    QString name;
    Dictionaries::Affix affix;
    std::shared_future<std::shared_ptr<Hunspell>> hunspell;
    std::mutex use;
    QStringEncoder encode; // the interface thread's
    QByteArray codec;
};

namespace {

constexpr int SliceMs = 6; // checking between events, so a key never waits
constexpr int LoadPollMs = 30; // while the dictionaries load
constexpr qsizetype MaxCached = 200'000;
constexpr qint64 MaxUserFile = 16 * 1024 * 1024;

// Loads and suggestions run here; never destroyed, so the end of the program
// does not wait for a suggestion half made (the dictionaries are never freed either).
QThreadPool &workers()
{
    static QThreadPool *pool = [] {
        auto p = new QThreadPool;
        p->setMaxThreadCount(2);
        return p;
    }();
    return *pool;
}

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
    if (!d->encode.isValid() || !QStringDecoder(codec.constData()).isValid())
        return nullptr;
    auto promise = std::make_shared<std::promise<std::shared_ptr<Hunspell>>>();
    d->hunspell = promise->get_future().share();
    const QByteArray affPath = Dictionaries::hunspellPath(files->aff),
                     dicPath = Dictionaries::hunspellPath(files->dic);
    d->codec = codec;
    workers().start([promise, affPath, dicPath] {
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

// One suggestion may take most of a second: they are made off the interface
// thread, one at a time, each dictionary locked while it is asked.
std::mutex suggestionMutex;

// Letters one of the two Cyrillic languages has and the other lacks.
bool hasAnyOf(const QString &word, QStringView letters)
{
    const QString lower = word.toLower();
    return std::any_of(letters.begin(), letters.end(),
                       [&lower](QChar c) { return lower.contains(c); });
}

// Whether a dictionary's language may be the word's: a word with "і" or "ї"
// is no Russian word, one with "ы" or "э" no Ukrainian one.
bool mayBeIn(const LoadedDictionary &d, const QString &word)
{
    if (d.name.startsWith(QLatin1String("ru")))
        return !hasAnyOf(word, u"іїєґ");
    if (d.name.startsWith(QLatin1String("uk")))
        return !hasAnyOf(word, u"ыэъё");
    return true;
}

QStringList hunspellSuggestions(const std::vector<std::shared_ptr<LoadedDictionary>> &dicts,
                                const QString &word)
{
    const std::lock_guard<std::mutex> lock(suggestionMutex);
    const Words::Script script = Words::scriptOf(word);
    // Each language's suggestions apart: a word is written in one language, so
    // the one whose likeliest suggestion is nearest speaks for it alone.
    QStringList best;
    double bestDistance = 0;
    for (const auto &d : dicts) {
        if ((script == Words::Script::Cyrillic ? !d->affix.cyrillic : !d->affix.latin)
            || !mayBeIn(*d, word))
            continue;
        QStringEncoder encode(d->codec.constData());
        const QByteArray bytes = encode.encode(word);
        if (encode.hasError())
            continue;
        const std::shared_ptr<Hunspell> hunspell = d->hunspell.get();
        std::vector<std::string> made;
        {
            const std::lock_guard<std::mutex> use(d->use);
            made = hunspell->suggest(bytes.toStdString());
        }
        QStringDecoder decode(d->codec.constData());
        QStringList out;
        for (const std::string &s : made) {
            const QString suggestion = decode.decode(QByteArray::fromStdString(s));
            if (!out.contains(suggestion))
                out << suggestion;
        }
        if (out.isEmpty())
            continue;
        out = Ranking::byLikeness(word, out);
        const double distance = Ranking::distance(word, out.first());
        if (best.isEmpty() || distance < bestDistance) {
            best = out;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

SpellChecker::SpellChecker(QObject *parent) : WordCheck(parent), m_fileWriter(new QThreadPool(this))
{
    m_fileWriter->setMaxThreadCount(1);
    m_receiver->checker = this;
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SpellChecker::checkPending);
    setDictionaries(Dictionaries::defaultNames());
}

SpellChecker::~SpellChecker()
{
    // Every word added reaches the file before the program ends.
    m_fileWriter->waitForDone();
    const std::lock_guard<std::mutex> lock(m_receiver->mutex);
    m_receiver->checker = nullptr;
}

QThreadPool *SpellChecker::workers()
{
    return &::workers();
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

std::optional<bool> SpellChecker::spellIn(LoadedDictionary &d, const QString &word, bool wait)
{
    QStringEncoder &encode = d.encode;
    const QByteArray bytes = encode.encode(word);
    // A letter the dictionary's code page lacks is not in any of its words.
    if (encode.hasError()) {
        encode.resetState();
        return false;
    }
    // The suggestion thread may be asking the dictionary; a paint or a check
    // between events does not wait for it.
    std::unique_lock<std::mutex> use(d.use, std::defer_lock);
    if (wait)
        use.lock();
    else if (!use.try_lock())
        return std::nullopt;
    return d.hunspell.get()->spell(bytes.toStdString());
}

std::optional<bool> SpellChecker::spell(const QString &word, bool wait)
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
        const auto right = spellIn(*d, word, wait);
        if (!right || *right)
            return right;
        if (!d->affix.io)
            continue;
        // Russian writes "ё" or "е" as the writer likes: either form the
        // dictionary knows will do.
        if (word.contains(u'ё') || word.contains(u'Ё')) {
            QString plain = word;
            plain.replace(u'ё', u'е').replace(u'Ё', u'Е');
            const auto plainRight = spellIn(*d, plain, wait);
            if (!plainRight || *plainRight)
                return plainRight;
        } else {
            int tries = 0;
            for (qsizetype i = word.indexOf(u'е'); i >= 0 && tries < 4;
                 i = word.indexOf(u'е', i + 1), ++tries) {
                QString dotted = word;
                dotted[i] = u'ё';
                const auto dottedRight = spellIn(*d, dotted, wait);
                if (!dottedRight || *dottedRight)
                    return dottedRight;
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
        if (const auto right = spell(word, false))
            m_cache.insert(word, *right);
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
    bool busy = false;
    while (done < m_pending.size() && clock.elapsed() < SliceMs) {
        const QString &word = m_pending[done];
        if (!m_cache.contains(word)) { // judged in a paint meanwhile
            const auto right = spell(word, false);
            if (!right) {
                busy = true;
                break;
            }
            m_cache.insert(word, *right);
        }
        m_queued.remove(word);
        ++done;
    }
    m_pending.remove(0, done);
    if (!m_pending.isEmpty())
        m_timer.start(busy ? LoadPollMs : 0);
    if (done > 0)
        emit judged();
}

bool SpellChecker::isRight(const QString &word)
{
    const auto it = m_cache.constFind(word);
    if (it != m_cache.constEnd())
        return it.value();
    waitUntilLoaded();
    const bool right = spell(word, true).value_or(false);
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
        suggester = [dicts = m_dicts](const QString &w) { return hunspellSuggestions(dicts, w); };
    }
    // Only the word asked about last is worth the thread's time.
    const std::shared_ptr<std::atomic<quint64>> latest = m_suggestionTicket;
    const std::shared_ptr<Receiver> receiver = m_receiver;
    ::workers().start([=] {
        if (latest->load() != ticket)
            return;
        const QStringList made = suggester(word);
        // The checker may be gone by now, the program ending.
        const std::lock_guard<std::mutex> lock(receiver->mutex);
        if (SpellChecker *self = receiver->checker)
            QMetaObject::invokeMethod(
                    self, [=] { self->takeSuggestions(ticket, word, made); }, Qt::QueuedConnection);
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
        emit userWordsNotWritten((Catalogue::text("UserWordsNotWritten") + QStringLiteral("\n%2"))
                                         .arg(m_userFile, m.reason));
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

/*
 * Qt Test suite for the spell checker: judging single words, making suggestions on worker threads,
 * ranking suggestions, keeping user words in a file, and the two front ends, the editor's
 * context-menu items and the page-walking dialog. initTestCase skips the whole suite when a
 * default dictionary is missing, and it routes every message box into a list together with the
 * modal widget active at that moment. init clears both lists and resets the dictionary folders
 * before every test. HeldSuggester lets a test decide when a background suggestion finishes and
 * see which thread made it. Dialog tests register a TestEnv::whenModal callback that drives the
 * dialog while start() runs its modal loop.
 */
#include "Memo.h"
#include "SpellChecker.h"
#include "SpellingForm.h"
#include "catalogue.h"
#include "dictionaries.h"
#include "fileio.h"
#include "messages.h"
#include "ranking.h"
#include "spellingmenu.h"
#include "testenv.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

// Against the Debian dictionaries hunspell-ru, hunspell-uk and hunspell-en-us.
class tst_spellchecker : public QObject
{
    Q_OBJECT
public:
    // initMain runs before the application object is built, so the isolated environment is in
    // place before anything reads settings.
    static void initMain() { TestEnv::isolate(); }

private slots:
    void initTestCase();
    void init();
    void readAffix_data();
    void readAffix();
    void verdicts_data();
    void verdicts();
    void verdictComesLaterAndIsKept();
    void typedWordJudgedInItsOwnPaint();
    void suggestions();
    void suggestionsOffTheInterfaceThread();
    void endDoesNotWaitForSuggestions();
    void suggestionsInTheWordsLanguage_data();
    void suggestionsInTheWordsLanguage();
    void likeliestFirst_data();
    void likeliestFirst();
    void userWordsStayAdded();
    void userWordsOfTwoInstances();
    void userWordsFileNeverLost();
    void addingWaitsForNoLock();
    void userWordsCoverCapitals_data();
    void userWordsCoverCapitals();
    void noDictionaryInstalled();
    void contextMenu();
    void walkThroughThePage();
    void walkFindsNothing();
    void escapeLeavesTheWalk();

private:
    // One temporary folder serves every test in the run; each test uses its own file name inside
    // it.
    QTemporaryDir m_dir;
    // Caption and text of each message shown, in order.
    QList<QPair<QString, QString>> m_messages;
    // Kept index-aligned with m_messages: the modal widget active when that message appeared, or
    // null.
    QList<QWidget *> m_modalAtMessage;
};

namespace {

// Suggestions as the menu gets them: at once, or once made on their thread.
QStringList suggest(SpellChecker &checker, const QString &word, int max)
{
    // The spy exists before the first request, so a result finished between the request and the
    // wait still counts. A null optional means "not made yet"; an empty list means suggestions
    // were made and none were found.
    QSignalSpy made(&checker, &SpellChecker::suggested);
    std::optional<QStringList> s = checker.suggestions(word, max);
    if (!s && made.wait(30000))
        s = checker.suggestions(word, max);
    // A failed or timed-out wait yields a visible placeholder, so comparisons fail with a readable
    // value rather than an empty list.
    return s.value_or(QStringList({ "(none made)" }));
}

QStringList texts(const QList<QAction *> &actions)
{
    QStringList out;
    // Separators appear as "-" so whole menus can be compared as string lists.
    for (const QAction *a : actions)
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Stands in for the dictionaries: says on which thread it ran and makes
// nothing until the test lets it.
struct HeldSuggester
{
    // Each release lets one held call return. The 20 s tryAcquire bounds a call the test never
    // releases; that call returns "(held)".
    QSemaphore go;
    // Atomic because it is written on the worker thread and read on the test thread.
    std::atomic<QThread *> ranOn{ nullptr };
    // Counts invocations; the tests use it to prove suggestions are cached per word, for example
    // the count staying at 1 across two menus.
    std::atomic<int> calls{ 0 };

    SpellChecker::Suggester suggester()
    {
        return [this](const QString &word) {
            ranOn = QThread::currentThread();
            ++calls;
            if (!go.tryAcquire(1, 20000))
                return QStringList({ "(held)" });
            // Results built from the word itself, so a test can tell which request produced them.
            return QStringList({ word + "1", word + "2" });
        };
    }
};

} // namespace

void tst_spellchecker::initTestCase()
{
    // A QSKIP in initTestCase skips every test function, and the message names the packages to
    // install.
    for (const QString &name : Dictionaries::defaultNames())
        if (!Dictionaries::find(name))
            QSKIP(qPrintable(name + " is not installed (" + Dictionaries::packages() + ")"));
    Messages::setHandler([this](Messages::Icon, const QString &caption, const QString &text) {
        m_messages.append({ caption, text });
        m_modalAtMessage.append(QApplication::activeModalWidget());
    });
}

void tst_spellchecker::init()
{
    m_messages.clear();
    m_modalAtMessage.clear();
    // noDictionaryInstalled changes the folders, so they are reset before every test.
    Dictionaries::setFolders({});
}

void tst_spellchecker::readAffix_data()
{
    QTest::addColumn<QByteArray>("aff");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("cyrillic");
    QTest::addColumn<bool>("latin");
    QTest::addColumn<bool>("io");
    QTest::newRow("UTF-8 Russian") << QByteArray("SET UTF-8\nTRY иаоеён\n") << QByteArray("UTF-8")
                                   << true << false << true;
    // The TRY bytes are only valid in the declared code page; the io column records whether the
    // reader detects that letter.
    QTest::newRow("KOI8-R Russian") << QByteArray("SET KOI8-R\r\nTRY \xC9\xC1\xCF\r\n")
                                    << QByteArray("KOI8-R") << true << false << false;
    // With no SET line the encoding falls back to ISO8859-1.
    QTest::newRow("English, default code page")
            << QByteArray("TRY esianrt'\n") << QByteArray("ISO8859-1") << false << true << false;
    QTest::newRow("cp1251 both") << QByteArray("SET microsoft-cp1251\nTRY \xE0\xE1z\n")
                                 << QByteArray("microsoft-cp1251") << true << true << false;
}

void tst_spellchecker::readAffix()
{
    QFETCH(QByteArray, aff);
    QFETCH(QByteArray, encoding);
    QFETCH(bool, cyrillic);
    QFETCH(bool, latin);
    QFETCH(bool, io);
    // The reader is checked only when this build can convert the encoding that codecName maps to.
    if (!QStringDecoder(Dictionaries::codecName(encoding).constData()).isValid())
        QSKIP("this build of the toolkit has no converter for it (no ICU on Windows)");
    const Dictionaries::Affix a = Dictionaries::readAffix(aff);
    QCOMPARE(a.io, io);
    QCOMPARE(a.encoding, encoding);
    QCOMPARE(a.cyrillic, cyrillic);
    QCOMPARE(a.latin, latin);
}

void tst_spellchecker::verdicts_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("right");
    QTest::newRow("Russian") << "медведь" << true;
    QTest::newRow("misspelt Russian") << "медвед" << false;
    QTest::newRow("capitalised") << "Привет" << true;
    QTest::newRow("name in lower case") << "москва" << false;
    QTest::newRow("with io") << "ещё" << true;
    QTest::newRow("io written as e") << "еще" << true;
    QTest::newRow("Ukrainian only") << "їжак" << true;
    QTest::newRow("Ukrainian apostrophe") << "м'ясо" << true;
    QTest::newRow("hyphenated") << "кто-нибудь" << true;
    QTest::newRow("English") << "hello" << true;
    QTest::newRow("English apostrophe") << "don't" << true;
    QTest::newRow("misspelt English") << "helo" << false;
    // The Ukrainian dictionary would take Latin letters: a Latin word goes to English only.
    QTest::newRow("Latin word only English judges") << "Vextori" << false;
    QTest::newRow("Latin p among Cyrillic") << "пpивет" << false;
    QTest::newRow("Greek: no dictionary, no verdict against it") << "λόγος" << true;
}

void tst_spellchecker::verdicts()
{
    QFETCH(QString, word);
    QFETCH(bool, right);
    SpellChecker checker;
    QCOMPARE(checker.isRight(word), right);
}

void tst_spellchecker::verdictComesLaterAndIsKept()
{
    SpellChecker checker;
    QSignalSpy judged(&checker, &WordCheck::judged);
    // Verdicts are made asynchronously: both words are queued as Pending before either is judged,
    // and the answers are then cached and served directly.
    QCOMPARE(checker.verdict("дила"), WordCheck::Verdict::Pending);
    QCOMPARE(checker.verdict("дела"), WordCheck::Verdict::Pending);
    QTRY_VERIFY_WITH_TIMEOUT(checker.verdict("дила") != WordCheck::Verdict::Pending, 10000);
    QVERIFY(judged.count() > 0);
    QCOMPARE(checker.verdict("дила"), WordCheck::Verdict::Wrong);
    QCOMPARE(checker.verdict("дела"), WordCheck::Verdict::Right);
}

void tst_spellchecker::typedWordJudgedInItsOwnPaint()
{
    SpellChecker checker;
    // Dictionaries are loaded beforehand, so the paint below cannot be held up by loading.
    checker.waitUntilLoaded();
    TMemo memo;
    memo.resize(400, 100);
    memo.setSpelling(&checker);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    const QImage before = memo.viewport()->grab().toImage();
    // sendEvent delivers the key press synchronously, and its text inserts the whole word at once.
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, "дила");
    QApplication::sendEvent(&memo, &key);
    QCOMPARE(memo.toPlainText(), "дила");
    // One paint, no event handled in between: the word is judged and nothing waits.
    const QImage typed = memo.viewport()->grab().toImage();
    // pending() being zero right after a single grab shows that the word was judged inside that
    // paint and not queued.
    QCOMPARE(checker.pending(), 0);
    QCOMPARE(checker.verdict("дила"), WordCheck::Verdict::Wrong);
    // The wave is drawn in red below the word.
    bool red = false;
    // Looks for any pixel that changed since the first grab and is strongly red with little green;
    // both loops stop at the first such pixel.
    for (int y = 0; y < typed.height() && !red; ++y)
        for (int x = 0; x < typed.width() && !red; ++x)
            red = typed.pixelColor(x, y) != before.pixelColor(x, y)
                    && typed.pixelColor(x, y).red() > 200 && typed.pixelColor(x, y).green() < 100;
    QVERIFY(red);
}

void tst_spellchecker::suggestions()
{
    SpellChecker checker;
    const QStringList s = suggest(checker, "дила", SpellingMenu::MaxSuggestions);
    QVERIFY(!s.isEmpty());
    QVERIFY(s.size() <= SpellingMenu::MaxSuggestions);
    QCOMPARE(s.first(), "дела");
    QCOMPARE(suggest(checker, "сылка", 1), QStringList({ "ссылка" }));
    QVERIFY(suggest(checker, "helo", 5).contains("hello"));
    QCOMPARE(suggest(checker, "tset", 1), QStringList({ "test" }));
    QCOMPARE(suggest(checker, "colour", 1), QStringList({ "color" }));
    // Suggestions for a Latin word must all be in Latin script.
    for (const QString &suggestion : suggest(checker, "helo", 5))
        QVERIFY2(Words::scriptOf(suggestion) == Words::Script::Latin, qPrintable(suggestion));
    // Made once: the next menu has them at once.
    QCOMPARE(checker.suggestions("дила", 1), QStringList({ "дела" }));
}

// A long word keeps Hunspell busy for most of a second: the context menu and
// the walk show at once and take the suggestions when they come.
void tst_spellchecker::suggestionsOffTheInterfaceThread()
{
    SpellChecker checker;
    HeldSuggester held;
    // Replaces the dictionary-backed suggester for this checker, so the test controls timing and
    // results.
    checker.setSuggester(held.suggester());
    TMemo memo;
    const QString longWord = QString("ошибочноенаписание").repeated(5);
    memo.setPlainText("как " + longWord);
    memo.resize(600, 100);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    QTextCursor c(memo.document());
    // "как " takes four positions, so position 6 falls inside the long word.
    c.setPosition(6);
    const QPoint onTheWord = memo.cursorRect(c).center();

    QMenu menu;
    QAction *own = menu.addAction("Вставить");
    QAction addWord("Добавить в словарь");
    {
        // Adds its items before the menu's own actions: a disabled placeholder, the add-word
        // action, then a separator. The destructor removes them again, as checked after the block.
        SpellingMenu items(&menu, &memo, &checker, onTheWord, &addWord);
        QCOMPARE(texts(menu.actions()),
                 QStringList({ Catalogue::text("SpellingSuggesting"), addWord.text(), "-",
                               own->text() }));
        QVERIFY(!menu.actions().first()->isEnabled());
        // The suggestion was requested when the menu was built and runs on a thread other than the
        // test's.
        QTRY_COMPARE(held.calls.load(), 1);
        QVERIFY(held.ranOn.load() != QThread::currentThread());
        held.go.release();
        // Once released, the suggestions replace the placeholder in the menu that is already
        // built.
        QTRY_COMPARE(
                texts(menu.actions()),
                QStringList({ longWord + "1", longWord + "2", addWord.text(), "-", own->text() }));
        // Triggering a suggestion replaces the word in the editor; undo restores the original text
        // for the next steps.
        menu.actions().first()->trigger();
        QCOMPARE(memo.text(), "как " + longWord + "1");
        memo.undo();
    }
    QCOMPARE(menu.actions(), QList<QAction *>({ own }));
    // Made once per word.
    {
        SpellingMenu items(&menu, &memo, &checker, onTheWord, &addWord);
        // The cached suggestions appear at once, and the suggester is not called again.
        QCOMPARE(menu.actions().first()->text(), longWord + "1");
    }
    QCOMPARE(held.calls.load(), 1);

    // The walk: the word and an empty list at once; what the member typed
    // before the suggestions came stays in the box.
    checker.setSuggester(held.suggester());
    // The walk asks again for the same word, and calls reaches 2 below, so setting the suggester
    // anew makes its suggestions again.
    TSpellingF dialog(&memo, &checker);
    TestEnv::whenModal([&](QWidget *) {
        auto list = TestEnv::child<QListWidget>(&dialog, "ListSuggestions");
        auto edit = TestEnv::child<QLineEdit>(&dialog, "EditWord");
        QCOMPARE(dialog.currentWord().selectedText(), longWord);
        QCOMPARE(list->count(), 0);
        QCOMPARE(edit->text(), longWord);
        QTRY_COMPARE(held.calls.load(), 2);
        // Text typed into the field before the suggestions arrive is not overwritten by them.
        edit->setText("ошибка");
        held.go.release();
        QTRY_COMPARE(list->count(), 2);
        QCOMPARE(edit->text(), "ошибка");
        dialog.reject();
    });
    dialog.start();

    // Made for dictionaries no longer used: dropped, and made again when asked.
    QVERIFY(!checker.suggestions("дила", 5));
    QTRY_COMPARE(held.calls.load(), 3);
    checker.setDictionaries({ "ru_RU" });
    QSignalSpy made(&checker, &SpellChecker::suggested);
    held.go.release();
    // Waiting on the checker's own pool and then processing events delivers any queued result
    // before the count is checked.
    SpellChecker::workers()->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(made.count(), 0);
    QVERIFY(!checker.suggestions("дила", 5));
    QTRY_COMPARE(held.calls.load(), 4);
    held.go.release();
    QTRY_COMPARE(made.count(), 1);
    QCOMPARE(checker.suggestions("дила", 5), QStringList({ "дила1", "дила2" }));
}

// The application waits for its global pool's tasks when it ends: a suggestion
// half made is none of them, and a checker gone meanwhile hears nothing of it.
void tst_spellchecker::endDoesNotWaitForSuggestions()
{
    HeldSuggester held;
    auto checker = std::make_unique<SpellChecker>();
    checker->setSuggester(held.suggester());
    QVERIFY(!checker->suggestions("дила", 5));
    QTRY_COMPARE(held.calls.load(), 1);
    // With a suggestion still held, the global pool reports no tasks at zero timeout, so waiting
    // for it at exit does not block on suggestions.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(0));
    // The checker is destroyed before the held job finishes; the job's late result must reach
    // nothing.
    checker.reset();
    held.go.release();
    QVERIFY(SpellChecker::workers()->waitForDone(20000));
    QCoreApplication::processEvents();
}

void tst_spellchecker::suggestionsInTheWordsLanguage_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("language");
    QTest::newRow("Russian") << "карова"
                             << "ru_RU";
    QTest::newRow("Russian, a Ukrainian look-alike near") << "дила"
                                                          << "ru_RU";
    QTest::newRow("Ukrainian letter") << "їжек"
                                      << "uk_UA";
    QTest::newRow("Ukrainian, nearer than any Russian word") << "дякуюю"
                                                             << "uk_UA";
}

// A word is written in one language: its suggestions are that language's words,
// not a mix of the Russian and the Ukrainian dictionaries'.
void tst_spellchecker::suggestionsInTheWordsLanguage()
{
    QFETCH(QString, word);
    QFETCH(QString, language);
    SpellChecker checker;
    SpellChecker judge;
    judge.setDictionaries({ language });
    // The checker uses all default dictionaries, while the judge knows only the expected language;
    // every space-separated part of every suggestion must pass the judge.
    const QStringList made = suggest(checker, word, TSpellingF::MaxSuggestions);
    QVERIFY(!made.isEmpty());
    for (const QString &suggestion : made)
        for (const QString &part : suggestion.split(u' '))
            QVERIFY2(judge.isRight(part), qPrintable(made.join(u',')));
}

void tst_spellchecker::likeliestFirst_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("suggested");
    QTest::addColumn<QStringList>("ranked");
    // Among equals, the one keeping the first letter (диола) comes first.
    QTest::newRow("unstressed vowel") << "дила" << QStringList({ "ила", "диола", "дала", "дела" })
                                      << QStringList({ "дела", "дала", "диола", "ила" });
    QTest::newRow("doubled letter")
            << "сылка" << QStringList({ "силка", "ссылка" }) << QStringList({ "ссылка", "силка" });
    QTest::newRow("swapped letters") << "превте" << QStringList({ "правте", "превет" })
                                     << QStringList({ "превет", "правте" });
    QTest::newRow("capital") << "москва" << QStringList({ "моска", "Москва" })
                             << QStringList({ "Москва", "моска" });
    // Equally likely candidates keep their input order.
    QTest::newRow("equals keep their order")
            << "helo" << QStringList({ "hero", "help" }) << QStringList({ "hero", "help" });
    QTest::newRow("swap before split")
            << "tset" << QStringList({ "t set", "ts-et", "stet", "test", "set" })
            << QStringList({ "test", "stet", "set", "t set", "ts-et" });
    QTest::newRow("a hyphen typed is no split") << "e-mial" << QStringList({ "e mail", "e-mail" })
                                                << QStringList({ "e-mail", "e mail" });
    QTest::newRow("dropped letter before split") << "colour" << QStringList({ "co lour", "color" })
                                                 << QStringList({ "color", "co lour" });
    QTest::newRow("splits among themselves by distance")
            << "впорядке" << QStringList({ "в порядок", "в порядке", "впорядок" })
            << QStringList({ "впорядок", "в порядке", "в порядок" });
}

void tst_spellchecker::likeliestFirst()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, suggested);
    QFETCH(QStringList, ranked);
    QCOMPARE(Ranking::byLikeness(typed, suggested), ranked);
}

void tst_spellchecker::userWordsStayAdded()
{
    const QString path = m_dir.filePath("UserWords.txt");
    {
        SpellChecker checker;
        checker.setUserWordsFile(path);
        QSignalSpy failed(&checker, &SpellChecker::userWordsNotWritten);
        QVERIFY(!checker.isRight("Превед"));
        checker.addWord("Превед");
        // An added word counts as right at once, before the file is written.
        QVERIFY(checker.isRight("Превед")); // at once, before the file has it
        checker.addWord("medved");
        // Adding a word already present leaves a single entry in the file.
        checker.addWord("Превед"); // once is enough
        // Blocks until the background write has finished, so the file can be read right after.
        checker.waitForUserWords();
        QCOMPARE(failed.size(), 0);
    }
    // The file holds one word per line in the order added, UTF-8, with a final newline.
    QCOMPARE(TestEnv::readAll(path), QString("Превед\nmedved\n").toUtf8());
    SpellChecker next;
    next.setUserWordsFile(path);
    QVERIFY(next.isRight("Превед"));
    QVERIFY(next.isRight("medved"));
    QCOMPARE(next.userWords(), QStringList({ "Превед", "medved" }));

    // A file that cannot be written: the word is right for this run, and the reason comes back.
    SpellChecker failing;
    // The folder does not exist and is not created; the word stays right for this run, and the
    // signal carries the path.
    failing.setUserWordsFile(m_dir.filePath("missing/UserWords.txt"));
    QSignalSpy failed(&failing, &SpellChecker::userWordsNotWritten);
    failing.addWord("жжот");
    QVERIFY(failing.isRight("жжот"));
    QTRY_COMPARE(failed.size(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains("missing/UserWords.txt"));
}

// Two running instances each add a word: the file keeps both.
void tst_spellchecker::userWordsOfTwoInstances()
{
    const QString path = m_dir.filePath("Shared.txt");
    SpellChecker a, b;
    a.setUserWordsFile(path);
    b.setUserWordsFile(path);
    a.addWord("ошибкаа");
    a.waitForUserWords();
    b.addWord("mistaek");
    b.waitForUserWords();
    // B's write keeps A's word because B merges the file's current contents before writing.
    QCOMPARE(TestEnv::readAll(path), QString("ошибкаа\nmistaek\n").toUtf8());
    // B learnt A's word from the file.
    QVERIFY(b.isRight("ошибкаа"));
    a.addWord("третье");
    a.waitForUserWords();
    QCOMPARE(TestEnv::readAll(path), QString("ошибкаа\nmistaek\nтретье\n").toUtf8());
    // The lock file is removed once the writes are done.
    QVERIFY(!QFileInfo::exists(path + ".lock"));
}

// Another instance holding the list: the word is right at once, and the file
// takes it once the lock is free, the window never waiting.
void tst_spellchecker::addingWaitsForNoLock()
{
    const QString path = m_dir.filePath("Held.txt");
    SpellChecker checker;
    checker.setUserWordsFile(path);
    QSignalSpy failed(&checker, &SpellChecker::userWordsNotWritten);
    // While this lock is held, adding a word writes nothing: the file does not exist until the
    // lock is released.
    auto other = std::make_unique<FileIO::Lock>(path, 0);
    QVERIFY(other->held());
    checker.addWord("покамест");
    QVERIFY(checker.isRight("покамест"));
    QVERIFY(!QFileInfo::exists(path));
    other.reset();
    checker.waitForUserWords();
    QCOMPARE(failed.size(), 0);
    QCOMPARE(TestEnv::readAll(path), QString("покамест\n").toUtf8());
}

void tst_spellchecker::userWordsFileNeverLost()
{
    // A list saved in code page 1251 is read as such and written back as UTF-8.
    const QString legacy = m_dir.filePath("Legacy.txt");
    // A list in the old code page with CRLF line ends; after a word is added it is rewritten as
    // UTF-8 with LF ends.
    QVERIFY(TestEnv::writeAll(legacy, QByteArray("\xEF\xF0\xE8\xE2\xE5\xE4\r\nmedved\r\n")));
    SpellChecker old;
    old.setUserWordsFile(legacy);
    QCOMPARE(old.userWords(), QStringList({ "привед", "medved" }));
    old.addWord("жжот");
    old.waitForUserWords();
    QCOMPARE(TestEnv::readAll(legacy), QString("привед\nmedved\nжжот\n").toUtf8());

    // A list too large to read is never replaced; the member is told once.
    const QString large = m_dir.filePath("Large.txt");
    {
        QFile f(large);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A 17 MiB file, over the size the reader accepts: two additions fail with one signal, and
        // the file keeps its size.
        QVERIFY(f.resize(17 * 1024 * 1024));
    }
    SpellChecker big;
    big.setUserWordsFile(large);
    QSignalSpy told(&big, &SpellChecker::userWordsNotWritten);
    big.addWord("первое");
    big.addWord("второе");
    big.waitForUserWords();
    QCOMPARE(told.size(), 1);
    QCOMPARE(QFileInfo(large).size(), 17 * 1024 * 1024);
    QVERIFY(big.isRight("второе")); // right for this run
}

void tst_spellchecker::userWordsCoverCapitals_data()
{
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("right");
    // Rows pair an added word with a tested spelling: a lower-case word covers its capitalised and
    // all-capital forms, and a capitalised word covers only its all-capital form.
    QTest::newRow("lower covers capitalised") << "превед"
                                              << "Превед" << true;
    QTest::newRow("lower covers all capitals") << "превед"
                                               << "ПРЕВЕД" << true;
    QTest::newRow("name does not cover lower") << "Вексторi"
                                               << "вексторi" << false;
    QTest::newRow("name covers all capitals") << "Вексторi"
                                              << "ВЕКСТОРI" << true;
    QTest::newRow("lower does not cover odd capitals") << "превед"
                                                       << "пРевед" << false;
}

void tst_spellchecker::userWordsCoverCapitals()
{
    QFETCH(QString, added);
    QFETCH(QString, word);
    QFETCH(bool, right);
    SpellChecker checker;
    checker.addWord(added);
    QCOMPARE(checker.isRight(word), right);
}

void tst_spellchecker::noDictionaryInstalled()
{
    // A folder that does not exist means no dictionary: words go Pending, then Right, and
    // suggestions come back as an empty list rather than the placeholder.
    Dictionaries::setFolders({ m_dir.filePath("none") });
    SpellChecker checker;
    QVERIFY(!checker.available());
    QCOMPARE(checker.verdict("дила"), WordCheck::Verdict::Pending);
    QTRY_COMPARE(checker.verdict("дила"), WordCheck::Verdict::Right);
    QVERIFY(suggest(checker, "дила", 5).isEmpty());
    // Only English: Cyrillic words go unjudged.
    Dictionaries::setFolders({ "/usr/share/hunspell" });
    checker.setDictionaries({ "en_US" });
    QVERIFY(checker.available());
    QVERIFY(checker.isRight("дила"));
    QVERIFY(!checker.isRight("helo"));
}

void tst_spellchecker::contextMenu()
{
    SpellChecker checker;
    TMemo memo;
    memo.resize(600, 100);
    const QString text = "как дила? ^url^http://example.org^сылка^";
    memo.setPlainText(text);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    // Adds 2 px to the right so the point lies over the character at the position rather than on
    // the boundary before it.
    const auto pointAt = [&](int position) {
        QTextCursor c(memo.document());
        c.setPosition(position);
        return memo.cursorRect(c).center() + QPoint(2, 0);
    };
    QMenu menu;
    QAction *own = menu.addAction("Вставить");
    QAction addWord("Добавить в словарь");
    {
        // Position 1 lies inside "как", position 5 inside "дила", 20 inside the address, which
        // starts at 15, and 36 inside the link text "сылка", which starts at 34.
        SpellingMenu items(&menu, &memo, &checker, pointAt(1), &addWord); // "как" is right
        QCOMPARE(menu.actions(), QList<QAction *>({ own }));
    }
    {
        SpellingMenu items(&menu, &memo, &checker, pointAt(20), &addWord); // the address
        QCOMPARE(menu.actions(), QList<QAction *>({ own }));
    }
    {
        SpellingMenu items(&menu, &memo, &checker, pointAt(5), &addWord);
        QTRY_VERIFY(texts(menu.actions()).contains("дела"));
        const QList<QAction *> actions = menu.actions();
        // At least one suggestion, the add-word action, a separator and the menu's own action make
        // 4 items; at most there are MaxSuggestions plus those 3.
        QVERIFY(actions.size() >= 4 && actions.size() <= SpellingMenu::MaxSuggestions + 3);
        QCOMPARE(actions.last(), own);
        QCOMPARE(actions[actions.size() - 3], &addWord);
        QVERIFY(actions[actions.size() - 2]->isSeparator());
        QAction *dela = nullptr;
        for (QAction *a : actions)
            if (a->text() == "дела")
                dela = a;
        QVERIFY2(dela, "no дела among the suggestions");
        dela->trigger();
        // Only the clicked word changes; the link text "сылка" stays as it was.
        QCOMPARE(memo.text(), "как дела? ^url^http://example.org^сылка^");
        memo.undo();
        QCOMPARE(memo.text(), text);
    }
    QCOMPARE(menu.actions(), QList<QAction *>({ own }));
    {
        SpellingMenu items(&menu, &memo, &checker, pointAt(36), &addWord);
        // Triggering the action while the items exist adds the word under the pointer to the user
        // words.
        addWord.trigger();
    }
    QVERIFY(checker.isRight("сылка"));
    // The item is the main window's own and stays; only its binding to the word goes.
    addWord.trigger();
}

void tst_spellchecker::walkThroughThePage()
{
    SpellChecker checker;
    checker.setUserWordsFile(m_dir.filePath("walk.txt"));
    TMemo memo;
    memo.setPlainText("Превед медвед, как дила? ^url^http://example.org^сылка^\nПревед снова");
    QTextCursor c = memo.textCursor();
    // "Превед " is 7 characters, so the walk starts at "медвед" and comes back round to the text
    // before it.
    c.setPosition(7); // from "медвед" on, round to the start
    memo.setTextCursor(c);
    TSpellingF dialog(&memo, &checker);
    QStringList shown;
    const auto button = [&](const char *name) {
        return TestEnv::child<QPushButton>(&dialog, name);
    };
    // Records the word the dialog is on, checks that the editor's selection is the same word, then
    // presses the named button.
    const auto step = [&](const char *name) {
        shown << dialog.currentWord().selectedText();
        QCOMPARE(memo.textCursor().selectedText(), dialog.currentWord().selectedText());
        button(name)->click();
    };
    TestEnv::whenModal([&](QWidget *) {
        step("ButtonSkip"); // медвед
        auto list = TestEnv::child<QListWidget>(&dialog, "ListSuggestions");
        QTRY_VERIFY(!list->findItems("дела", Qt::MatchExactly).isEmpty());
        // The likeliest is chosen in the list; the field still shows the word.
        auto edit = TestEnv::child<QLineEdit>(&dialog, "EditWord");
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(edit->text(), "дила");
        const QList<QListWidgetItem *> dela = list->findItems("дела", Qt::MatchExactly);
        QVERIFY(!dela.isEmpty());
        list->scrollToItem(dela.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(dela.first()).center());
        QCOMPARE(edit->text(), "дела");
        step("ButtonReplace"); // дила
        step("ButtonAdd"); // сылка
        step("ButtonSkipAll"); // Превед on the second line
        // Round from the top: the first Превед is skipped with all the others.
    });
    dialog.start();
    // The address is never offered; only the link text is.
    QCOMPARE(shown, QStringList({ "медвед", "дила", "сылка", "Превед" }));
    QCOMPARE(memo.text(), "Превед медвед, как дела? ^url^http://example.org^сылка^\nПревед снова");
    QCOMPARE(m_messages.size(), 1);
    // The finishing message is shown exactly once, with no modal widget active.
    QCOMPARE(m_messages[0].second, TSpellingF::finishedText());
    // Said once the walk's dialog is gone, so its box hands the keys back to the page's window.
    QCOMPARE(m_modalAtMessage[0], nullptr);
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.currentWord().isNull());
    // Only the word added with the add button reaches the user words.
    QCOMPARE(checker.userWords(), QStringList({ "сылка" }));
    // "Заменить" is one step of undo.
    memo.undo();
    QCOMPARE(memo.text(), "Превед медвед, как дила? ^url^http://example.org^сылка^\nПревед снова");
}

void tst_spellchecker::walkFindsNothing()
{
    SpellChecker checker;
    TMemo memo;
    memo.setPlainText("Привет, мир! ^url^http://exampel.org^ссылка^");
    TSpellingF dialog(&memo, &checker);
    // With no wrong words, start() shows only the finishing message and never the dialog.
    dialog.start(); // no dialog: the message alone
    QVERIFY(!dialog.isVisible());
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].second, TSpellingF::finishedText());
}

void tst_spellchecker::escapeLeavesTheWalk()
{
    SpellChecker checker;
    TMemo memo;
    memo.setPlainText("как дила");
    TSpellingF dialog(&memo, &checker);
    TestEnv::whenModal([&](QWidget *) {
        // Escape in the word field closes the walk, leaving the text unchanged and showing no
        // message.
        QTest::keyClick(TestEnv::child<QLineEdit>(&dialog, "EditWord"), Qt::Key_Escape);
    });
    dialog.start();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(memo.text(), "как дила");
    QCOMPARE(m_messages.size(), 0); // left, not finished
}

QTEST_MAIN(tst_spellchecker)
#include "tst_spellchecker.moc"

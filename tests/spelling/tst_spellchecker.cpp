#include "dictionaries.h"
#include "Memo.h"
#include "messages.h"
#include "ranking.h"
#include "SpellChecker.h"
#include "SpellingForm.h"
#include "spellingmenu.h"
#include "testenv.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// Against the Debian dictionaries hunspell-ru, hunspell-uk and hunspell-en-us.
class tst_spellchecker : public QObject
{
    Q_OBJECT
public:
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
    void likeliestFirst_data();
    void likeliestFirst();
    void userWordsStayAdded();
    void userWordsCoverCapitals_data();
    void userWordsCoverCapitals();
    void noDictionaryInstalled();
    void contextMenu();
    void walkThroughThePage();
    void walkFindsNothing();
    void escapeLeavesTheWalk();

private:
    QTemporaryDir m_dir;
    QList<QPair<QString, QString>> m_messages;
    QList<QWidget *> m_modalAtMessage;
};

void tst_spellchecker::initTestCase()
{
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
    Dictionaries::setFolders({});
}

void tst_spellchecker::readAffix_data()
{
    QTest::addColumn<QByteArray>("aff");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("cyrillic");
    QTest::addColumn<bool>("latin");
    QTest::addColumn<bool>("io");
    QTest::newRow("UTF-8 Russian") << QByteArray("SET UTF-8\nTRY иаоеён\n") << QByteArray("UTF-8") << true << false << true;
    QTest::newRow("KOI8-R Russian") << QByteArray("SET KOI8-R\r\nTRY \xC9\xC1\xCF\r\n")
                                    << QByteArray("KOI8-R") << true << false << false;
    QTest::newRow("English, default code page") << QByteArray("TRY esianrt'\n") << QByteArray("ISO8859-1")
                                                << false << true << false;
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
    checker.waitUntilLoaded();
    TMemo memo;
    memo.resize(400, 100);
    memo.setSpelling(&checker);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    const QImage before = memo.viewport()->grab().toImage();
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, "дила");
    QApplication::sendEvent(&memo, &key);
    QCOMPARE(memo.toPlainText(), "дила");
    // One paint, no event handled in between: the word is judged and nothing waits.
    const QImage typed = memo.viewport()->grab().toImage();
    QCOMPARE(checker.pending(), 0);
    QCOMPARE(checker.verdict("дила"), WordCheck::Verdict::Wrong);
    // The wave is drawn in red below the word.
    bool red = false;
    for (int y = 0; y < typed.height() && !red; ++y)
        for (int x = 0; x < typed.width() && !red; ++x)
            red = typed.pixelColor(x, y) != before.pixelColor(x, y) && typed.pixelColor(x, y).red() > 200
                    && typed.pixelColor(x, y).green() < 100;
    QVERIFY(red);
}

void tst_spellchecker::suggestions()
{
    SpellChecker checker;
    const QStringList s = checker.suggestions("дила", SpellingMenu::MaxSuggestions);
    QVERIFY(!s.isEmpty());
    QVERIFY(s.size() <= SpellingMenu::MaxSuggestions);
    QCOMPARE(s.first(), "дела");
    QCOMPARE(checker.suggestions("сылка", 1), QStringList({ "ссылка" }));
    QVERIFY(checker.suggestions("helo", 5).contains("hello"));
    QCOMPARE(checker.suggestions("tset", 1), QStringList({ "test" }));
    QCOMPARE(checker.suggestions("colour", 1), QStringList({ "color" }));
    for (const QString &suggestion : checker.suggestions("helo", 5))
        QVERIFY2(Words::scriptOf(suggestion) == Words::Script::Latin, qPrintable(suggestion));
}

void tst_spellchecker::likeliestFirst_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("suggested");
    QTest::addColumn<QStringList>("ranked");
    // Among equals, the one keeping the first letter (диола) comes first.
    QTest::newRow("unstressed vowel") << "дила" << QStringList({ "ила", "диола", "дала", "дела" })
                                      << QStringList({ "дела", "дала", "диола", "ила" });
    QTest::newRow("doubled letter") << "сылка" << QStringList({ "силка", "ссылка" })
                                    << QStringList({ "ссылка", "силка" });
    QTest::newRow("swapped letters") << "превте" << QStringList({ "правте", "превет" })
                                     << QStringList({ "превет", "правте" });
    QTest::newRow("capital") << "москва" << QStringList({ "моска", "Москва" })
                             << QStringList({ "Москва", "моска" });
    QTest::newRow("equals keep their order") << "helo" << QStringList({ "hero", "help" })
                                             << QStringList({ "hero", "help" });
    QTest::newRow("swap before split") << "tset" << QStringList({ "t set", "ts-et", "stet", "test", "set" })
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
        QVERIFY(!checker.isRight("Превед"));
        QCOMPARE(checker.addWordToFile("Превед"), std::nullopt);
        QVERIFY(checker.isRight("Превед"));
        QCOMPARE(checker.addWordToFile("medved"), std::nullopt);
        QCOMPARE(checker.addWordToFile("Превед"), std::nullopt); // once is enough
    }
    QCOMPARE(TestEnv::readAll(path), QString("Превед\nmedved\n").toUtf8());
    SpellChecker next;
    next.setUserWordsFile(path);
    QVERIFY(next.isRight("Превед"));
    QVERIFY(next.isRight("medved"));
    QCOMPARE(next.userWords(), QStringList({ "Превед", "medved" }));

    // A file that cannot be written: the word is right for this run, and the reason comes back.
    SpellChecker failing;
    failing.setUserWordsFile(m_dir.filePath("missing/UserWords.txt"));
    QVERIFY(failing.addWordToFile("жжот").has_value());
    QVERIFY(failing.isRight("жжот"));
}

void tst_spellchecker::userWordsCoverCapitals_data()
{
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("right");
    QTest::newRow("lower covers capitalised") << "превед" << "Превед" << true;
    QTest::newRow("lower covers all capitals") << "превед" << "ПРЕВЕД" << true;
    QTest::newRow("name does not cover lower") << "Вексторi" << "вексторi" << false;
    QTest::newRow("name covers all capitals") << "Вексторi" << "ВЕКСТОРI" << true;
    QTest::newRow("lower does not cover odd capitals") << "превед" << "пРевед" << false;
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
    Dictionaries::setFolders({ m_dir.filePath("none") });
    SpellChecker checker;
    QVERIFY(!checker.available());
    QCOMPARE(checker.verdict("дила"), WordCheck::Verdict::Pending);
    QTRY_COMPARE(checker.verdict("дила"), WordCheck::Verdict::Right);
    QVERIFY(checker.suggestions("дила", 5).isEmpty());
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
    const auto pointAt = [&](int position) {
        QTextCursor c(memo.document());
        c.setPosition(position);
        return memo.cursorRect(c).center() + QPoint(2, 0);
    };
    QMenu menu;
    QAction *own = menu.addAction("Вставить");
    QAction addWord("Добавить в словарь");
    {
        SpellingMenu items(&menu, &memo, &checker, pointAt(1), &addWord); // "как" is right
        QCOMPARE(menu.actions(), QList<QAction *>({ own }));
    }
    {
        SpellingMenu items(&menu, &memo, &checker, pointAt(20), &addWord); // the address
        QCOMPARE(menu.actions(), QList<QAction *>({ own }));
    }
    {
        SpellingMenu items(&menu, &memo, &checker, pointAt(5), &addWord);
        const QList<QAction *> actions = menu.actions();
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
        QCOMPARE(memo.text(), "как дела? ^url^http://example.org^сылка^");
        memo.undo();
        QCOMPARE(memo.text(), text);
    }
    QCOMPARE(menu.actions(), QList<QAction *>({ own }));
    {
        SpellingMenu items(&menu, &memo, &checker, pointAt(36), &addWord);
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
    c.setPosition(7); // from "медвед" on, round to the start
    memo.setTextCursor(c);
    TSpellingF dialog(&memo, &checker);
    QStringList shown;
    const auto button = [&](const char *name) { return TestEnv::child<QPushButton>(&dialog, name); };
    const auto step = [&](const char *name) {
        shown << dialog.currentWord().selectedText();
        QCOMPARE(memo.textCursor().selectedText(), dialog.currentWord().selectedText());
        button(name)->click();
    };
    TestEnv::whenModal([&](QWidget *) {
        step("ButtonSkip"); // медвед
        auto list = TestEnv::child<QListWidget>(&dialog, "ListSuggestions");
        const QList<QListWidgetItem *> dela = list->findItems("дела", Qt::MatchExactly);
        QVERIFY(!dela.isEmpty());
        list->setCurrentItem(dela.first());
        QCOMPARE(TestEnv::child<QLineEdit>(&dialog, "EditWord")->text(), "дела");
        step("ButtonReplace"); // дила
        step("ButtonAdd"); // сылка
        step("ButtonSkipAll"); // Превед on the second line
        // Round from the top: the first Превед is skipped with all the others.
    });
    dialog.start();
    QCOMPARE(shown, QStringList({ "медвед", "дила", "сылка", "Превед" }));
    QCOMPARE(memo.text(), "Превед медвед, как дела? ^url^http://example.org^сылка^\nПревед снова");
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].second, TSpellingF::finishedText());
    // Said once the walk's dialog is gone, so its box hands the keys back to the page's window.
    QCOMPARE(m_modalAtMessage[0], nullptr);
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.currentWord().isNull());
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
        QTest::keyClick(TestEnv::child<QLineEdit>(&dialog, "EditWord"), Qt::Key_Escape);
    });
    dialog.start();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(memo.text(), "как дила");
    QCOMPARE(m_messages.size(), 0); // left, not finished
}

QTEST_MAIN(tst_spellchecker)
#include "tst_spellchecker.moc"

/*
 * Checks which words of a markup line are handed to the spell checker, using a local picture
 * helper that brackets each word returned by checkableWords. The cases show that tag heads,
 * addresses, ids, colour codes, numbers, words with digits and one-letter words are skipped, while
 * text inside links, pictures, running lines and line formats is checked. wordsBetween is then
 * checked as an overlap filter on the word list, and scriptOf sorts words as Cyrillic, Latin,
 * mixed or none.
 */
#include "words.h"

#include <QtTest>

using Words::Script;
using Words::Word;

// The line with every word to check put in brackets.
static QString picture(const QString &line)
{
    // Brackets are inserted into a copy, so the offsets of each word still refer to the original
    // line.
    QString out = line;
    const QList<Word> words = Words::checkableWords(line);
    // Brackets are inserted from the last word to the first, so each insertion shifts only text
    // after the words still to be marked and their offsets stay valid.
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        out.insert(it->start + it->length, u']');
        out.insert(it->start, u'[');
    }
    return out;
}

class tst_words : public QObject
{
    Q_OBJECT
private slots:
    void checkedAndSkipped_data();
    void checkedAndSkipped();
    void wordsBetween();
    void scriptOf_data();
    void scriptOf();
};

void tst_words::checkedAndSkipped_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("picture");
    QTest::newRow("plain text") << "Привет, мир!"
                                << "[Привет], [мир]!";
    QTest::newRow("a link among words")
            << "Превед медвед, как дила? ^url^http://example.org^сылка^"
            << "[Превед] [медвед], [как] [дила]? ^url^http://example.org^[сылка]^";
    QTest::newRow("line break") << "строка^br^строка"
                                << "[строка]^br^[строка]";
    QTest::newRow("rule") << "^hr^конец"
                          << "^hr^[конец]";
    QTest::newRow("user link") << "^u:vasya_petrov^ пишет"
                               << "^u:vasya_petrov^ [пишет]";
    QTest::newRow("rubric, file and article IDs") << "^r123^ ^fabc^ ^text7^ видите"
                                                  << "^r123^ ^fabc^ ^text7^ [видите]";
    QTest::newRow("link: address skipped, text checked")
            << "^url^http://vextori.example/rub?rid=4^Моя рубрика^ дальше"
            << "^url^http://vextori.example/rub?rid=4^[Моя] [рубрика]^ [дальше]";
    QTest::newRow("link without a scheme") << "^url^vextori.example^сайт^"
                                           << "^url^vextori.example^[сайт]^";
    QTest::newRow("picture") << "^jpg12345^Закат над морем^ ура"
                             << "^jpg12345^[Закат] [над] [морем]^ [ура]";
    QTest::newRow("picture, original size, width") << "^PNGO77:64^Moon rise^"
                                                   << "^PNGO77:64^[Moon] [rise]^";
    QTest::newRow("picture that is a link") << "^url^http://x.example^gif77^Картинка^ текст"
                                            << "^url^http://x.example^gif77^[Картинка]^ [текст]";
    QTest::newRow("running line")
            << "^run:Scroll:FFFFFF:left:100:000000^Бегущая строка^ хвост"
            << "^run:Scroll:FFFFFF:left:100:000000^[Бегущая] [строка]^ [хвост]";
    // This tag's text runs to the end of the line with no closing caret, and it is still checked.
    QTest::newRow("line format: its text has no closing caret")
            << "^center:#FFFFFF:#000000^Текст строки"
            << "^center:#FFFFFF:#000000^[Текст] [строки]";
    QTest::newRow("line format with colour words") << "^left:#white:#black^Текст"
                                                   << "^left:#white:#black^[Текст]";
    // Format tags written one after another are all skipped, and ^n^ after the text is skipped
    // too.
    QTest::newRow("format words before text") << "^bolder^^italic^^line-throught^Жирный^n^"
                                              << "^bolder^^italic^^line-throught^[Жирный]^n^";
    // Tag keywords are only skipped inside a tag head, so "left" in plain text is checked.
    QTest::newRow("tag word as a plain word") << "I left early"
                                              << "I [left] [early]";
    // A tag left unfinished while typing hides its partial address from checking.
    QTest::newRow("head still being typed") << "слово ^url^http://exa"
                                            << "[слово] ^url^http://exa";
    QTest::newRow("link text still being typed") << "^url^http://x.example^Моя стра"
                                                 << "^url^http://x.example^[Моя] [стра]";
    QTest::newRow("empty head") << "^^текст"
                                << "^^[текст]";
    // Six-character colour codes are skipped, even "DEFACE", which is made only of letters.
    QTest::newRow("colour code") << "FF0000 и 00FF00, DEFACE"
                                 << "FF0000 и 00FF00, DEFACE";
    // Numbers and words that contain digits are skipped.
    QTest::newRow("numbers and words with digits") << "2026 год, 42 photos, mp3 и 5-й"
                                                   << "2026 [год], 42 [photos], mp3 и 5-й";
    QTest::newRow("addresses in the text") << "см. http://vextori.example, www.example.org/a и "
                                              "(mail@example.org) vextori.example/rub?x=1"
                                           << "[см]. http://vextori.example, www.example.org/a и "
                                              "(mail@example.org) vextori.example/rub?x=1";
    QTest::newRow("apostrophes and hyphens inside words")
            << "м'ясо мʼясо кто-нибудь don't -дефис- 'кавычки'"
            << "[м'ясо] [мʼясо] [кто-нибудь] [don't] -[дефис]- '[кавычки]'";
    // Letters that Markup treats as delimiters, such as Ё, stay inside words here.
    QTest::newRow("letters the markup takes for delimiters") << "Ёлка їжак Єва"
                                                             << "[Ёлка] [їжак] [Єва]";
    // One-letter words are skipped in both scripts.
    QTest::newRow("single letters") << "я и ты, a I"
                                    << "я и [ты], a I";
    QTest::newRow("empty line") << ""
                                << "";
}

void tst_words::checkedAndSkipped()
{
    QFETCH(QString, line);
    QFETCH(QString, picture);
    QCOMPARE(::picture(line), picture);
}

void tst_words::wordsBetween()
{
    const QString line = "один два три";
    const QList<Word> words = Words::checkableWords(line);
    QCOMPARE(Words::wordsBetween(words, 0, line.size()), words);
    // The words are at (0,4), (5,3) and (9,3); the stretch 5..6 touches only the second.
    QCOMPARE(Words::wordsBetween(words, 5, 6), QList<Word>({ { 5, 3 } }));
    // A word is taken when any part of it is in the stretch.
    QCOMPARE(Words::wordsBetween(words, 3, 10), QList<Word>({ { 0, 4 }, { 5, 3 }, { 9, 3 } }));
    // 4..5 covers only the blank between two words, so the stretch is half-open and the word that
    // starts at 5 is not taken.
    QCOMPARE(Words::wordsBetween(words, 4, 5), QList<Word>());
}

void tst_words::scriptOf_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<Script>("script");
    QTest::newRow("Russian") << "ёлка" << Script::Cyrillic;
    QTest::newRow("Ukrainian with apostrophe") << "м'ясо" << Script::Cyrillic;
    QTest::newRow("English") << "don't" << Script::Latin;
    QTest::newRow("Latin p in a Cyrillic word") << "пpивет" << Script::Mixed;
    // A script that is neither Cyrillic nor Latin gives None, not Mixed.
    QTest::newRow("Greek") << "λόγος" << Script::None;
}

void tst_words::scriptOf()
{
    QFETCH(QString, word);
    QFETCH(Script, script);
    QCOMPARE(Words::scriptOf(word), script);
}

QTEST_GUILESS_MAIN(tst_words)
#include "tst_words.moc"

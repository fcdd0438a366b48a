/*
 * Checks that every Russian text the program shows comes from the catalogue. A small scanner pulls
 * the string literals out of C++ source, skipping comments and character literals and keeping raw
 * strings whole. The literalsAreFound rows pin that scanner down.
 * noRussianLiteralOutsideTheCatalogue then runs it over the source tree and reports any literal
 * with a Cyrillic letter outside the two table files and a short allow-list of letter sets.
 * everyKeyOnce checks that the catalogue's keys are unique and each has a non-empty built-in text.
 */
#include "catalogue.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// Every text the program shows from code stands in the catalogue, where a
// language file replaces it; a Russian string literal anywhere else would stay
// Russian whatever language the member chose.
class tst_catalogue : public QObject
{
    Q_OBJECT
private slots:
    void literalsAreFound_data();
    void literalsAreFound();
    void noRussianLiteralOutsideTheCatalogue();
    void everyKeyOnce();
};

namespace {

// The string literals of a C++ source, comments skipped (raw strings too).
QStringList literals(const QString &source)
{
    QStringList out;
    const qsizetype n = source.size();
    // Letters, digits and underscores make up a name or number, so a prefix such as u8 or a digit
    // run before a quote is one token.
    const auto identifier = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    // Where the name or number that ends just before i starts.
    const auto tokenStart = [&](qsizetype i) {
        // Walks back over that token; for u8"а" with i on the quote it returns the index of the u,
        // so the prefix read is "u8".
        while (i > 0 && identifier(source[i - 1]))
            --i;
        return i;
    };
    // Each branch leaves i on the last character it consumed, so the loop's ++i moves on to the
    // next unread one.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source[i];
        // A line comment ends at the newline; without one, the rest of the source is comment and
        // scanning stops.
        if (c == u'/' && i + 1 < n && source[i + 1] == u'/') {
            i = source.indexOf(u'\n', i);
            if (i < 0)
                break;
        } else if (c == u'/' && i + 1 < n && source[i + 1] == u'*') {
            // i lands on the star of the closing pair and ++i moves it to the slash; an unclosed
            // block comment ends the scan.
            i = source.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
        } else if (c == u'\'' && !(tokenStart(i) < i && source[tokenStart(i)].isDigit())) {
            // A character literal; a quote inside a number separates its digits.
            for (++i; i < n && source[i] != u'\''; ++i)
                if (source[i] == u'\\')
                    ++i;
        } else if (c == u'"') {
            // Only these exact tokens open a raw string; other prefixes such as u8 or u fall
            // through to the ordinary branch, whose text never includes the prefix.
            static const QStringList rawPrefixes = { "R", "u8R", "uR", "UR", "LR" };
            if (rawPrefixes.contains(source.mid(tokenStart(i), i - tokenStart(i)))) {
                const qsizetype open = source.indexOf(u'(', i);
                // The delimiter is whatever stands between the quote and the opening parenthesis;
                // for R"x( the closing sequence is )x".
                const QString close = u')' + source.mid(i + 1, open - i - 1) + u'"';
                const qsizetype end = source.indexOf(close, open);
                // The body is kept verbatim, so quotes and comment markers inside it neither end
                // the literal nor hide text, as the raw row checks.
                out << source.mid(open + 1, end - open - 1);
                // Leaves i on the closing quote.
                i = end + close.size() - 1;
                continue;
            }
            QString text;
            // A backslash and the character after it are copied together, so an escaped quote does
            // not end the literal and the text keeps the escape as written.
            for (++i; i < n && source[i] != u'"'; ++i) {
                if (source[i] == u'\\')
                    text += source[i++];
                text += source[i];
            }
            out << text;
        }
    }
    return out;
}

bool hasCyrillic(const QString &text)
{
    // The Unicode Cyrillic block, U+0400 to U+04FF.
    static const QRegularExpression letters(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(letters);
}

} // namespace

void tst_catalogue::literalsAreFound_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("found");
    // Escapes come back as written: the second literal is b, backslash, quote, в.
    QTest::newRow("plain") << R"(f("а", "b\"в");)" << QStringList{ "а", "b\\\"в" };
    QTest::newRow("comments") << "// \"а\"\n/* \"б\"\n */ g(\"в\");" << QStringList{ "в" };
    // The first quote pair is a character literal holding a double quote. In 1'000 and 0xF'F the
    // token before each quote starts with a digit, so those quotes are digit separators and open
    // no character literal.
    QTest::newRow("characters") << R"(c = '"'; d = 1'000 + 0xF'F; e(u'\'', "г");)"
                                << QStringList{ "г" };
    // The x delimiter lets the body hold a quote and a line-comment marker; the ordinary literal
    // after it is still found.
    QTest::newRow("raw") << "R\"x(\"а\" // )x\" \"б\"" << QStringList{ "\"а\" // ", "б" };
    // u8 and u are not raw prefixes, so their literals are read as ordinary strings; LR opens a
    // raw one.
    QTest::newRow("prefixes") << R"x(u8"а" u"б" LR"(в)")x" << QStringList{ "а", "б", "в" };
}

void tst_catalogue::literalsAreFound()
{
    QFETCH(QString, source);
    QFETCH(QStringList, found);
    QCOMPARE(literals(source), found);
}

void tst_catalogue::noRussianLiteralOutsideTheCatalogue()
{
    const QDir root(QStringLiteral(VX_SOURCE_DIR));
    // The catalogue itself, and the described forms' own captions a language file replaces.
    const QStringList tables = { "core/catalogue.cpp", "core/languagetable.cpp" };
    // Letters the program works with, not texts it shows.
    const QMultiHash<QString, QString> letters = {
        { "spelling/ranking.cpp", QStringLiteral("аеёиоуыэюяіїєaeiouy") },
        { "spelling/SpellChecker.cpp", QStringLiteral("іїєґ") },
        { "spelling/SpellChecker.cpp", QStringLiteral("ыэъё") },
    };
    // Top-level folders holding tests and tools, whose literals the program never shows.
    const QStringList apart = { "tests", "bench", "fuzz" };
    QStringList found;
    QStringList tablesSeen;
    QDirIterator it(root.path(), { "*.cpp", "*.h" }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = root.relativeFilePath(it.next());
        const QString top = path.section(u'/', 0, 0);
        // Also skipped: hidden top folders, folders named build-something, and any top folder
        // holding CMakeCache.txt, since a build tree inside the source would add generated files.
        if (apart.contains(top) || top.startsWith(u'.') || top.startsWith(QLatin1String("build"))
            || QFileInfo::exists(root.filePath(top + QStringLiteral("/CMakeCache.txt"))))
            continue;
        QFile file(it.filePath());
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QStringList texts = literals(QString::fromUtf8(file.readAll()));
        // A table file must itself hold Cyrillic. A wrong path or an empty table then fails
        // instead of silently passing.
        if (tables.contains(path)) {
            QVERIFY2(std::any_of(texts.cbegin(), texts.cend(), hasCyrillic), qPrintable(path));
            tablesSeen << path;
            continue;
        }
        for (const QString &text : texts)
            if (hasCyrillic(text) && !letters.contains(path, text))
                found << path + QStringLiteral(": ") + text;
    }
    tablesSeen.sort();
    // Both tables must have been visited, so moving or renaming either one fails here rather than
    // letting their texts count as stray.
    QCOMPARE(tablesSeen, QStringList({ "core/catalogue.cpp", "core/languagetable.cpp" }));
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

void tst_catalogue::everyKeyOnce()
{
    QSet<QString> keys;
    for (const Catalogue::Entry &e : Catalogue::entries()) {
        // A repeated key fails with that key as the message.
        QVERIFY2(!keys.contains(e.key), e.key);
        keys.insert(e.key);
        QVERIFY2(!QString::fromUtf8(e.builtIn).isEmpty(), e.key);
        // With no language file set, each key looks up its own built-in text.
        QCOMPARE(Catalogue::text(e.key), QString::fromUtf8(e.builtIn));
    }
}

QTEST_GUILESS_MAIN(tst_catalogue)
#include "tst_catalogue.moc"

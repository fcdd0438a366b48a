/*
 * Checks Addresses::pageMailLink against a table of links a page might hold, each paired with the
 * string the function must return. A link naming a single address comes back with its scheme in
 * lower case and any query part dropped. A link with two addresses, an escaped query inside the
 * address, an empty address or a scheme other than mailto must give an empty string.
 */
#include "addresses.h"

#include <QtTest>

class tst_addresses : public QObject
{
    Q_OBJECT
private slots:
    void pageMailLink_data();
    void pageMailLink();
};

void tst_addresses::pageMailLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("handed");
    QTest::newRow("plain") << "mailto:a@example.org"
                           << "mailto:a@example.org";
    QTest::newRow("scheme in capitals") << "MAILTO:a@example.org"
                                        << "mailto:a@example.org";
    QTest::newRow("Cyrillic") << "mailto:почта@пример.рф"
                              << "mailto:почта@пример.рф";
    QTest::newRow("attachment and body dropped")
            << "mailto:a@example.org?attach=/etc/passwd&body=hello"
            << "mailto:a@example.org";
    QTest::newRow("copy to another dropped") << "mailto:a@example.org?cc=b@example.org"
                                             << "mailto:a@example.org";
    // The comma joins two recipients, and such a link is refused outright rather than cut down to
    // its first address.
    QTest::newRow("two addresses") << "mailto:a@example.org,b@example.org"
                                   << "";
    // %3F is an escaped question mark, so it sits inside the address; the link is refused rather
    // than split there.
    QTest::newRow("query spelled in the address") << "mailto:a@example.org%3Fattach=/etc/passwd"
                                                  << "";
    QTest::newRow("only a query") << "mailto:?to=a@example.org"
                                  << "";
    QTest::newRow("empty") << "mailto:"
                           << "";
    QTest::newRow("web page") << "http://example.org/a@example.org"
                              << "";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "";
}

void tst_addresses::pageMailLink()
{
    QFETCH(QString, link);
    QFETCH(QString, handed);
    QCOMPARE(Addresses::pageMailLink(QUrl(link)), handed);
}

QTEST_MAIN(tst_addresses)
#include "tst_addresses.moc"

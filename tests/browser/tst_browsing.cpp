/*
 * Checks the Browsing helpers as pure functions, table by table: each _data slot fills named rows
 * and its matching slot fetches one row at a time and compares the result. They cover the load
 * progress position, the fixed address list, the masking of the password in a member's page
 * address and the completion of a typed address. initMain isolates the environment and sets the
 * site address that the masking rows build on.
 */
#include "browsing.h"
#include "testenv.h"

#include <QtTest>

class tst_browsing : public QObject
{
    Q_OBJECT
public:
    static void initMain()
    {
        TestEnv::isolate();
        // initMain runs before the application object exists, so this address is in place before
        // any test; its mixed-case host matches `site` below.
        qputenv("VX_SITE_ADDRESS", "http://Vextori.example");
    }

private slots:
    void progressPosition_data();
    void progressPosition();
    void addressList();
    void personalPageShownMasked_data();
    void personalPageShownMasked();
    void typedAddress_data();
    void typedAddress();
};

void tst_browsing::progressPosition_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("progressMax");
    QTest::addColumn<int>("position");
    QTest::newRow("half") << 512 << 1024 << 50;
    // 3 × 100 / 7 = 42.86, so the expected 42 means the fraction is truncated, not rounded.
    QTest::newRow("remainder dropped") << 3 << 7 << 42;
    QTest::newRow("all") << 100 << 100 << 100;
    // From here on every row expects 1: progress is not positive, or the maximum is at most 1.
    QTest::newRow("nothing yet") << 0 << 1024 << 1;
    QTest::newRow("negative progress") << -1 << 1024 << 1;
    QTest::newRow("maximum 0") << 5 << 0 << 1;
    QTest::newRow("maximum 1") << 1 << 1 << 1;
    QTest::newRow("negative maximum") << 5 << -10 << 1;
    // 2,000,000,000 × 100 is beyond the 2^31 − 1 range of int, so the expected 95 (95.2 truncated)
    // holds only if the position is worked out without overflowing int.
    QTest::newRow("counts beyond 2^31 / 100") << 2000000000 << 2100000000 << 95;
}

void tst_browsing::progressPosition()
{
    QFETCH(int, progress);
    QFETCH(int, progressMax);
    QFETCH(int, position);
    QCOMPARE(Browsing::progressPosition(progress, progressMax), position);
}

void tst_browsing::addressList()
{
    // The site address itself comes first, then five fixed /rub?rid= pages in this order.
    QCOMPARE(Browsing::addressList("http://s.example"),
             QStringList({ "http://s.example", "http://s.example/rub?rid=4",
                           "http://s.example/rub?rid=50", "http://s.example/rub?rid=8522",
                           "http://s.example/rub?rid=4040", "http://s.example/rub?rid=42" }));
}

void tst_browsing::personalPageShownMasked_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sent"); // what going to the shown text sends
    const QString site = "http://Vextori.example";
    const QString engineSite = "http://vextori.example"; // the engine writes hosts in small letters
    // shownAddress puts one star per password character after "login-" in the first path segment
    // ("secret", 6 letters, gives six stars), and sentAddress puts the password back.
    QTest::newRow("personal page") << site + "/bob-secret"
                                   << "bob"
                                   << "secret" << site + "/bob-******" << site + "/bob-secret";
    QTest::newRow("empty password shows the page as it is")
            << site + "/bob-"
            << "bob"
            << "" << site + "/bob-" << site + "/bob-";
    QTest::newRow("empty login and password") << site + "/-"
                                              << ""
                                              << "" << site + "/-" << site + "/-";
    QTest::newRow("a page below it")
            << site + "/bob-secret/diary?p=2"
            << "bob"
            << "secret" << site + "/bob-******/diary?p=2" << site + "/bob-secret/diary?p=2";
    // The %20 counts as one character, so "se cret" shows as seven stars and goes back out with a
    // plain space.
    QTest::newRow("the engine's form: space encoded")
            << engineSite + "/bob-se%20cret"
            << "bob"
            << "se cret" << engineSite + "/bob-*******" << engineSite + "/bob-se cret";
    // The percent-encoded login is matched and shown decoded.
    QTest::newRow("the engine's form: Cyrillic login encoded")
            << engineSite + "/%D0%B1%D0%BE%D0%B1-secret"
            << "боб"
            << "secret" << engineSite + "/боб-******" << engineSite + "/боб-secret";
    QTest::newRow("the engine's form: a page below it")
            << engineSite + "/bob-secret/x"
            << "bob"
            << "secret" << engineSite + "/bob-******/x" << engineSite + "/bob-secret/x";
    // The whole password is masked, so its '?' is not taken as the start of a query.
    QTest::newRow("password with a query sign")
            << site + "/bob-pa?ss"
            << "bob"
            << "pa?ss" << site + "/bob-*****" << site + "/bob-pa?ss";
    // Pages whose first segment does not begin with this login, and hosts other than the site,
    // stay unmasked both ways.
    QTest::newRow("another member's page")
            << site + "/ann-secret"
            << "bob"
            << "secret" << site + "/ann-secret" << site + "/ann-secret";
    QTest::newRow("another page of the site")
            << site + "/rub?rid=4"
            << "bob"
            << "secret" << site + "/rub?rid=4" << site + "/rub?rid=4";
    QTest::newRow("password elsewhere in the address is not the page")
            << "http://other.example/bob-secret"
            << "bob"
            << "secret"
            << "http://other.example/bob-secret"
            << "http://other.example/bob-secret";
}

void tst_browsing::personalPageShownMasked()
{
    QFETCH(QString, address);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, shown);
    QFETCH(QString, sent);
    QCOMPARE(Browsing::shownAddress(address, login, password), shown);
    QCOMPARE(Browsing::sentAddress(shown, login, password), sent);
    // What is sent reaches the same page as the address shown.
    QCOMPARE(QUrl(Browsing::sentAddress(shown, login, password)), QUrl(address));
}

void tst_browsing::typedAddress_data()
{
    // What a browser's address box makes of the same text.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address");
    QTest::newRow("host and path") << "vextori.example/page"
                                   << "http://vextori.example/page";
    QTest::newRow("host and port") << "localhost:8080/x"
                                   << "http://localhost:8080/x";
    QTest::newRow("with a scheme, as it is") << "https://vextori.example/a?b=c"
                                             << "https://vextori.example/a?b=c";
    QTest::newRow("blanks around") << "  vextori.example  "
                                   << "http://vextori.example";
    QTest::newRow("blank") << "   "
                           << "   ";
}

void tst_browsing::typedAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QCOMPARE(Browsing::typedAddress(typed), address);
}

QTEST_MAIN(tst_browsing)
#include "tst_browsing.moc"

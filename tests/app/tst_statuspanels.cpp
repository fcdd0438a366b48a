#include "ElidedLabel.h"
#include "MarkupCheck.h"
#include "Memo.h"
#include "StatusPanels.h"
#include "catalogue.h"
#include "pagefile.h"
#include "settings.h"
#include "testenv.h"

#include <QLabel>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QtTest>

// The status bar's panels over a page editor with its markup check.
class tst_statuspanels : public QObject
{
    Q_OBJECT
public:
    static void initMain() { TestEnv::isolate(); }

private slots:
    void init();
    void cleanup();
    void caretAndLengthFollowThePage();
    void problemsWhereTheCaretStands();
    void messageShownAsItIs_data();
    void messageShownAsItIs();
    void textsFollowTheLanguage();
    void nameWholeAtTheFirstWidth();

private:
    QLabel *label(const char *name) { return TestEnv::child<QLabel>(m_bar, name); }
    // Types as a member does, a key at a time.
    void type(const QString &text);

    QWidget *m_window = nullptr;
    TMemo *m_page = nullptr;
    MarkupCheck *m_check = nullptr;
    StatusPanels *m_bar = nullptr;
};

void tst_statuspanels::init()
{
    m_window = new QWidget;
    auto layout = new QVBoxLayout(m_window);
    m_page = new TMemo(m_window);
    m_bar = new StatusPanels(m_window);
    layout->addWidget(m_page);
    layout->addWidget(m_bar);
    m_check = new MarkupCheck(m_page->document(), m_window);
    m_page->setMarkupCheck(m_check);
    m_bar->watch(m_page, m_check);
    m_page->setCaretLabel(m_bar->caretLabel());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_page->setFocus();
}

void tst_statuspanels::cleanup()
{
    delete m_window;
    Catalogue::reset();
}

void tst_statuspanels::type(const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c);
        QApplication::sendEvent(m_page, &press);
    }
}

void tst_statuspanels::caretAndLengthFollowThePage()
{
    QCOMPARE(m_bar->panel(1)->text(), "1");
    QCOMPARE(m_bar->panel(2)->text(), "0");
    QCOMPARE(label("LengthPanel")->text(), "Символов: 0");
    QVERIFY(!m_bar->caretLabel()->isVisibleTo(m_window));
    type("ab^br^");
    QTest::keyClick(m_page, Qt::Key_Return);
    type("Жц");
    QCOMPARE(m_bar->panel(1)->text(), "2");
    QCOMPARE(m_bar->panel(2)->text(), "2");
    // The line break between them is no character of the ready text.
    QCOMPARE(label("LengthPanel")->text(), "Символов: 8");
    m_bar->showFileName("<b>страница</b>.vx");
    QCOMPARE(m_bar->panel(0)->text(), QDir::toNativeSeparators("<b>страница</b>.vx"));
    QCOMPARE(m_bar->panel(0)->textFormat(), Qt::PlainText);
}

void tst_statuspanels::problemsWhereTheCaretStands()
{
    QLabel *count = label("ProblemCount");
    QLabel *here = label("ProblemHere");
    QVERIFY(!count->isVisibleTo(m_window));
    type("ok ^bodl^ text");
    QTRY_COMPARE(count->text(), "Ошибок разметки: 1");
    QVERIFY(count->isVisibleTo(m_window));
    // The caret past the tag: nothing wrong there.
    QVERIFY(!here->isVisibleTo(m_window));
    QTextCursor c = m_page->textCursor();
    c.setPosition(5);
    m_page->setTextCursor(c);
    QVERIFY(here->isVisibleTo(m_window));
    QCOMPARE(here->text(), "Неизвестный тег; может быть, ^bold^?");

    // The check switched off shows none; on again, it shows the page's problems.
    m_check->setEnabled(false);
    m_bar->showProblems();
    QVERIFY(!count->isVisibleTo(m_window));
    QVERIFY(!here->isVisibleTo(m_window));
    m_check->setEnabled(true);
    m_bar->showProblems();
    QTRY_VERIFY(here->isVisibleTo(m_window));
}

void tst_statuspanels::messageShownAsItIs_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("a tag of HTML") << "<b>%1</b> вместо";
    QTest::newRow("an entity") << "%1 &amp; &lt;";
    QTest::newRow("quotes and an ampersand") << "\"%1\" & 'x'";
    QTest::newRow("plain") << "Неизвестный тег; может быть, %1?";
}

// A message may quote the page, whose words are never read as markup: in the
// panel or in its tool tip.
void tst_statuspanels::messageShownAsItIs()
{
    QFETCH(QString, message);
    Catalogue::set("MarkupUnknownTagMaybe", message);
    type("^bodl^");
    QTextCursor c = m_page->textCursor();
    c.setPosition(2);
    m_page->setTextCursor(c);
    QLabel *here = label("ProblemHere");
    const QString shown = message.arg("^bold^");
    QTRY_COMPARE(here->text(), shown);
    QCOMPARE(here->textFormat(), Qt::PlainText);
    QCOMPARE(label("ProblemCount")->textFormat(), Qt::PlainText);
    // As a tool tip shows it: a text that might be markup is read as markup.
    const QString tip = here->toolTip();
    const QString tipShown =
            Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
    QCOMPARE(tipShown, shown);
}

void tst_statuspanels::textsFollowTheLanguage()
{
    type("^bodl^");
    QTextCursor c = m_page->textCursor();
    c.setPosition(2);
    m_page->setTextCursor(c);
    QTRY_COMPARE(label("ProblemCount")->text(), "Ошибок разметки: 1");
    Catalogue::set("PageLength", "Characters: %1");
    Catalogue::set("MarkupProblems", "Markup problems: %1");
    Catalogue::set("MarkupUnknownTagMaybe", "Unknown tag; %1, maybe?");
    // As a language file applied tells every window.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(m_window, &change);
    QCOMPARE(label("LengthPanel")->text(), "Characters: 6");
    QCOMPARE(label("ProblemCount")->text(), "Markup problems: 1");
    QCOMPARE(label("ProblemHere")->text(), "Unknown tag; ^bold^, maybe?");
}

// At the window's first size, with a problem's message beside it, the page's
// name shows whole; the caret's panels keep their width whatever the line; the
// message is cut with "…" and whole in its tool tip.
void tst_statuspanels::nameWholeAtTheFirstWidth()
{
    m_window->layout()->setContentsMargins(0, 0, 0, 0);
    m_window->resize(Settings::Values().width, Settings::Values().height);
    const QString name = PageFile::untitledName();
    m_bar->showFileName(name);
    type("ok ^bodl^ text");
    QTextCursor c = m_page->textCursor();
    c.setPosition(5);
    m_page->setTextCursor(c);
    QLabel *here = label("ProblemHere");
    QTRY_VERIFY(here->isVisibleTo(m_window));
    QTRY_COMPARE(m_bar->width(), Settings::Values().width);
    QLabel *panel = m_bar->panel(0);
    QTRY_VERIFY2(QFontMetrics(panel->font()).horizontalAdvance(name)
                         <= panel->contentsRect().width(),
                 qPrintable(QString::number(panel->contentsRect().width())));
    QCOMPARE(panel->text(), name);

    const QString message = here->text();
    QVERIFY(QFontMetrics(here->font()).horizontalAdvance(message) > here->contentsRect().width());
    auto elided = qobject_cast<ElidedLabel *>(here);
    QVERIFY(elided);
    QVERIFY(elided->shownText().endsWith(QChar(0x2026)));
    QVERIFY(message.startsWith(elided->shownText().chopped(1)));
    QVERIFY(here->toolTip().contains(message.toHtmlEscaped()));

    const int caretWidth = m_bar->panel(1)->width();
    m_bar->panel(1)->setText(QStringLiteral("12345"));
    m_bar->panel(2)->setText(QStringLiteral("12345"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(m_bar->panel(1)->width(), caretWidth);
    QCOMPARE(m_bar->panel(2)->width(), caretWidth);
    QVERIFY(QFontMetrics(m_bar->panel(1)->font()).horizontalAdvance(QStringLiteral("12345"))
            <= m_bar->panel(1)->contentsRect().width());
}

QTEST_MAIN(tst_statuspanels)
#include "tst_statuspanels.moc"

/*
 * Tests how TagPrompts turns a value into a link tag and how it picks a colour code. Each link
 * prompt asks through a replaceable ask function that gets a caption and a question, then wraps
 * the answer in a caret tag. A cancelled ask gives no tag. The colour prompt opens a QColorDialog
 * over the given window and gives back the chosen colour's hex code. The member-pointer type
 * Prompt lets one data-driven test cover all four link prompts.
 */
#include "TagPrompts.h"
#include "catalogue.h"
#include "testenv.h"

#include <QColorDialog>
#include <QWidget>
#include <QtTest>

// The tags asked in an input box or the colour dialog: what is asked, and
// the tag given back.
class tst_tagprompts : public QObject
{
    Q_OBJECT
private slots:
    void askedValueMakesTheTag_data();
    void askedValueMakesTheTag();
    void cancelGivesNothing();
    void colorIsItsHtmlCode();
    void colorDialogCancelled();
};

using Prompt = std::optional<QString> (TagPrompts::*)() const;
// Registering the member-pointer type is what lets QTest::addColumn<Prompt> hold a prompt in each
// data row.
Q_DECLARE_METATYPE(Prompt)

void tst_tagprompts::askedValueMakesTheTag_data()
{
    QTest::addColumn<Prompt>("prompt");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("tag");
    // Each row pairs a prompt with the catalogue keys it must ask under and the tag it must build,
    // for example "vasya" gives "^u:vasya^" and "42" as an article gives "^text42^".
    QTest::newRow("user") << &TagPrompts::userLink << "UserLinkTitle"
                          << "UserLinkPrompt"
                          << "vasya"
                          << "^u:vasya^";
    QTest::newRow("rubric") << &TagPrompts::rubricLink << "RubricLinkTitle"
                            << "RubricLinkPrompt"
                            << "123"
                            << "^r123^";
    QTest::newRow("file") << &TagPrompts::fileLink << "FileLinkTitle"
                          << "FileLinkPrompt"
                          << "7"
                          << "^f7^";
    QTest::newRow("article") << &TagPrompts::articleLink << "ArticleLinkTitle"
                             << "ArticleLinkPrompt"
                             << "42"
                             << "^text42^";
    // An empty answer still makes a tag with nothing between the markers; only an answer with no
    // value at all counts as cancel.
    QTest::newRow("empty value") << &TagPrompts::userLink << "UserLinkTitle"
                                 << "UserLinkPrompt"
                                 << ""
                                 << "^u:^";
    // The typed value is not escaped, so "1^2:3" becomes "^r1^2:3^" with its inner carets and
    // colon intact.
    QTest::newRow("carets pass unchanged") << &TagPrompts::rubricLink << "RubricLinkTitle"
                                           << "RubricLinkPrompt"
                                           << "1^2:3"
                                           << "^r1^2:3^";
}

void tst_tagprompts::askedValueMakesTheTag()
{
    QFETCH(Prompt, prompt);
    QFETCH(QString, caption);
    QFETCH(QString, question);
    QFETCH(QString, typed);
    QFETCH(QString, tag);
    QWidget window;
    TagPrompts prompts(&window);
    QString seenCaption, seenQuestion;
    // The replaced ask means no input box appears; the lambda records what it was asked and
    // answers with the row's typed value.
    prompts.setAsk([&](const QString &c, const QString &q) {
        seenCaption = c;
        seenQuestion = q;
        return std::optional<QString>(typed);
    });
    QCOMPARE((prompts.*prompt)(), std::optional<QString>(tag));
    // The keys are looked up in the catalogue, so the check holds for whichever translation is
    // loaded.
    QCOMPARE(seenCaption, Catalogue::text(qPrintable(caption)));
    QCOMPARE(seenQuestion, Catalogue::text(qPrintable(question)));
}

void tst_tagprompts::cancelGivesNothing()
{
    QWidget window;
    TagPrompts prompts(&window);
    // An ask that returns an empty optional stands for pressing Cancel.
    prompts.setAsk([](const QString &, const QString &) { return std::optional<QString>(); });
    for (Prompt prompt : { &TagPrompts::userLink, &TagPrompts::rubricLink, &TagPrompts::fileLink,
                           &TagPrompts::articleLink })
        QCOMPARE((prompts.*prompt)(), std::nullopt);
}

void tst_tagprompts::colorIsItsHtmlCode()
{
    QWidget window;
    TagPrompts prompts(&window);
    // whenModal must be set before color() runs, because color() blocks in the dialog's modal loop
    // and the lambda runs inside it.
    TestEnv::whenModal([](QWidget *modal) {
        auto dialog = qobject_cast<QColorDialog *>(modal);
        QVERIFY(dialog);
        // Made over the window, under the name the window's tests look for.
        QCOMPARE(dialog->objectName(), "ColorDialogText");
        dialog->setCurrentColor(QColor(0x12, 0xab, 0xef));
        dialog->accept();
    });
    // The channels 0x12, 0xab and 0xef give "12ABEF": two uppercase hex digits per channel, with
    // no leading '#'.
    QCOMPARE(prompts.color(), std::optional<QString>("12ABEF"));
    // The dialog is still a child of the window after color() returns, so the window's own tests
    // can find it by name.
    QVERIFY(window.findChild<QColorDialog *>("ColorDialogText"));
}

void tst_tagprompts::colorDialogCancelled()
{
    QWidget window;
    TagPrompts prompts(&window);
    // Rejecting the dialog must give no colour rather than the dialog's current one.
    TestEnv::whenModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    QCOMPARE(prompts.color(), std::nullopt);
}

QTEST_MAIN(tst_tagprompts)
#include "tst_tagprompts.moc"

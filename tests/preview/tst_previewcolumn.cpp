#include "PreviewColumn.h"

#include <QSplitter>
#include <QtTest>

// The preview's column: the width it shows at, kept through hiding and
// dragging, never narrower than it can be read nor wider than the page allows.
class tst_previewcolumn : public QObject
{
    Q_OBJECT
private slots:
    void showsAtTheWidthKept_data();
    void showsAtTheWidthKept();
    void hidingKeepsTheWidth();
    void draggedWidthIsKept();
};

namespace {

struct Fixture
{
    QSplitter splitter;
    QWidget *page = new QWidget;
    QWidget *pane = new QWidget;
    PreviewColumn column{ &splitter, pane };

    Fixture()
    {
        splitter.addWidget(page);
        splitter.addWidget(pane);
        pane->hide();
        splitter.resize(800 + splitter.handleWidth(), 300);
        splitter.show();
    }
};

} // namespace

void tst_previewcolumn::showsAtTheWidthKept_data()
{
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("shown");
    QTest::newRow("as kept") << 300 << 300;
    QTest::newRow("too narrow") << 10 << PreviewColumn::MinWidth;
    QTest::newRow("wider than the page leaves") << 790 << 800 - PreviewColumn::MinWidth;
}

void tst_previewcolumn::showsAtTheWidthKept()
{
    QFETCH(int, kept);
    QFETCH(int, shown);
    Fixture f;
    f.column.setWidth(kept);
    QCOMPARE(f.column.width(), kept);
    f.column.show(true);
    QVERIFY(f.pane->isVisible());
    QTRY_COMPARE(f.pane->width(), shown);
    QCOMPARE(f.column.width(), shown);
}

void tst_previewcolumn::hidingKeepsTheWidth()
{
    Fixture f;
    f.column.setWidth(300);
    f.column.show(true);
    f.splitter.setSizes({ 550, 250 });
    QTRY_COMPARE(f.pane->width(), 250);
    f.column.show(false);
    QVERIFY(!f.pane->isVisible());
    QCOMPARE(f.column.width(), 250);
    f.column.show(true);
    QTRY_COMPARE(f.pane->width(), 250);
}

void tst_previewcolumn::draggedWidthIsKept()
{
    Fixture f;
    f.column.show(true);
    QTRY_COMPARE(f.pane->width(), 256);
    QSplitterHandle *handle = f.splitter.handle(1);
    // A drag is a move of the handle; the splitter tells of it.
    const QPoint at = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QTest::mouseMove(handle, at - QPoint(100, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at - QPoint(100, 0));
    const int dragged = f.pane->width();
    QCOMPARE_NE(dragged, 256);
    // Hidden by another tab, not by the column: the width is what was dragged to.
    f.splitter.hide();
    QCOMPARE(f.column.width(), dragged);
}

QTEST_MAIN(tst_previewcolumn)
#include "tst_previewcolumn.moc"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include "memory/memory_cells.h"
#include "memory/memory_grid.h"
#include "memory/memory_grid_model.h"

using namespace tw;

// The grid as the large window of the next sizes will use it: 4096 rows of
// both grids over one store, with the large window's Tab and row headers.
class MemoryGridTest : public QObject {
    Q_OBJECT

private slots:
    void the64KGridOpensAndFillsWithoutOneWidgetPerCell()
    {
        QElapsedTimer timer;
        timer.start();
        MemoryCells cells(65536);
        MemoryGrid grid(cells, TabTidy::Large, 28);
        QAbstractItemModelTester hexTester(grid.hexModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester textTester(grid.textModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.resize(800, 600);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        std::vector<std::uint8_t> bytes(65536);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i);
        QSignalSpy changed(grid.hexModel(), &QAbstractItemModel::dataChanged);
        cells.setBytes(0, bytes);
        QCOMPARE(changed.count(), 1);  // one notice for the whole fill
        QCoreApplication::processEvents();
        // Generous: it takes some tens of milliseconds; per-cell widgets take seconds.
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));

        QCOMPARE(grid.hexView()->model()->rowCount(), 4096);
        QCOMPARE(grid.hexModel()->headerData(0xFFF, Qt::Vertical).toString(), QStringLiteral("FFF"));
        QCOMPARE(grid.hexModel()->headerData(0x10, Qt::Vertical).toString(), QStringLiteral("10"));
        QCOMPARE(grid.hexView()->verticalHeader()->width(), 28);
        QCOMPARE(grid.hexView()->horizontalHeader()->defaultSectionSize(), 20);
        QCOMPARE(grid.textView()->horizontalHeader()->defaultSectionSize(), 15);
        QCOMPARE(grid.hexView()->verticalHeader()->defaultSectionSize(), 20);
        QCOMPARE(grid.hexModel()->index(0xFFF, 15).data().toString(), QStringLiteral("FF"));
        QCOMPARE(grid.textModel()->index(4, 1).data().toString(), QStringLiteral("A"));
        QCOMPARE(grid.textModel()->index(7, 15).data().toString(), QStringLiteral("."));  // 0x7F
        QCOMPARE(grid.textModel()->index(2, 0).data().toString(), QStringLiteral(" "));  // 0x20
        QVERIFY(!(grid.textModel()->flags(grid.textModel()->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(grid.hexModel()->flags(grid.hexModel()->index(0, 0)) & Qt::ItemIsEditable);
    }

    void goToMovesTheHexCursorAndTheByteAddressFollows()
    {
        MemoryCells cells(4096);
        MemoryGrid grid(cells, TabTidy::Large, 28);
        grid.resize(800, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy address(&grid, &MemoryGrid::currentAddressChanged);
        grid.goToAddress(300);
        QCOMPARE(address.last().first().toInt(), 300);
        QCOMPARE(grid.hexView()->currentIndex().row(), 18);
        QCOMPARE(grid.hexView()->currentIndex().column(), 12);
        QVERIFY(grid.hexView()->verticalScrollBar()->value() > 0);
        QCOMPARE(grid.textView()->verticalScrollBar()->value(), grid.hexView()->verticalScrollBar()->value());
    }

    void tabInTheLargeWindowCompletesEmptyAndOneDigitCells()
    {
        MemoryCells cells(256);
        MemoryGrid grid(cells, TabTidy::Large, 28);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        cells.editHexText(0, "");
        cells.editHexText(1, "5 ");
        grid.goToAddress(0);
        grid.hexView()->setFocus();
        QTest::keyClick(grid.hexView(), Qt::Key_Tab);
        QTest::keyClick(grid.hexView(), Qt::Key_Tab);
        QCOMPARE(cells.hexText(0), QStringLiteral("00"));
        QCOMPARE(cells.hexText(1), QStringLiteral("05"));
        QCOMPARE(cells.charText(1), QStringLiteral("."));  // Tab does not touch the character cell
        QTest::keyClick(grid.hexView(), Qt::Key_Backtab);
        QCOMPARE(grid.hexView()->currentIndex().column(), 1);
    }

    // Typing after a click on the cell that is already current edits that cell,
    // however long the user paused after the click: the first digit must not
    // jump to another cell that starts with it and leave the second one there.
    void typingAfterAClickOnTheCurrentCellEditsThatCell_data()
    {
        QTest::addColumn<int>("pauseMs");
        QTest::newRow("typed at once") << 0;
        QTest::newRow("typed within the double-click wait") << QApplication::doubleClickInterval() / 2;
        QTest::newRow("typed after the double-click wait") << QApplication::doubleClickInterval() + 150;
    }
    void typingAfterAClickOnTheCurrentCellEditsThatCell()
    {
        QFETCH(int, pauseMs);
        MemoryCells cells(256);
        std::vector<std::uint8_t> bytes(256, 0x00);
        bytes[5] = 0x3F;  // a cell the keyboard search would find for "3"
        bytes[9] = 0xC0;
        cells.setBytes(0, bytes);
        MemoryGrid grid(cells, TabTidy::Large, 28);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.goToAddress(2);
        grid.hexView()->setFocus();
        const QPoint centre = grid.hexView()->visualRect(grid.hexView()->currentIndex()).center();
        QTest::mouseClick(grid.hexView()->viewport(), Qt::LeftButton, {}, centre);
        if (pauseMs > 0)
            QTest::qWait(pauseMs);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3c"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(cells.hexText(2), QStringLiteral("3C"));
        QCOMPARE(cells.hexText(5), QStringLiteral("3F"));
        QCOMPARE(cells.hexText(9), QStringLiteral("C0"));
        QCOMPARE(grid.hexView()->currentIndex(), grid.hexModel()->indexOf(3));
    }
};

QTEST_MAIN(MemoryGridTest)
#include "memory_grid_test.moc"

/*
 * Checks MemoryGrid, the widget that shows one MemoryCells store as a hex table and a character
 * table, each with its own model and with the two views linked. The tests cover model consistency
 * through QAbstractItemModelTester, speed and change notices on a 64K store, and row and column
 * headers. They also cover the cursor link between the views, sizing under larger application
 * fonts, and keyboard rules. Those rules are how Tab tidies and moves, how clicking and then
 * typing reaches the clicked cell, and how Ctrl+Tab hands focus to the neighbouring widgets.
 */
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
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
        // The timer also covers building the models, showing the window and the full fill, so the
        // limit is for the whole path.
        QElapsedTimer timer;
        timer.start();
        MemoryCells cells(65536);
        MemoryGrid grid(cells, TabTidy::Large, 28);
        // Both testers stay alive for the whole test and check every signal the models send during
        // the fill below.
        QAbstractItemModelTester hexTester(grid.hexModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester textTester(grid.textModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.resize(800, 600);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Byte i is the low byte of i, so every row holds 00..0F, 10..1F and so on, and row 0xFFF
        // ends with FF.
        std::vector<std::uint8_t> bytes(65536);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i);
        QSignalSpy changed(grid.hexModel(), &QAbstractItemModel::dataChanged);
        cells.setBytes(0, bytes);
        // setBytes announces one range, so the hex model sends one dataChanged for all 65536 cells
        // and not one per cell.
        QCOMPARE(changed.count(), 1);  // one notice for the whole fill
        QCoreApplication::processEvents();
        // Generous: it takes some tens of milliseconds; per-cell widgets take seconds.
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));

        QCOMPARE(grid.hexView()->model()->rowCount(), 4096);
        // Rows are headed by their first address, with the last address's digits.
        QCOMPARE(grid.hexModel()->headerData(0xFFF, Qt::Vertical).toString(), QStringLiteral("FFF0"));
        QCOMPARE(grid.hexModel()->headerData(0x1A5, Qt::Vertical).toString(), QStringLiteral("1A50"));
        QCOMPARE(grid.hexModel()->headerData(0x10, Qt::Vertical).toString(), QStringLiteral("0100"));
        QCOMPARE(grid.hexModel()->headerData(0xB, Qt::Horizontal).toString(), QStringLiteral("B"));
        QCOMPARE(grid.hexModel()->index(0xFFF, 15).data().toString(), QStringLiteral("FF"));
        // Row 4, column 1 is address 0x41, shown as "A".
        QCOMPARE(grid.textModel()->index(4, 1).data().toString(), QStringLiteral("A"));
        QCOMPARE(grid.textModel()->index(7, 15).data().toString(), QStringLiteral("."));  // 0x7F
        QCOMPARE(grid.textModel()->index(2, 0).data().toString(), QStringLiteral(" "));  // 0x20
        // Only the hex grid can be edited; characters are entered some other way than through the
        // model.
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
        // 300 = 18 * 16 + 12, so the cursor is at row 18, column 12, and the signal carries the
        // plain address 300.
        QCOMPARE(address.last().first().toInt(), 300);
        QCOMPARE(grid.hexView()->currentIndex().row(), 18);
        QCOMPARE(grid.hexView()->currentIndex().column(), 12);
        QVERIFY(grid.hexView()->verticalScrollBar()->value() > 0);
        // The character view scrolls along with the hex view, so both show the same rows.
        QCOMPARE(grid.textView()->verticalScrollBar()->value(), grid.hexView()->verticalScrollBar()->value());
    }

    // At the desktop fonts users run, every hex cell, character cell and row
    // header shows its whole text and the sixteen columns fit their view.
    void theGridHoldsAtLargerFonts_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("bytes");
        QTest::newRow("11 pt, 256 bytes") << 11 << 256;
        QTest::newRow("13 pt, 64 KB") << 13 << 65536;
        QTest::newRow("20 pt, 2 KB") << 20 << 2048;
    }
    void theGridHoldsAtLargerFonts()
    {
        QFETCH(int, points);
        QFETCH(int, bytes);
        const QFont saved = QApplication::font();
        QFont large = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        large.setPointSize(points);
        // Setting the font by class name reaches both tables and their headers, and the grid is
        // built after this so it sizes itself from the larger font.
        QApplication::setFont(large, "QTableView");
        QApplication::setFont(large, "QHeaderView");
        {
            MemoryCells cells(bytes);
            MemoryGrid grid(cells, TabTidy::Large, 28);
            grid.show();
            QVERIFY(QTest::qWaitForWindowExposed(&grid));
            for (QTableView* view : {grid.hexView(), grid.textView()}) {
                const QFontMetrics metrics(view->font());
                // A hex cell must fit two of the widest letter and a character cell one.
                const QString widest = view == grid.hexView() ? QStringLiteral("WW") : QStringLiteral("W");
                QVERIFY(view->horizontalHeader()->defaultSectionSize() >= metrics.horizontalAdvance(widest));
                QVERIFY(view->verticalHeader()->defaultSectionSize() >= metrics.height());
                QVERIFY(view->viewport()->width() >= 16 * view->horizontalHeader()->defaultSectionSize());
            }
            // The last row's header is the longest label, e.g. "7F0" for 2 KB, so the header width
            // is checked against it.
            const QString lastRow = grid.hexModel()->headerData(bytes / 16 - 1, Qt::Vertical).toString();
            QVERIFY(grid.hexView()->verticalHeader()->width()
                    >= QFontMetrics(grid.hexView()->verticalHeader()->font()).horizontalAdvance(lastRow));
        }
        QApplication::setFont(saved, "QTableView");
        QApplication::setFont(saved, "QHeaderView");
    }

    // The character grid shows the byte the hex grid is on, and the other way round.
    void bothGridsShowTheCurrentByte()
    {
        MemoryCells cells(256);
        MemoryGrid grid(cells, TabTidy::Large, 28);
        QSignalSpy announced(&grid, &MemoryGrid::currentAddressChanged);
        grid.goToAddress(0x35);
        // Moving the hex cursor also moves the character view's cursor to the same address.
        QCOMPARE(grid.textView()->currentIndex(), grid.textModel()->indexOf(0x35));
        grid.textView()->setCurrentIndex(grid.textModel()->indexOf(0x9C));
        QCOMPARE(grid.hexView()->currentIndex(), grid.hexModel()->indexOf(0x9C));
        // Two announcements, one per move, whichever view the move came from.
        QCOMPARE(announced.count(), 2);
        QCOMPARE(announced.last().first().toInt(), 0x9C);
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
        // Each Tab tidies the cell it leaves and steps to the next address. Two Tabs from address
        // 0 fill the empty cell with "00" and complete "5 " to "05", leaving the cursor on address
        // 2.
        QTest::keyClick(grid.hexView(), Qt::Key_Tab);
        QTest::keyClick(grid.hexView(), Qt::Key_Tab);
        QCOMPARE(cells.hexText(0), QStringLiteral("00"));
        QCOMPARE(cells.hexText(1), QStringLiteral("05"));
        QCOMPARE(cells.charText(1), QStringLiteral("."));  // Tab does not touch the character cell
        QTest::keyClick(grid.hexView(), Qt::Key_Backtab);
        // Backtab steps back one address, from column 2 to column 1.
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
        // The view's keyboard search would jump to 0x3F at address 5 for "3", or to 0xC0 at
        // address 9 for "c", if the keys did not go into an editor on address 2.
        bytes[5] = 0x3F;  // a cell the keyboard search would find for "3"
        bytes[9] = 0xC0;
        cells.setBytes(0, bytes);
        MemoryGrid grid(cells, TabTidy::Large, 28);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.goToAddress(2);
        grid.hexView()->setFocus();
        // The click lands on the cell that is already current, which is the case where typing must
        // still edit it.
        const QPoint centre = grid.hexView()->visualRect(grid.hexView()->currentIndex()).center();
        QTest::mouseClick(grid.hexView()->viewport(), Qt::LeftButton, {}, centre);
        if (pauseMs > 0)
            QTest::qWait(pauseMs);
        // Keys go to whatever widget has focus, which may be a cell editor opened by the click
        // rather than the view.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3c"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The lower-case "c" is stored as upper-case, and the two possible search targets are
        // unchanged.
        QCOMPARE(cells.hexText(2), QStringLiteral("3C"));
        QCOMPARE(cells.hexText(5), QStringLiteral("3F"));
        QCOMPARE(cells.hexText(9), QStringLiteral("C0"));
        // The Tab that ends the edit moves on to address 3.
        QCOMPARE(grid.hexView()->currentIndex(), grid.hexModel()->indexOf(3));
    }
    // Tab moves from cell to cell; Ctrl+Tab leaves the grids to the controls
    // around them, forwards and backwards, also from an open cell editor.
    void ctrlTabLeavesTheGrids()
    {
        MemoryCells cells(256);
        QWidget window;
        auto* before = new QPushButton(QStringLiteral("before"), &window);
        auto* grid = new MemoryGrid(cells, TabTidy::Large, 28, &window);
        auto* after = new QPushButton(QStringLiteral("after"), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        grid->goToAddress(4);
        grid->hexView()->setFocus();
        QTest::keyClick(grid->hexView(), Qt::Key_Tab);
        // A plain Tab stays inside the grid and steps from address 4 to 5.
        QCOMPARE(grid->hexView()->currentIndex(), grid->hexModel()->indexOf(5));
        QTest::keyClick(grid->hexView(), Qt::Key_Tab, Qt::ControlModifier);
        // Ctrl+Tab skips the rest of the grid and gives focus to the next widget in the layout.
        QCOMPARE(QApplication::focusWidget(), after);

        grid->textView()->setFocus();
        QTest::keyClick(grid->textView(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), before);

        grid->hexView()->setFocus();
        // Typing a digit on address 5 opens an editor, which gets focus.
        QTest::keyClicks(grid->hexView(), QStringLiteral("7"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), after);
        // Ctrl+Tab leaves the editor as well, and the single digit is stored as "7 " without being
        // tidied to "07".
        QCOMPARE(cells.hexText(5), QStringLiteral("7 "));
    }
};

QTEST_MAIN(MemoryGridTest)
#include "memory_grid_test.moc"

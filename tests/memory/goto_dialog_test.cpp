/*
 * Drives the non-modal Go To Byte dialog of the EEPROM window through the window's Edit menu. It
 * checks the dialog's controls and how its hexadecimal and decimal edits mirror each other and
 * clamp to the window's top address. It also checks that OK moves the grid cursor and then
 * destroys the dialog. One dialog instance, reached through `TfrmGoTo::instance()`, is retargeted
 * to whichever window asks and goes away with that window. Each test builds its own bench, so the
 * prompter's record of messages starts empty.
 */
#include <QMenu>

#include "eeprom_fixture.h"
#include "memory/goto_dialog.h"
#include "support/frame_rig.h"

using namespace tw;
using Bench = test::EepromBench;

namespace {

// Opens the dialog the way a user does, by triggering the window's `mnuGoto` action, and then
// fetches the instance that action showed rather than keeping a pointer the action returned.
TfrmGoTo* goTo(TfrmEEPROM* window)
{
    window->editMenu()->findChild<QAction*>("mnuGoto")->trigger();
    return TfrmGoTo::instance();
}

}  // namespace

class GoToDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Opens the dialog on the 4 KB window, whose top address is 0x0FFF, and checks its controls
    // before anything is typed.
    void itOpensWithoutBlockingAndNamesTheMaximum()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        TfrmGoTo* dialog = goTo(w);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        // The dialog offers no close button in its title bar, so Cancel is the way to dismiss it
        // without moving.
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Go To Byte..."));
        QCOMPARE(test::control<QLineEdit>(dialog, "edtNote")->text(), QStringLiteral("Note: maximum address = 0x0FFF"));
        QCOMPARE(test::control<QLineEdit>(dialog, "edtHex")->text(), QString());
        QCOMPARE(test::control<QLineEdit>(dialog, "edtDecimal")->text(), QString());
        QCOMPARE(test::control<QLabel>(dialog, "lblHex")->text(), QStringLiteral("Hexadecimal"));
        QCOMPARE(test::control<QLabel>(dialog, "lblDecimal")->text(), QStringLiteral("Decimal"));
        QCOMPARE(test::control<QPushButton>(dialog, "btnOK")->text(), QStringLiteral("OK"));
        QCOMPARE(test::control<QPushButton>(dialog, "btnCancel")->toolTip(),
                 QStringLiteral("Click to cancel the copy"));
        // Four hex digits and five decimal digits are enough for the largest device, whose top
        // address is 0xFFFF or 65535.
        QCOMPARE(test::control<QLineEdit>(dialog, "edtHex")->maxLength(), 4);
        QCOMPARE(test::control<QLineEdit>(dialog, "edtDecimal")->maxLength(), 5);
        // The window stays usable meanwhile.
        Bench::clickCell(w, 0x21);
        // The grid under the non-modal dialog still takes clicks, and the address label follows
        // the click.
        QCOMPARE(Bench::child<QLabel>(w, "lblWordAddress")->text(), QStringLiteral("0021"));
        // An empty transcript shows that opening the dialog put nothing on the bus.
        QCOMPARE(bench.ctx->adapter.transcript(), std::string());
    }

    // Types into one edit and checks the text both edits end up with, plus the message, if any,
    // that a value above the maximum raises.
    void theTwoEditsFollowEachOtherUpToTheMaximum()
    {
        struct Case {
            const char* edit;
            const char* typed;
            const char* hex;
            const char* decimal;
            const char* message;  // nothing: no message
        };
        // The first two cases overshoot 4095 and are clamped to it, with the message giving the
        // maximum in the base of the edit typed into. "G-1 " shows that characters which are not
        // digits of the base are dropped. "3a00" typed as decimal keeps only "300", which appears
        // in hex as 012C. A hex value derived from decimal is padded to four digits, while typed
        // hex such as "1f" is only uppercased.
        const Case cases[] = {
            {"edtDecimal", "5000", "0FFF", "4095", "Maximum address = 4095"},
            {"edtHex", "1000", "0FFF", "4095", "Maximum address = 0FFF"},
            {"edtHex", "1f", "1F", "31", nullptr},
            {"edtHex", "G-1 ", "1", "1", nullptr},
            {"edtDecimal", "3a00", "012C", "300", nullptr},
            {"edtDecimal", "4095", "0FFF", "4095", nullptr},
        };
        for (const Case& c : cases) {
            // A fresh bench per case keeps messages raised by earlier cases out of this case's
            // `asked` list.
            Bench bench;
            TfrmGoTo* dialog = goTo(bench.open<TfrmEEPROM>("mnu4Kx8"));
            auto* edit = test::control<QLineEdit>(dialog, c.edit);
            QTest::keyClicks(edit, c.typed);
            QCOMPARE(test::control<QLineEdit>(dialog, "edtHex")->text(), QString::fromLatin1(c.hex));
            QCOMPARE(test::control<QLineEdit>(dialog, "edtDecimal")->text(), QString::fromLatin1(c.decimal));
            if (c.message) {
                QCOMPARE(bench.ctx->prompter.asked.size(), std::size_t(1));
                QCOMPARE(bench.ctx->prompter.asked[0].text, QString::fromLatin1(c.message));
                QCOMPARE(bench.ctx->prompter.asked[0].icon, QMessageBox::NoIcon);
            } else {
                QVERIFY(bench.ctx->prompter.asked.empty());
            }
        }
    }

    // Emptying the two edits does not behave the same way in both directions. An empty hex edit
    // sets decimal to "0", but an empty decimal edit empties hex.
    void emptyingOneEditSetsTheOther()
    {
        Bench bench;
        TfrmGoTo* dialog = goTo(bench.open<TfrmEEPROM>("mnu4Kx8"));
        QTest::keyClicks(dialog->edtHex, "A");
        QCOMPARE(dialog->edtDecimal->text(), QStringLiteral("10"));
        // Removing the only hex digit leaves the hex edit empty, which the decimal edit shows as
        // 0.
        QTest::keyClick(dialog->edtHex, Qt::Key_Backspace);
        QCOMPARE(dialog->edtDecimal->text(), QStringLiteral("0"));
        // The 7 lands after the remaining "0", so the decimal text becomes "07", and that appears
        // in hex as 0007.
        QTest::keyClicks(dialog->edtDecimal, "7");  // "07"
        QCOMPARE(dialog->edtHex->text(), QStringLiteral("0007"));
        dialog->edtDecimal->selectAll();
        QTest::keyClick(dialog->edtDecimal, Qt::Key_Backspace);
        QCOMPARE(dialog->edtHex->text(), QString());
    }

    // Decimal 300 is 0x12C. Its row is 0x12C / 16 = 18 and its column is 0x12C % 16 = 12. Counting
    // the grid's fixed row and column adds one to each, giving 19 and 13.
    void okMovesTheHexCursorAndTheDialogGoes()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        QPointer<TfrmGoTo> dialog = goTo(w);
        QTest::keyClicks(dialog->edtDecimal, "300");
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        // The view's model has no fixed row or column, which is why one is added to its row and
        // column below.
        const QModelIndex current = w->grid()->hexView()->currentIndex();
        // Row 19 and column 13 of the grid, counting its fixed row and column.
        QCOMPARE(current.row() + 1, 19);
        QCOMPARE(current.column() + 1, 13);
        QCOMPARE(Bench::child<QLabel>(w, "lblWordAddress")->text(), QStringLiteral("012C"));
        test::FrameRig::settle();
        // The dialog is destroyed only once pending deletions run in `settle()`, after which the
        // guarded pointer reads null.
        QVERIFY(!dialog);
        QVERIFY(!TfrmGoTo::instance());
        QCOMPARE(bench.ctx->adapter.transcript(), std::string());

        // The last row of the 64 KB window is scrolled into view.
        auto* big = bench.open<TfrmEEPROM>("mnu64Kx8");
        // The same dialog code serves a second window here: 0xFFFE lies in the last row, 4095, of
        // the 64 KB grid.
        dialog = goTo(big);
        QTest::keyClicks(dialog->edtHex, "FFFE");
        dialog->OKBtnClick();
        QTableView* hex = big->grid()->hexView();
        QCOMPARE(Bench::child<QLabel>(big, "lblWordAddress")->text(), QStringLiteral("FFFE"));
        QVERIFY(hex->viewport()->rect().intersects(hex->visualRect(hex->currentIndex())));
        // The character grid scrolls with it.
        QVERIFY(hex->verticalScrollBar()->value() > 4000);
        // The character grid's scroll bar is kept at the same position as the hex grid's.
        QCOMPARE(big->grid()->textView()->verticalScrollBar()->value(), hex->verticalScrollBar()->value());
    }

    // OK with both edits empty raises a message and keeps the dialog open; Cancel destroys it
    // without moving the cursor.
    void okWithoutANumberKeepsTheDialogAndCancelDestroysIt()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu4Kx8");
        QPointer<TfrmGoTo> dialog = goTo(w);
        // `OKBtnClick` is called directly, so the empty text goes straight to the integer
        // conversion and produces its error message.
        dialog->OKBtnClick();
        QCOMPARE(bench.ctx->prompter.asked.size(), std::size_t(1));
        QCOMPARE(bench.ctx->prompter.asked[0].text, QStringLiteral("'' is not a valid integer value"));
        test::FrameRig::settle();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        test::FrameRig::settle();
        QVERIFY(!dialog);
        QCOMPARE(Bench::child<QLabel>(w, "lblWordAddress")->text(), QStringLiteral("000"));
        // The next Go To is a new dialog, empty again.
        TfrmGoTo* next = goTo(w);
        // After Cancel destroyed the old dialog, Go To builds a new one, so none of the earlier
        // state survives.
        QVERIFY(next);
        QCOMPARE(next->edtDecimal->text(), QString());
    }

    // Opening Go To from a second window reuses the open dialog. It clears the typed text,
    // switches the maximum and note to that window, and OK then moves only that window.
    void askingAgainFromAnotherWindowServesThatWindow()
    {
        Bench bench;
        auto* small = bench.open<TfrmEEPROM>("mnu4Kx8");
        auto* big = bench.open<TfrmEEPROM>("mnu64Kx8");
        QPointer<TfrmGoTo> first = goTo(small);
        QTest::keyClicks(first->edtHex, "FF");
        TfrmGoTo* second = goTo(big);
        // `second` and `first` point to the same object, so the dialog is shared rather than
        // created per window.
        QCOMPARE(second, first.data());
        QCOMPARE(second->maxAddress(), 0xFFFF);
        QCOMPARE(second->edtNote->text(), QStringLiteral("Note: maximum address = 0xFFFF"));
        // The "FF" typed for the 4 KB window is cleared when the dialog is retargeted.
        QCOMPARE(second->edtHex->text(), QString());
        QTest::keyClicks(second->edtHex, "8000");
        // 0x8000 is within the 64 KB window's maximum, so no clamp message appears.
        QVERIFY(bench.ctx->prompter.asked.empty());
        second->OKBtnClick();
        QCOMPARE(Bench::child<QLabel>(big, "lblWordAddress")->text(), QStringLiteral("8000"));
        QCOMPARE(Bench::child<QLabel>(small, "lblWordAddress")->text(), QStringLiteral("000"));
    }

    // Closing the window through its File menu also destroys the dialog that serves it.
    void closingTheWindowClosesItsDialog()
    {
        Bench bench;
        auto* w = bench.open<TfrmEEPROM>("mnu8Kx8");
        QPointer<TfrmGoTo> dialog = goTo(w);
        w->fileMenu()->findChild<QAction*>("mnuClose")->trigger();
        test::FrameRig::settle();
        QVERIFY(!dialog);
    }
};

QTEST_MAIN(GoToDialogTest)
#include "goto_dialog_test.moc"

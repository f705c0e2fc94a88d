// The Expert Mode window driven by its control names: the layout and shared
// actions, sending (one, all, sequence, continuously), the trigger bars, closing
// during a run, list editing and the data file.
#include "expert_rig.h"
#include "shell/main_window.h"
#include "tools/expert/expert_window_texts.h"

#include <QFile>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace tw;
using test::fields;

namespace {
const QString kSuccess = test::centered(QStringLiteral("clGreen"), QStringLiteral("Transmission successful"));
}

class ExpertWindowTest : public QObject {
    Q_OBJECT

    test::ExpertRig x;

    [[nodiscard]] QString panel0() const { return x.ctx().panel0(); }
    // Each delay the window asks for, as recorded by the test context; a Delay column of "5" shows
    // up here as 5000.
    [[nodiscard]] const std::vector<std::int32_t>& waits() const { return x.ctx().delay.requests; }
    // An unreadable file gives an empty list. Splitting on CRLF leaves an empty last entry when
    // the file ends with CRLF, which is why the expected lists below end with "".
    [[nodiscard]] QStringList fileLines(const QString& path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    }

private slots:
    void initTestCase() { test::isolateSettings(); }
    // init and cleanup run around every test, so each one starts with a fresh window on a fresh
    // context.
    void init() { x.open(); }
    void cleanup() { x.stop(); }

    // ---- Layout ----

    void controlsCaptionsAndHints()
    {
        QCOMPARE(x.w->windowTitle(), QStringLiteral("I²C Expert Mode"));
        QCOMPARE(x.text("edtRow"), QStringLiteral("Active Msg. = 00"));
        QCOMPARE(x.text("edtSequence"), QStringLiteral("01,02,03,04,05,06,07,08,09,10"));
        QCOMPARE(x.get("edtSequence")->toolTip(), QStringLiteral(" Double-click to edit the sequence"));
        QCOMPARE(x.text("lblSending"), QStringLiteral("Idle"));
        QCOMPARE(x.text("lblTrigger"), QStringLiteral("Input State unkown"));
        QCOMPARE(x.text("lblTriggerOut"), QStringLiteral("Trigger Output High"));
        const std::array<std::pair<const char*, const char*>, 14> hints { {
            { "btnNew", "Open blank page" },
            { "btnOpen", "Open File" },
            { "btnSave", "Save As.." },
            { "btnClose", "Close Expert Mode" },
            { "btnAddRow", "Insert Row" },
            { "btnDeleteRow", "Delete Row" },
            { "btnClearRow", "Clear current message (current row)" },
            { "btnCopy", "Copy Row" },
            { "btnPaste", "Paste Row" },
            { "btnCompress", "Compress Data" },
            { "btnRead", "Read Input Pin" },
            { "btnSendOne", "Send the active message" },
            { "btnSendAll", "Send all messages" },
            { "btnSequence", "Send a sequence of messages" },
        } };
        for (const auto& [name, hint] : hints)
            QCOMPARE(x.get(name)->toolTip(), QString::fromLatin1(hint));
        QCOMPARE(x.text("btnSendContinuous"), QStringLiteral("Send Continuously"));
        QVERIFY(x.get("tlbTriggerIn")->isVisible());
        QVERIFY(x.get("tlbTriggerOut")->isVisible());
    }

    // The grid starts with 32 rows of 8 columns. Column 4 holds the data and must fill the
    // viewport width left by the other seven, at both 900 and 1400 pixels; processEvents lets the
    // resize reach the layout before the widths are read.
    void gridColumnsAndTheDataColumnTakesWhatIsLeft()
    {
        auto* grid = x.get<QTableView>("grdData");
        QCOMPARE(grid->model()->rowCount(), 32);
        QCOMPARE(grid->model()->columnCount(), 8);
        QCOMPARE(grid->columnWidth(1), 35);
        QCOMPARE(grid->toolTip(), QStringLiteral("Double-click on the desired message to edit the message"));
        for (int width : { 900, 1400 }) {
            x.rig.frame->resize(width, 700);
            QApplication::processEvents();
            int others = 0;
            for (int c = 0; c < 8; ++c)
                others += c == 4 ? 0 : grid->columnWidth(c);
            QCOMPARE(grid->columnWidth(4), grid->viewport()->width() - others);
        }
    }

    void menusShareTheToolButtonsActions()
    {
        // The window's Edit menu stands beside its File menu in the frame's bar.
        QStringList bar;
        for (QAction* a : x.rig.frame->menuBar()->actions())
            if (a->isVisible())
                bar << a->text();
        QCOMPARE(bar.mid(0, 3), QStringList({ "&File", "&Edit", "&Device" }));

        QStringList file;
        for (QAction* a : x.w->fileMenu()->actions())
            if (!a->isSeparator())
                file << a->text();
        QCOMPARE(file, QStringList({ "New", "Open", "Save As..", "Close", "Close All", "E&xit" }));
        const std::array<std::pair<const char*, const char*>, 10> shared { {
            { "btnNew", "mnuNew" },
            { "btnOpen", "mnuOpen" },
            { "btnSave", "mnuSaveAs" },
            { "btnClose", "mnuClose" },
            { "btnAddRow", "mnuInsertRow" },
            { "btnDeleteRow", "mnuDeleteRow" },
            { "btnClearRow", "mnuClearRow" },
            { "btnCopy", "mnuCopyRow" },
            { "btnPaste", "mnuPasteRow" },
            { "btnCompress", "mnuCompactRows" },
        } };
        // Each tool button's default action must be the same QAction object as its menu item, so
        // one trigger or enable state serves both.
        for (const auto& [button, item] : shared)
            QCOMPARE(x.get<QToolButton>(button)->defaultAction(), x.w->findChild<QAction*>(QString::fromLatin1(item)));
        auto* edit = x.w->findChild<QMenu*>(QStringLiteral("mnuEdit"));
        QStringList items;
        for (QAction* a : edit->actions())
            items << a->text();
        QCOMPARE(items,
            QStringList(
                { "Insert Row", "Delete Row", "Clear current message", "Copy Row", "Paste Row", "Compact Rows" }));
    }

    void activeRowFollowsTheGrid()
    {
        auto* grid = x.get<QTableView>("grdData");
        // Index 2 is the third row; the label then reads "3" with no leading zero, while a fresh
        // window shows "00".
        const QRect third = grid->visualRect(grid->model()->index(2, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(x.text("edtRow"), QStringLiteral("Active Msg. = 3"));
        QCOMPARE(x.w->activeRow(), 2);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(x.text("edtRow"), QStringLiteral("Active Msg. = 4"));
    }

    // ---- Sending ----

    void sendMessageWriteAndRead()
    {
        // Row 1 ends with a stop and row 2 does not, so row 3 follows a held bus and opens with
        // "Sr".
        x.setRow(1, fields("A0", "Write", "00,12,TH,34", "Yes"));
        x.setRow(2, fields("A0", "Write", "00,12,TH,34", "No"));
        x.setRow(3, fields("A0", "Read", "XX,XX,PL", "Yes"));
        x.ctx().adapter.queueReads({ 0x3C, 0x0A });
        // The trigger is driven low first so that the TH token inside the data can be seen raising
        // it again; clearing the transcript afterwards keeps the TL out of the comparison.
        x.click("btnTriggerLow");
        x.ctx().adapter.clearTranscript();

        x.click("btnSendOne");
        QCOMPARE(x.bus(), std::string("S A0 00 12 TH 34 P"));
        QCOMPARE(panel0(), kSuccess);
        QCOMPARE(x.text("lblTriggerOut"), QStringLiteral("Trigger Output High"));

        x.ctx().adapter.clearTranscript();
        x.select(2);
        x.click("btnSendOne");
        // With Stop "No" no trailing P is sent.
        QCOMPARE(x.bus(), std::string("S A0 00 12 TH 34"));

        x.ctx().adapter.clearTranscript();
        x.select(3);
        x.click("btnSendOne");
        // A read turns address A0 into A1 on the bus. The queued bytes 3C and 0A fill the two XX
        // tokens, and the data cell is rewritten with the values that were read.
        QCOMPARE(x.bus(), std::string("Sr A1 [3C+] [0A] PL P"));
        QCOMPARE(x.row(3).data, QStringLiteral("3C,0A,PL"));
        QVERIFY(x.ctx().delay.requests.empty()); // a single message waits nothing
    }

    void sendMessageReportsCodes()
    {
        x.setRow(1, fields("A0", "Write", "00,12", "Yes"));
        // refuseByte counts bytes from the start of the transcript, so index 0 is the address and
        // index 1 the first data byte; the refused byte is starred and a P still follows.
        x.ctx().adapter.refuseByte(0);
        x.click("btnSendOne");
        QCOMPARE(x.bus(), std::string("S A0* P"));
        QCOMPARE(panel0(), test::centered(QStringLiteral("clRed"), QStringLiteral("Address not acknowledged")));

        x.ctx().adapter.reset();
        x.ctx().adapter.refuseByte(1);
        x.click("btnSendOne");
        QCOMPARE(x.bus(), std::string("S A0 00* P"));
        // One beep per refused transfer.
        QCOMPARE(x.ctx().status.beepCount(), 2);
    }

    void sendMessageOnAnEmptyAddressDoesNothing()
    {
        // A row with no address is skipped without any message or bus traffic.
        x.setRow(1, fields("", "Write", "00"));
        x.click("btnSendOne");
        QCOMPARE(x.bus(), std::string());
    }

    void malformedRowIsNotSent()
    {
        x.setRow(1, fields("A0", "Write", "00,1G"));
        x.click("btnSendOne");
        QCOMPARE(x.bus(), std::string());
        // "1G" is not hexadecimal, so the row fails before anything reaches the bus; the error
        // shows in red and beeps once.
        QCOMPARE(panel0(), test::centered(QStringLiteral("clRed"), QStringLiteral("Msg # 1: invalid Data \"00,1G\"")));
        QCOMPARE(x.ctx().prompter.beeps, 1);

        // The bad delay text is shown HTML-escaped in the panel.
        x.setRow(1, fields("A0", "Write", "00", "Yes", "<5>"));
        x.click("btnSendOne");
        QCOMPARE(
            panel0(), test::centered(QStringLiteral("clRed"), QStringLiteral("Msg # 1: invalid Delay \"&lt;5&gt;\"")));
        QCOMPARE(x.bus(), std::string());
    }

    void sendAllSkipsEmptyDataAndWaitsEachDelay()
    {
        x.setRow(1, fields("A0", "Write", "00", "Yes", "5"));
        // Row 2 has no data, so it is skipped and its delay of 7 is never waited; row 3 is empty
        // altogether.
        x.setRow(2, fields("A0", "Write", "", "Yes", "7"));
        x.setRow(4, fields("A0", "Read", "XX", "Yes", "12"));
        x.click("btnSendAll");
        // With no reads queued, the XX read returns FF, which is then written back into row 4.
        QCOMPARE(x.bus(), std::string("S A0 00 P S A1 [FF] P"));
        QCOMPARE(waits(), (std::vector<std::int32_t> { 5000, 12000 }));
        QCOMPARE(x.text("lblSending"), QStringLiteral("Done"));
        QCOMPARE(x.row(4).data, QStringLiteral("FF"));
    }

    void sendAllStopsAtTheFirstFailure()
    {
        x.setRow(1, fields("A0", "Write", "00", "Yes", "5"));
        x.setRow(3, fields("42", "Write", "01", "Yes", "5"));
        x.setRow(5, fields("A0", "Write", "02", "Yes", "5"));
        // Bytes run A0 (0), 00 (1), 42 (2), so index 2 is message 3's address.
        x.ctx().adapter.refuseByte(2); // the address of message 3
        x.click("btnSendAll");
        QCOMPARE(x.bus(), std::string("S A0 00 P S 42* P"));
        // The run ends without waiting out the failed message's delay, and message 5 is never
        // sent.
        QCOMPARE(waits(), std::vector<std::int32_t> { 5000 });
        QCOMPARE(x.text("lblSending"), QStringLiteral("Sending Msg # 3"));
    }

    void sendAllStopsAtAMalformedRow()
    {
        x.setRow(1, fields("A0", "Write", "00", "Yes", "5"));
        // Space-separated bytes are malformed; row 1 has already gone out when row 2 stops the
        // run.
        x.setRow(2, fields("A0", "Write", "00 01"));
        x.setRow(3, fields("A0", "Write", "02"));
        x.click("btnSendAll");
        QCOMPARE(x.bus(), std::string("S A0 00 P"));
        QCOMPARE(x.text("lblSending"), QStringLiteral("Sending Msg # 2"));
        QCOMPARE(panel0(), test::centered(QStringLiteral("clRed"), QStringLiteral("Msg # 2: invalid Data \"00 01\"")));
    }

    void sendSequenceInItsOrderWithDelays()
    {
        x.setRow(1, fields("A0", "Write", "01", "Yes", "10"));
        x.setRow(2, fields("A0", "Write", "02", "Yes", "20"));
        x.setRow(3, fields("A0", "Write", "03", "Yes", "30"));
        x.setSequence(QStringLiteral("03,01"));
        x.click("btnSequence");
        QCOMPARE(x.bus(), std::string("S A0 03 P S A0 01 P"));
        // Delays follow the sequence order: row 3's 30 then row 1's 10. The label ends at 2, which
        // is the count of sequence entries, not a message number.
        QCOMPARE(waits(), (std::vector<std::int32_t> { 30000, 10000 }));
        QCOMPARE(x.text("lblSending"), QStringLiteral("Sending Msg # 2"));
    }

    void sendSequenceSkipsEmptyAndMissingMessages()
    {
        x.setRow(2, fields("A0", "Write", "02", "Yes", "20"));
        // Entry 01 is an empty row, and 00 and 40 fall outside rows 1 to 32, so only 02 is sent;
        // the label still counts all four entries.
        x.setSequence(QStringLiteral("01,02,00,40"));
        x.click("btnSequence");
        QCOMPARE(x.bus(), std::string("S A0 02 P"));
        QCOMPARE(x.text("lblSending"), QStringLiteral("Sending Msg # 4"));

        x.ctx().adapter.clearTranscript();
        // One bad entry rejects the whole sequence before anything is sent, including the valid
        // 02.
        x.setSequence(QStringLiteral("02,x1"));
        x.click("btnSequence");
        QCOMPARE(x.bus(), std::string());
        QCOMPARE(panel0(), test::centered(QStringLiteral("clRed"), QStringLiteral("Invalid sequence \"02,x1\"")));
    }

    void sendContinuouslyUntilClickedAgain()
    {
        x.setRow(1, fields("A0", "Write", "00", "Yes", "5"));
        auto* button = x.get<QAbstractButton>("btnSendContinuous");
        int passes = 0;
        // A click in a pass turns the caption; the run ends after that pass.
        x.ctx().adapter.onEvent = [&](const std::string& event) {
            if (event == "P" && ++passes == 3) {
                QCOMPARE(button->text(), QStringLiteral("Stop Sequencing"));
                button->click();
            }
        };
        button->click();
        // The click does not cut the pass short, so three whole passes appear, each waiting row
        // 1's five seconds.
        QCOMPARE(x.bus(), std::string("S A0 00 P S A0 00 P S A0 00 P"));
        QCOMPARE(waits(), (std::vector<std::int32_t> { 5000, 5000, 5000 }));
        QCOMPARE(button->text(), QStringLiteral("Send Continuously"));
        // 10 is the number of entries in the default sequence, which the continuous run walks.
        QCOMPARE(x.text("lblSending"), QStringLiteral("Sending Msg # 10"));
        QVERIFY(!x.w->running());
    }

    void sendContinuouslyEndsAtAFailure()
    {
        x.setRow(1, fields("A0", "Write", "00"));
        x.setRow(2, fields("A0", "Write", "01"));
        // Bytes A0, 00, A0, 01 make index 3 the second message's data byte, so the run ends in its
        // first pass.
        x.ctx().adapter.refuseByte(3);
        x.click("btnSendContinuous");
        QCOMPARE(x.bus(), std::string("S A0 00 P S A0 01* P"));
        QCOMPARE(x.text("btnSendContinuous"), QStringLiteral("Send Continuously"));
    }

    void sendButtonsAreInertWhileARunGoesOn()
    {
        x.setRow(1, fields("A0", "Write", "00"));
        int passes = 0;
        // During the run, clicks on the other send buttons must start nothing. Only the second
        // continuous click ends the run; a nested run would add passes beyond two.
        x.ctx().adapter.onEvent = [&](const std::string& event) {
            if (event != "P")
                return;
            ++passes;
            if (passes == 1) {
                x.click("btnSendAll");
                x.click("btnSequence");
                x.click("btnSendOne");
            }
            if (passes == 2)
                x.click("btnSendContinuous");
        };
        x.click("btnSendContinuous");
        QCOMPARE(passes, 2);
    }

    void closingTheProgramDuringARunStopsItAndReleasesTheBus()
    {
        // The last message leaves the bus held for the next pass.
        x.setRow(1, fields("A0", "Write", "00", "No"));
        int passes = 0;
        x.ctx().adapter.onEvent = [&](const std::string& event) {
            // The close is queued with singleShot so that it happens inside the run's loop and not
            // inside the adapter callback.
            if (event == "00" && ++passes == 2)
                QTimer::singleShot(0, x.rig.frame.get(), [this] { x.rig.frame->close(); });
        };
        QPointer<TfrmMessage> window = x.w;
        x.click("btnSendContinuous");
        test::FrameRig::settle();
        QVERIFY(window.isNull());
        QVERIFY(!x.rig.frame->isVisible());
        // The second pass opens with Sr because the held bus was never released; closing the
        // program must still send the final P.
        QCOMPARE(x.bus(), std::string("S A0 00 Sr A0 00 P"));
    }

    void closeBoxDuringARunClosesAfterThePass()
    {
        x.setRow(1, fields("A0", "Write", "00"));
        auto* sub = x.w->subWindow();
        int passes = 0;
        x.ctx().adapter.onEvent = [&](const std::string& event) {
            // The sub-window is closed after the first pass, again through a queued call.
            if (event == "P" && ++passes == 1)
                QTimer::singleShot(0, sub, [sub] { sub->close(); });
        };
        QPointer<TfrmMessage> window = x.w;
        x.click("btnSendContinuous");
        // The window has to outlive the loop that is still on the stack, and goes away only once
        // pending events are settled; the frame itself stays open.
        QVERIFY(window); // still there while its loop returns
        test::FrameRig::settle();
        QVERIFY(window.isNull());
        QVERIFY(x.rig.frame->isVisible());
        QCOMPARE(x.bus(), std::string("S A0 00 P"));
    }

    void deletingTheFrameDuringARunDoesNotCrash()
    {
        x.setRow(1, fields("A0", "Write", "00", "No"));
        x.ctx().adapter.onEvent = [&](const std::string& event) {
            if (event == "00")
                QTimer::singleShot(0, [this] { x.rig.frame.reset(); });
        };
        x.click("btnSendContinuous");
        QVERIFY(!x.rig.frame);
        QCOMPARE(x.bus(), std::string("S A0 00 P"));
    }

    // ---- Trigger bars ----

    void triggerButtonsAndInput()
    {
        x.click("btnTriggerLow");
        QCOMPARE(x.text("lblTriggerOut"), QStringLiteral("Trigger Output Low"));
        x.click("btnTriggerHigh");
        QCOMPARE(x.text("lblTriggerOut"), QStringLiteral("Trigger Output High"));
        // The input reads inverted: 1 reports Low with a red style and 0 reports High with white
        // text.
        x.ctx().adapter.setTriggerIn(1);
        x.click("btnRead");
        QCOMPARE(x.text("lblTrigger"), QStringLiteral("Input State Low"));
        QVERIFY(x.get("lblTrigger")->styleSheet().contains(QStringLiteral("#ff0000")));
        x.ctx().adapter.setTriggerIn(0);
        x.click("btnRead");
        QCOMPARE(x.text("lblTrigger"), QStringLiteral("Input State High"));
        QVERIFY(x.get("lblTrigger")->styleSheet().contains(QStringLiteral("color: #ffffff")));
        // Each button writes one event: TL, TH, and TI for every read.
        QCOMPARE(x.bus(), std::string("TL TH TI TI"));
    }

    void triggerTokensMoveTheOutputLabel()
    {
        x.setRow(1, fields("A0", "Write", "TL,00", "Yes"));
        x.click("btnSendOne");
        QCOMPARE(x.text("lblTriggerOut"), QStringLiteral("Trigger Output Low"));
    }

    // ---- Editing the list ----

    // Clearing the current message is the one list edit that does not mark
    // the list changed.
    void clearingTheCurrentMessageLeavesTheChangedFlag()
    {
        // Setting fields through the model alone leaves the flag clear.
        x.setRow(1, fields("10", "Write", "00"));
        QVERIFY(!x.w->changed());
        x.select(1);
        x.click("btnClearRow");
        QVERIFY(x.row(1).isEmpty());
        QVERIFY(!x.w->changed());
        x.click("btnAddRow");
        QVERIFY(x.w->changed());
        // The menu item and the button both leave the flag alone, but Insert Row has already set
        // it.
        x.w->findChild<QAction*>(QStringLiteral("mnuClearRow"))->trigger();
        QVERIFY(x.w->changed());
    }

    // Tab leaves the message grid, so the send buttons are reached by keyboard.
    void tabLeavesTheGridForTheSendButtons()
    {
        auto* grid = x.get<QWidget>("grdData");
        grid->setFocus();
        QSet<QString> reached;
        // At most 30 tabs, so a focus cycle that never reaches the send buttons fails the test and
        // does not hang it.
        for (int i = 0; i < 30 && !reached.contains(QStringLiteral("btnSendOne")); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget())
                reached << QApplication::focusWidget()->objectName();
        }
        QVERIFY2(reached.contains(QStringLiteral("btnSendOne")), qPrintable(QStringList(reached.values()).join(' ')));
    }

    // Open and Save As answer their usual keys while the window has the focus.
    void openAndSaveAsHaveTheirKeys()
    {
        x.get<QWidget>("grdData")->setFocus();
        // Each key press opens one file dialog, counted through the prompter's captions.
        QTest::keySequence(x.w, QKeySequence::Open);
        QCOMPARE(x.ctx().prompter.fileCaptions.size(), qsizetype(1));
        QTest::keySequence(x.w, standardShortcut(QStringLiteral("mnuSaveAs")));
        QCOMPARE(x.ctx().prompter.fileCaptions.size(), qsizetype(2));
        QCOMPARE(x.ctx().prompter.fileCaptions.back(), QStringLiteral("Save As"));
    }

    void editActionsFromButtonsAndMenu()
    {
        x.setRow(1, fields("10", "Write", "00"));
        x.setRow(2, fields("20", "Write", "00"));
        x.select(1);
        // The empty row goes in after the active row, so the old row 2 moves to 3 and the list
        // grows to 33.
        x.click("btnAddRow");
        QCOMPARE(x.w->messages().rowCount(), 33);
        QVERIFY(x.row(2).isEmpty());
        QCOMPARE(x.row(3).address, QStringLiteral("20"));
        QVERIFY(x.w->changed());

        x.w->findChild<QAction*>(QStringLiteral("mnuCopyRow"))->trigger();
        x.select(2);
        // Paste overwrites the active row with the copied one.
        x.click("btnPaste");
        QCOMPARE(x.row(2).address, QStringLiteral("10"));

        x.select(1);
        // Deleting row 1 moves the pasted copy, address 10, up into its place.
        x.w->findChild<QAction*>(QStringLiteral("mnuDeleteRow"))->trigger();
        QCOMPARE(x.row(1).address, QStringLiteral("10"));
        QCOMPARE(x.w->messages().rowCount(), 32);

        x.click("btnClearRow");
        QVERIFY(x.row(1).isEmpty());
        QCOMPARE(x.w->messages().startText(0), QString());

        // Compress drops every empty row, leaving only the message with address 20, and its start
        // cell becomes "ST" where the cleared row had none.
        x.click("btnCompress");
        QCOMPARE(x.w->messages().rowCount(), 1);
        QCOMPARE(x.row(1).address, QStringLiteral("20"));
        QCOMPARE(x.w->messages().startText(0), QStringLiteral("ST"));
    }

    void pasteBeforeAnyCopyKeepsTheRow()
    {
        x.setRow(1, fields("10", "Write", "00"));
        // With nothing copied yet, the row keeps its fields.
        x.click("btnPaste");
        QCOMPARE(x.row(1).address, QStringLiteral("10"));
    }

    // ---- Files ----

    void saveAsWritesTheFileAndNamesTheWindow()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.txt"));
        x.setRow(2, fields("A0", "Write", "00,12,TH,34", "Yes", "10", "first test"));
        // Opening the editor and discarding it still counts as an edit.
        x.w->grdDataDblClick(); // an edit marks the list changed
        x.w->messageEditor()->discard();
        // The prompter answers the next file dialog with this path.
        x.ctx().prompter.files.push_back(path);
        x.click("btnSave");
        // Only the non-empty row is written, in the order address, R/W, stop, delay, data bytes,
        // then "Comments:" with the notes; the sequence line and the final CRLF follow.
        QCOMPARE(fileLines(path),
            QStringList({ "Expert Mode Data File", "A0,Write,Yes,10,00,12,TH,34,Comments: first test",
                "Sequence:01,02,03,04,05,06,07,08,09,10", "" }));
        QCOMPARE(x.w->windowTitle(), QStringLiteral("list.txt"));
        QVERIFY(!x.w->changed());
    }

    void saveThatCannotWriteKeepsTheList()
    {
        QTemporaryDir dir;
        x.setRow(1, fields("A0", "Write", "00"));
        x.w->grdDataDblClick();
        x.w->messageEditor()->discard();
        // The parent directory does not exist, so writing fails.
        x.ctx().prompter.files.push_back(dir.filePath(QStringLiteral("missing/list.txt")));
        x.click("btnSave");
        // A failed save shows a critical message and leaves the flag and title as they were.
        QCOMPARE(x.ctx().prompter.asked.back().icon, QMessageBox::Critical);
        QVERIFY(x.w->changed());
        QCOMPARE(x.w->windowTitle(), QStringLiteral("I²C Expert Mode"));
    }

    void openReadsRowsSequenceAndCaption()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A line that starts with "/" is skipped, leaving two rows; the header given here is
        // accepted.
        file.write("Tarnwick Data File\r\nA0,Write,Yes,5,00,01\r\n/ skipped\r\n42,Read,No,0,XX\r\nSequence:02,01\r\n");
        file.close();
        x.ctx().prompter.files.push_back(path);
        x.click("btnOpen");
        QCOMPARE(x.ctx().prompter.fileCaptions.back(), QStringLiteral("Open data file"));
        QCOMPARE(x.w->messages().rowCount(), 2);
        QCOMPARE(x.row(2), fields("42", "Read", "XX", "No", "0"));
        QCOMPARE(x.text("edtSequence"), QStringLiteral("02,01"));
        QCOMPARE(x.w->windowTitle(), QStringLiteral("in.txt"));
        QVERIFY(!x.w->changed());
        // The second loaded row gets "ST" in its start cell.
        QCOMPARE(x.w->messages().startText(1), QStringLiteral("ST"));
    }

    void openRefusesAnotherHeaderWithCode72()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Some Other File\r\nA0,Write,Yes,5,00\r\n");
        file.close();
        x.setRow(1, fields("10", "Write", "00"));
        x.ctx().prompter.files.push_back(path);
        x.click("btnOpen");
        // A file with a different header beeps once and leaves the current list, row count and
        // title as they were.
        QCOMPARE(x.ctx().status.beepCount(), 1);
        QCOMPARE(x.row(1).address, QStringLiteral("10"));
        QCOMPARE(x.w->messages().rowCount(), 32);
        QCOMPARE(x.w->windowTitle(), QStringLiteral("I²C Expert Mode"));
    }

    void openAsksToSaveChangesFirst()
    {
        // Adding a row marks the list changed, so Open must ask first.
        x.w->btnAddRowClick();
        // Yes, then the save dialog is cancelled: nothing is opened, nothing lost.
        x.ctx().prompter.answers = { QMessageBox::Yes };
        // An empty path cancels the Save As dialog, and so the Open dialog never appears.
        x.ctx().prompter.files = { QString() };
        x.click("btnOpen");
        QCOMPARE(x.ctx().prompter.asked.back().text, QStringLiteral("Save changes?"));
        QCOMPARE(x.ctx().prompter.asked.back().buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(x.ctx().prompter.fileCaptions, QStringList({ "Save As" }));
        QCOMPARE(x.w->messages().rowCount(), 33);
    }

    void newAsksAndClears()
    {
        x.setRow(1, fields("10", "Write", "00"));
        x.w->btnAddRowClick();
        // Cancel leaves the 33 rows untouched.
        x.ctx().prompter.answers = { QMessageBox::Cancel };
        x.click("btnNew");
        QCOMPARE(x.ctx().prompter.asked.back().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(x.w->messages().rowCount(), 33);

        QTemporaryDir dir;
        x.ctx().prompter.answers = { QMessageBox::Yes };
        x.ctx().prompter.files = { dir.filePath(QStringLiteral("saved.txt")) };
        x.w->findChild<QAction*>(QStringLiteral("mnuNew"))->trigger();
        // The save writes a header, one row, the sequence line and the trailing empty entry before
        // the list is reset.
        QCOMPARE(fileLines(dir.filePath(QStringLiteral("saved.txt"))).size(), 4);
        QCOMPARE(x.w->messages().rowCount(), 32);
        QVERIFY(x.row(1).isEmpty());
        QVERIFY(!x.w->changed());
        QCOMPARE(x.w->windowTitle(), QStringLiteral("I²C Expert Mode"));

        // Nothing changed: cleared without a question.
        const auto asked = x.ctx().prompter.asked.size();
        x.click("btnNew");
        QCOMPARE(x.ctx().prompter.asked.size(), asked);
    }

    void closeAsksYesNoCancel()
    {
        QPointer<TfrmMessage> window = x.w;
        x.w->btnAddRowClick();
        // Cancel keeps the window open, while No closes it without saving; settle lets the
        // deferred close finish.
        x.ctx().prompter.answers = { QMessageBox::Cancel };
        x.click("btnClose");
        test::FrameRig::settle();
        QVERIFY(window);
        x.ctx().prompter.answers = { QMessageBox::No };
        x.click("btnClose");
        test::FrameRig::settle();
        QVERIFY(window.isNull());
    }
};

QTEST_MAIN(ExpertWindowTest)
#include "expert_window_test.moc"

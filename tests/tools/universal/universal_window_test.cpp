/*
 * Drives the universal-device window through its boxes, keys, buttons and menu items, and checks
 * what reaches the scripted adapter, the text of the message boxes and the status panel; the
 * window is opened fresh in a FrameRig before every test and stopped after it. Each message is a
 * row of 23 boxes named edt<message><box>, plus edtAdrs<n> and edtRW<n>, and focusing a box makes
 * its message the active one, which Send uses. Single sends the messages named in edtSequence
 * once, and Repeat sends them pass after pass until Stop, a failure, Exit or Close. Waits between
 * messages go through LoopDelay, which init replaces so the waits are recorded rather than slept.
 * Several tests act in the middle of a run through the adapter's onEvent hook, which sees each bus
 * event as it happens.
 */
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

#include "shell/main_window.h"
#include "support/frame_rig.h"
#include "tools/universal/universal_window.h"

using namespace tw;

class UniversalWindowTest : public QObject {
    Q_OBJECT

    test::FrameRig rig;
    // References into the rig, so they always name whatever context and frame the rig holds at the
    // time.
    std::unique_ptr<test::TestContext>& ctx = rig.ctx;
    std::unique_ptr<TfrmMain>& frame = rig.frame;
    // Filled once in initTestCase and used by every open.
    WindowRegistry registry;
    TfrmUniversal* w = nullptr;
    // Every delay the window asks for, in order; cleared in init.
    std::vector<int> waits;

    QLineEdit* box(const QString& name) const { return test::control<QLineEdit>(w, name); }
    QPushButton* button(const char* name) const { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // The box gets focus first, which makes its message active, and then takes the key.
    void press(const QString& name, Qt::Key key)
    {
        box(name)->setFocus();
        QTest::keyClick(box(name), key);
    }
    // Joins the texts of boxes 1 to 23 of message g in order, which gives its body as the boxes
    // hold it.
    QString row(int g) const
    {
        QString text;
        for (int k = 1; k <= 23; ++k)
            text += w->findChild<QLineEdit*>(QStringLiteral("edt%1%2").arg(g).arg(k))->text();
        return text;
    }
    std::string bus() const { return ctx->adapter.transcript(); }

private slots:
    void initTestCase()
    {
        test::isolateSettings();
        registerWindows(registry);
    }
    void init()
    {
        // Opened through the rig by its menu item name. The cast gives null, and the test stops,
        // if that item opens another window.
        w = qobject_cast<TfrmUniversal*>(rig.open(registry, QStringLiteral("mnuUniversalDevice")));
        QVERIFY(w);
        waits.clear();
        // Replaces the pause between messages, so runs finish at once and the waits can be
        // checked.
        w->LoopDelay = [this](int ms) { waits.push_back(ms); };
    }
    // Stops the rig after each test, so the next init opens a new window.
    void cleanup() { rig.stop(); }

    void opensWithTheInitialMessages()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Universal I²C Control"));
        // Message 3 starts with the 45-character initial body: 22 data cells, with P in box 23.
        QCOMPARE(row(3), QStringLiteral("00010203040506070809101112131415161718192021P"));
        QCOMPARE(box("edtAdrs5")->text(), QStringLiteral("A0"));
        QCOMPARE(box("edtRW5")->text(), QStringLiteral("W "));
        QVERIFY(box("edt123")->isReadOnly());
        // Box 23 holds the P of a full body and cannot be typed into.
        QCOMPARE(box("edt123")->palette().color(QPalette::Text), QColor(255, 0, 0));
        // Every read-only box is red: the start, the P and the direction boxes.
        for (const char* name : {"edtStart1", "edtRW1", "edtRW5"}) {
            QVERIFY2(box(name)->isReadOnly(), name);
            QCOMPARE(box(name)->palette().color(QPalette::Text), QColor(255, 0, 0));
        }
        // Ten characters: every message twice.
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("edtSequence"))->text(), QStringLiteral("1234512345"));
        // Opening the window sends nothing.
        QCOMPARE(bus(), std::string());
        QVERIFY(w->fileMenu()->findChild<QAction*>(QStringLiteral("mnuOpen")));
    }

    void enteringARowMakesItActive()
    {
        box("edt33")->setFocus();
        QCOMPARE(w->activeMessage(), 3);
        QCOMPARE(w->findChild<QGroupBox*>(QStringLiteral("grbSend"))->title(), QStringLiteral("Send Message 3"));
    }

    void editingKeysThroughTheBoxes()
    {
        press("edt14", Qt::Key_Insert);  // a full body refuses
        QCOMPARE(row(1), QStringLiteral("00010203040506070809101112131415161718192021P"));
        // Delete on the fourth box removes 03. The body now has 22 cells, so box 23 hides.
        press("edt14", Qt::Key_Delete);
        QCOMPARE(row(1), QStringLiteral("000102040506070809101112131415161718192021P"));
        QVERIFY(!box("edt123")->isVisible());
        press("edt14", Qt::Key_Insert);
        QCOMPARE(row(1), QStringLiteral("000102FF040506070809101112131415161718192021P"));
        // The new FF cell is selected, so typing replaces it.
        QVERIFY(box("edt14")->hasSelectedText());
        // S on cell 3 (the fourth box) ends the body with a repeated START.
        press("edt14", Qt::Key_S);
        // The S cell, box 4, becomes read-only; the address is box 5, the direction box 6, and box
        // 7 holds FF.
        QCOMPARE(row(1), QStringLiteral("000102S A0W FFP"));
        QVERIFY(box("edt14")->isReadOnly());
        press("edt16", Qt::Key_R);
        QCOMPARE(row(1), QStringLiteral("000102S A0R FFP"));
        // Typing an odd address into the triplet keeps it even.
        box("edt15")->setFocus();
        box("edt15")->selectAll();
        QTest::keyClicks(box("edt15"), QStringLiteral("A3"));
        QCOMPARE(box("edt15")->text(), QStringLiteral("A2"));
        press("edt14", Qt::Key_Delete);
        // Delete on the S cell removes the triplet and keeps its data cell FF.
        QCOMPARE(row(1), QStringLiteral("000102FFP"));
        // Letters other than the commands never reach a box.
        box("edt11")->setFocus();
        box("edt11")->selectAll();
        // G and Z are swallowed, so the selected 00 stays.
        QTest::keyClicks(box("edt11"), QStringLiteral("GZ"));
        QCOMPARE(box("edt11")->text(), QStringLiteral("00"));
        box("edt11")->clear();
        box("edt12")->setFocus();
        // Leaving an empty cell fills it with FF.
        QCOMPARE(box("edt11")->text(), QStringLiteral("FF"));
    }

    void addressAndDirectionBoxes()
    {
        box("edtAdrs2")->setFocus();
        box("edtAdrs2")->selectAll();
        // An odd address typed here turns even, A1 to A0, and an emptied address box shows A0
        // again once focus leaves.
        QTest::keyClicks(box("edtAdrs2"), QStringLiteral("A1"));
        QCOMPARE(box("edtAdrs2")->text(), QStringLiteral("A0"));
        box("edtAdrs2")->clear();
        box("edt21")->setFocus();
        QCOMPARE(box("edtAdrs2")->text(), QStringLiteral("A0"));
        press("edtRW2", Qt::Key_R);
        QCOMPARE(box("edtRW2")->text(), QStringLiteral("R "));
        // A digit in the direction box changes nothing; only R and W switch it.
        press("edtRW2", Qt::Key_5);
        QCOMPARE(box("edtRW2")->text(), QStringLiteral("R "));
        press("edtRW2", Qt::Key_W);
        QCOMPARE(box("edtRW2")->text(), QStringLiteral("W "));
    }

    void sendWritesTheActiveMessageAndReportsTheFailingByte()
    {
        // Display sets message 2's body, and focusing its first box makes message 2 the one Send
        // uses.
        w->Display(2, QStringLiteral("1234P"));
        box("edt21")->setFocus();
        // Byte 2, counted from the address, is 34.
        ctx->adapter.refuseByte(2);
        QTest::mouseClick(button("btnSend"), Qt::LeftButton);
        QCOMPARE(bus(), "S A0 12 34* P");
        QVERIFY(ctx->panel0().contains(QStringLiteral("Data not acknowledged")));
    }

    void sendReadsBytesIntoTheMessage()
    {
        w->Display(1, QStringLiteral("FFFFFFP"));
        box("edtRW1")->setFocus();
        // R on the direction box makes message 1 a read, so the address goes out as A1 and each FF
        // cell reads one byte.
        QTest::keyClick(box("edtRW1"), Qt::Key_R);
        ctx->adapter.queueReads({0x3C, 0x5A, 0x00});
        QTest::mouseClick(button("btnSend"), Qt::LeftButton);
        QCOMPARE(bus(), "S A1 [3C+] [5A+] [00] P");
        QCOMPARE(row(1), QStringLiteral("3C5A00P"));
        QVERIFY(ctx->panel0().contains(QStringLiteral("Transmission successful")));
        // reset clears the transcript and the script before the second send.
        ctx->adapter.reset();
        // The second read comes back with 0x80 as its answer, so the send fails and the body keeps
        // the bytes of the first send.
        ctx->adapter.answerRead(1, 0x11, 0x80);
        QTest::mouseClick(button("btnSend"), Qt::LeftButton);
        QCOMPARE(row(1), QStringLiteral("3C5A00P"));  // unchanged after a failed read
        QVERIFY(ctx->panel0().contains(QStringLiteral("Read acknowledge corrupted")));
    }

    void singleSendsTheSequenceWithItsDelays()
    {
        // Message g gets the one-cell body g as two digits, 01 to 05, so the transcript names each
        // message sent.
        for (int g = 1; g <= 5; ++g)
            w->Display(g, QStringLiteral("%1P").arg(g, 2, 10, QLatin1Char('0')));
        w->findChild<QLineEdit*>(QStringLiteral("edtSequence"))->setText(QStringLiteral("31"));
        w->findChild<QSpinBox*>(QStringLiteral("spnDelay"))->setValue(25);
        box("edt21")->setFocus();
        QTest::mouseClick(button("btnSingle"), Qt::LeftButton);
        QCOMPARE(bus(), "S A0 03 P S A0 01 P");
        // Sequence 31 sends message 3 and then message 1, with one 25 wait after each, the last
        // included. The active message stays 2, the one focused before.
        QCOMPARE(waits, (std::vector<int>{25, 25}));
        QCOMPARE(w->activeMessage(), 2);
    }

    void singleStopsAtTheFirstFailureAndAnEmptySequenceSendsNothing()
    {
        // With no device answering, the first message of the sequence, 1, is refused at its
        // address and the run stops there.
        ctx->adapter.setNobodyAnswers(true);
        QTest::mouseClick(button("btnSingle"), Qt::LeftButton);
        QCOMPARE(bus(), "S A0* P");
        ctx->adapter.reset();
        w->findChild<QLineEdit*>(QStringLiteral("edtSequence"))->clear();
        QTest::mouseClick(button("btnSingle"), Qt::LeftButton);
        QCOMPARE(bus(), std::string());
        // An empty sequence sends nothing and puts this text in the status panel.
        QCOMPARE(ctx->panel0(), QStringLiteral("<P align=\"center\"><B><FONT color=\"clRed\">  Invalid sequence...transmission "
                                               "aborted</FONT></B>"));
    }

    void theSequenceBoxTakesOnlyMessageNumbers()
    {
        auto* sequence = w->findChild<QLineEdit*>(QStringLiteral("edtSequence"));
        sequence->clear();
        sequence->setFocus();
        // Only the digits 1 to 5 go in; 6 and a are dropped with a beep each.
        QTest::keyClicks(sequence, QStringLiteral("16a5"));
        QCOMPARE(sequence->text(), QStringLiteral("15"));
        QCOMPARE(ctx->prompter.beeps, 2);
    }

    void repeatRunsUntilStopAndTheCloseBoxWaits()
    {
        for (int g = 1; g <= 2; ++g)
            w->Display(g, QStringLiteral("%1P").arg(g, 2, 10, QLatin1Char('0')));
        w->findChild<QLineEdit*>(QStringLiteral("edtSequence"))->setText(QStringLiteral("12"));
        int sent = 0;
        bool closeRefused = false;
        bool gaugeShown = false;
        // Runs for every bus event during the run. At each STOP it notes whether the progress
        // gauge is showing, and at the third STOP it tries the close box and presses Stop.
        ctx->adapter.onEvent = [&](const std::string& e) {
            if (e != "P")
                return;
            gaugeShown = gaugeShown || w->findChild<QProgressBar*>(QStringLiteral("gauge"))->isVisible();
            if (++sent == 3) {
                // The close box of a window in a run does nothing.
                closeRefused = !w->subWindow()->close();
                button("btnStop")->click();
            }
        };
        QTest::mouseClick(button("btnRepeat"), Qt::LeftButton);
        QVERIFY(closeRefused);
        QVERIFY(gaugeShown);
        // Stop ends the run after the pass it is in.
        QCOMPARE(bus(), "S A0 01 P S A0 02 P S A0 01 P S A0 02 P");
        // Afterwards the run is over, the gauge is hidden and the message group is enabled again.
        QVERIFY(!w->running());
        QVERIFY(!w->findChild<QProgressBar*>(QStringLiteral("gauge"))->isVisible());
        QVERIFY(w->findChild<QGroupBox*>(QStringLiteral("grbData1"))->isEnabled());
    }

    void aFailureEndsRepeatAtOnce()
    {
        w->findChild<QLineEdit*>(QStringLiteral("edtSequence"))->setText(QStringLiteral("12"));
        w->Display(1, QStringLiteral("01P"));
        w->Display(2, QStringLiteral("02P"));
        ctx->adapter.refuseByte(2);  // the second message's address
        QTest::mouseClick(button("btnRepeat"), Qt::LeftButton);
        // One STOP closes message 1 and one the refused message 2, and the run goes no further.
        QCOMPARE(QString::fromStdString(bus()).count(QLatin1Char('P')), 2);
        QVERIFY(ctx->panel0().contains(QStringLiteral("Address not acknowledged")));
    }

    void exitDuringRepeatEndsTheRunSendsStopAndThenLeaves()
    {
        w->findChild<QLineEdit*>(QStringLiteral("edtSequence"))->setText(QStringLiteral("1"));
        w->Display(1, QStringLiteral("01P"));
        int sent = 0;
        ctx->adapter.onEvent = [&](const std::string& e) {
            // Exit is chosen at the second STOP.
            if (e == "P" && ++sent == 2)
                w->mnuExitClick();
        };
        QPointer<TfrmUniversal> watch(w);
        QTest::mouseClick(button("btnRepeat"), Qt::LeftButton);
        // settle lets the deferred closing and deletion run before the checks.
        test::FrameRig::settle();
        QCOMPARE(bus(), "S A0 01 P S A0 01 P");  // every START has its STOP
        // The window is deleted and, with Exit, the frame is hidden too.
        QVERIFY(watch.isNull());
        QVERIFY(!frame->isVisible());
    }

    void closeDuringRepeatClosesAfterTheMessageInProgress()
    {
        w->findChild<QLineEdit*>(QStringLiteral("edtSequence"))->setText(QStringLiteral("1"));
        int sent = 0;
        ctx->adapter.onEvent = [&](const std::string& e) {
            // Close is chosen at the first STOP: the message under way ends and the window goes,
            // while the frame stays.
            if (e == "P" && ++sent == 1)
                w->mnuCloseClick();
        };
        QPointer<TfrmUniversal> watch(w);
        QTest::mouseClick(button("btnRepeat"), Qt::LeftButton);
        test::FrameRig::settle();
        QCOMPARE(QString::fromStdString(bus()).count(QLatin1Char('P')), 1);
        QVERIFY(watch.isNull());
        QVERIFY(frame->isVisible());
    }

    void savedFilesOpenAgainAndOtherFilesAreRefused()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("messages.mem"));
        // Message 4 gets a body with a triplet, address 40 and sequence 4, so the reloaded values
        // can be told apart from those set before opening.
        w->Display(4, QStringLiteral("10S A2R FFP"));
        box("edtAdrs4")->setText(QStringLiteral("40"));
        w->findChild<QLineEdit*>(QStringLiteral("edtSequence"))->setText(QStringLiteral("4"));
        ctx->prompter.files = {name};
        w->mnuSaveAsClick();
        // The record is exactly 300 bytes.
        QCOMPARE(QFileInfo(name).size(), 300);
        QCOMPARE(ctx->prompter.fileCaptions.last(), QStringLiteral("Save Universal Data As"));

        // Changed before opening, so the reload must restore them.
        w->Display(4, QStringLiteral("00P"));
        box("edtAdrs4")->setText(QStringLiteral("A0"));
        ctx->prompter.files = {name};
        w->mnuOpenClick();
        QCOMPARE(row(4), QStringLiteral("10S A2R FFP"));
        QCOMPARE(box("edtAdrs4")->text(), QStringLiteral("40"));
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("edtSequence"))->text(), QStringLiteral("4"));

        const QString other = dir.filePath(QStringLiteral("other.mem"));
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A file of the right size but with content that is not a record.
        file.write(QByteArray(300, 'x'));
        file.close();
        ctx->prompter.files = {other};
        const int beeps = ctx->prompter.beeps;
        w->mnuOpenClick();
        QCOMPARE(ctx->panel0(),
                 QStringLiteral("<P align=\"center\"><B><FONT color=\"clRed\">  Invalid Data File</FONT></B>"));
        QCOMPARE(ctx->prompter.beeps, beeps + 1);
        // The refused file leaves message 4 as it was.
        QCOMPARE(row(4), QStringLiteral("10S A2R FFP"));

        // Saving over a longer file keeps what follows the record.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(400, 'y'));
        file.close();
        ctx->prompter.files = {other};
        w->mnuSaveAsClick();
        // A 300-byte record written over a 400-byte file leaves the size at 400.
        QCOMPARE(QFileInfo(other).size(), 400);
    }

    // A full disk: the message is shown and nothing is left behind, neither an
    // empty file under a new name nor a damaged one under an old name.
    void aSaveThatFailsLeavesNoFileBehind()
    {
        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("new.mem"));
        const QString old = dir.filePath(QStringLiteral("old.mem"));
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(400, 'y'));
        file.close();
        // Writing past the size limit raises SIGXFSZ, which would end the process; with the signal
        // ignored, the write fails instead.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 64;  // the disk fills up after 64 bytes
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The first save goes to a new name, the second over the 400-byte file.
        ctx->prompter.files = {fresh, old};
        w->mnuSaveAsClick();
        w->mnuSaveAsClick();
        // The limit is put back before the checks, so a failing check cannot leave it in place.
        setrlimit(RLIMIT_FSIZE, &saved);
        // One message is shown for each failed save.
        QCOMPARE(ctx->prompter.asked.size(), std::size_t(2));
        QVERIFY(ctx->prompter.asked[0].text.startsWith(QStringLiteral("Could not write ") + fresh));
        QVERIFY(!QFileInfo::exists(fresh));
        QCOMPARE(QFileInfo(old).size(), 400);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(400, 'y'));
        // Only old.mem remains in the directory: no new file and nothing else is left from either
        // save.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.mem"});
    }

    void sequenceCharactersFromAFileThatAreNotMessagesAreSkipped()
    {
        // setText sends no key presses, so the sequence can hold characters the box would refuse
        // when typed.
        w->findChild<QLineEdit*>(QStringLiteral("edtSequence"))->setText(QStringLiteral("1x9"));
        w->Display(1, QStringLiteral("01P"));
        QTest::mouseClick(button("btnSingle"), Qt::LeftButton);
        // x and 9 name no message, so only message 1 goes out and the panel reports the skip.
        QCOMPARE(bus(), "S A0 01 P");
        QVERIFY(ctx->panel0().contains(QStringLiteral("skipped")));
    }
};

QTEST_MAIN(UniversalWindowTest)
#include "universal_window_test.moc"

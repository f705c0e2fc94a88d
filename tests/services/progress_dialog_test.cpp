// The transfer progress panel on a clock the test moves: when it shows itself,
// what it says, how seldom it repaints, and its Cancel.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "services/progress_dialog.h"
#include "support/frame_rig.h"

using namespace tw;

// Drives a ProgressDialog on a clock lambda that returns the member now, so each test sets now
// before calling advance to choose how much time the panel thinks has passed. The tests check the
// time-left text through timeLeftText directly, when the panel shows itself, how often it
// repaints, the cursor change while it is up, and the three ways to ask for a cancel. The lambda
// captures this, so no dialog may outlive the test object, and each test sets now first because
// the member keeps its value from the previous test.
class ProgressDialogTest : public QObject {
    Q_OBJECT

    qint64 now = 0;

    [[nodiscard]] static QString label(const ProgressDialog& d, const char* name)
    {
        return test::control<QLabel>(&d, QString::fromLatin1(name))->text();
    }
    [[nodiscard]] static int bar(const ProgressDialog& d)
    {
        return test::control<QProgressBar>(&d, QStringLiteral("barProgress"))->value();
    }

private slots:
    void timeLeftAtThePaceSoFar_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        // With nothing done there is no pace to go by, and with everything done nothing is left,
        // so both rows expect an empty text.
        QTest::newRow("nothing done yet") << qint64(800) << 0 << 65536 << "";
        QTest::newRow("half in ten seconds") << qint64(10000) << 32768 << 65536 << "About 10 s left";
        // 100 ms / 99 × 1 byte left is about 1 ms, yet the text still says a whole second, so the
        // estimate never shows less than 1 s.
        QTest::newRow("the last moment is still a second") << qint64(100) << 99 << 100 << "About 1 s left";
        // 1000 ms per byte × 65 bytes left is 65 s, written as minutes with the seconds padded to
        // two digits.
        QTest::newRow("minutes with two-digit seconds") << qint64(1000) << 1 << 66 << "About 1 min 05 s left";
        // 5 ms / 8 × 65528 bytes left is 40955 ms, shown as 41 s.
        QTest::newRow("a page of 8 of 64 KB") << qint64(5) << 8 << 65536 << "About 41 s left";
        QTest::newRow("everything done") << qint64(5000) << 100 << 100 << "";
    }
    void timeLeftAtThePaceSoFar()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(QString, text);
        QCOMPARE(timeLeftText(elapsedMs, done, total), text);
    }

    void showsItselfOnlyForALongTransferAndRepaintsSeldom()
    {
        now = 1000;
        ProgressDialog d(nullptr, QStringLiteral("65536 Byte (512K bit) EEPROM"), [this] { return now; });
        QCOMPARE(d.windowTitle(), QStringLiteral("65536 Byte (512K bit) EEPROM"));
        QCOMPARE(d.windowModality(), Qt::ApplicationModal);
        d.beginStage(QStringLiteral("Writing"));
        QCOMPARE(label(d, "lblStage"), QStringLiteral("Writing"));
        d.advance(8, 65536);
        // From the first advance at 1000, one millisecond short of kShowAfterMs keeps the panel
        // hidden.
        now += ProgressDialog::kShowAfterMs - 1;
        d.advance(16, 65536);
        QVERIFY(!d.isVisible());  // a short transfer never shows it

        // 520 ms after the start of the stage is expected to be past the show threshold.
        now = 1000 + 520;
        d.advance(6656, 65536);
        QVERIFY(d.isVisible());
        QCOMPARE(bar(d), 6656);
        QCOMPARE(label(d, "lblBytes"), QStringLiteral("6656 of 65536 bytes"));
        QCOMPARE(label(d, "lblTimeLeft"), QStringLiteral("About 5 s left"));  // 520 ms / 6656 × 58880

        // Within 50 ms of the last update nothing changes on the screen...
        now += ProgressDialog::kUpdateEveryMs - 1;
        d.advance(6664, 65536);
        QCOMPARE(bar(d), 6656);
        // ...then it does, and the end of a stage always shows.
        now += 1;
        d.advance(6672, 65536);
        QCOMPARE(bar(d), 6672);
        d.advance(65536, 65536);
        QCOMPARE(bar(d), 65536);
        QCOMPARE(label(d, "lblBytes"), QStringLiteral("65536 of 65536 bytes"));
        QCOMPARE(label(d, "lblTimeLeft"), QString());

        // The verify starts again from nothing, with its own pace.
        d.beginStage(QStringLiteral("Verifying"));
        QCOMPARE(label(d, "lblStage"), QStringLiteral("Verifying"));
        QCOMPARE(bar(d), 0);
        now += 100;
        // 100 ms / 16384 × 49152 bytes left is 300 ms, which is still shown as the 1 s minimum;
        // the pace counts only from the start of this stage.
        d.advance(16384, 65536);
        QCOMPARE(label(d, "lblTimeLeft"), QStringLiteral("About 1 s left"));
        QVERIFY(!d.cancelRequested());
    }

    void theHourglassIsTheBusyArrowWhileThePanelIsUp()
    {
        // This stands in for the hourglass a transfer puts up before its panel exists.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        {
            now = 0;
            ProgressDialog d(nullptr, QStringLiteral("2048 Byte (16384 bit) EEPROM"), [this] { return now; });
            d.beginStage(QStringLiteral("Reading"));
            d.advance(1, 2048);
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // Exactly kShowAfterMs since the start is already enough to show the panel and swap
            // the cursor.
            now = ProgressDialog::kShowAfterMs;
            d.advance(2, 2048);
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        }
        // The transfer's own hourglass is back for it to take away.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QApplication::restoreOverrideCursor();
        QVERIFY(!QApplication::overrideCursor());
    }

    void cancelIsAskedForByTheButtonEscapeAndTheCloseBox_data()
    {
        QTest::addColumn<int>("how");
        // The index picks the action below: 0 clicks the button, 1 presses Escape, 2 closes the
        // window.
        QTest::newRow("Cancel button") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void cancelIsAskedForByTheButtonEscapeAndTheCloseBox()
    {
        QFETCH(int, how);
        now = 0;
        ProgressDialog d(nullptr, QStringLiteral("PCF8570 256 Byte Static RAM"), [this] { return now; });
        d.beginStage(QStringLiteral("Writing"));
        now = ProgressDialog::kShowAfterMs;
        d.advance(16, 256);
        // Waiting for exposure ensures the click and key go to a window that is actually on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* cancel = test::control<QPushButton>(&d, QStringLiteral("btnCancel"));
        if (how == 0)
            QTest::mouseClick(cancel, Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        QVERIFY(d.cancelRequested());
        // It stays until the transfer has stopped, and says that it is stopping.
        QVERIFY(d.isVisible());
        // The disabled button means a second press cannot reach the panel while the transfer is
        // winding down.
        QVERIFY(!cancel->isEnabled());
        now += 1000;
        // Advances after a cancel replace the time estimate with the stopping text instead of a
        // new pace.
        d.advance(32, 256);
        QCOMPARE(label(d, "lblTimeLeft"), QStringLiteral("Cancelling..."));
    }
};

QTEST_MAIN(ProgressDialogTest)
#include "progress_dialog_test.moc"

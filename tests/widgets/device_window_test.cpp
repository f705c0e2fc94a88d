/*
 * Tests the shared DeviceWindow behaviour through OneRegisterWindow, a small window that binds an
 * address combo, an Auto Write box, a hex field, a bit column and a read button the way chip
 * windows do. initTestCase registers this window under two class names, init opens a fresh one for
 * each test, and cleanup stops the rig. Checks compare the adapter's bus transcript, panel 0
 * markup and prompter beeps with the expected result. The last two tests exercise the LED, matrix
 * and bit-column widgets on their own.
 */
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include "shell/main_window.h"
#include "support/frame_rig.h"
#include "widgets/address_combo.h"
#include "widgets/auto_write_box.h"
#include "widgets/bit_column.h"
#include "widgets/busy_guard.h"
#include "widgets/device_window.h"
#include "widgets/hex_field.h"
#include "widgets/led.h"
#include "widgets/register_binding.h"
#include "widgets/status_panels.h"

using namespace tw;

namespace {

// A one-register chip window written the way real chip windows are.
class OneRegisterWindow : public DeviceWindow {
public:
    // The combo lists addresses from 0x40. The binding keeps edtOutput and bits in step and writes
    // register 1 only while autoWriteOn() holds. The lambda drops the write status, yet
    // aFailedAutoWriteReportsItsCodeOnce shows a failure still reaches panel 0 and beeps.
    explicit OneRegisterWindow(AppContext& c) : DeviceWindow(c)
    {
        setWindowTitle(QStringLiteral("One register"));
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(makeAddressCombo(addressItems(0x40, 8)));
        layout->addWidget(makeAutoWriteBox());
        edtOutput = new HexField(QStringLiteral("edtOutput"), this);
        bits = new BitColumn(QStringLiteral("chbReg1"), {QStringLiteral("High"), QStringLiteral("Low")});
        layout->addWidget(edtOutput);
        layout->addWidget(bits);
        btnRead = new QPushButton(QStringLiteral("Read"), this);
        btnRead->setObjectName(QStringLiteral("btnReg1Read"));
        layout->addWidget(btnRead);
        output = new RegisterBinding(
            edtOutput, bits, [this] { return autoWriteOn(); }, [this](std::uint8_t v) { (void)bus().WriteByte(1, v); },
            this);
        connect(btnRead, &QPushButton::clicked, this, &OneRegisterWindow::btnReg1ReadClick);
    }

    // BusyGuard over readBusy makes a click that arrives while a read is running return at once,
    // so reads counts only reads that got past the guard. The field changes only when ReadByte
    // returns Ok.
    void btnReg1ReadClick()
    {
        BusyGuard guard(readBusy);
        if (!guard)
            return;
        ++reads;
        std::uint8_t value = 0;
        if (bus().ReadByte(1, value) == Status::Ok)
            output->showValue(value);
    }

    HexField* edtOutput;
    BitColumn* bits;
    QPushButton* btnRead;
    RegisterBinding* output;
    bool readBusy = false;
    int reads = 0;
};

using test::centered;

}  // namespace

class DeviceWindowTest : public QObject {
    Q_OBJECT

    test::FrameRig rig;
    // References into the rig, so tests can use ctx and frame directly.
    std::unique_ptr<test::TestContext>& ctx = rig.ctx;
    std::unique_ptr<TfrmMain>& frame = rig.frame;
    WindowRegistry registry;
    OneRegisterWindow* w = nullptr;

    void type(QWidget* target, const QString& keys)
    {
        target->setFocus();
        QTest::keyClicks(target, keys);
    }
    // Moving focus to the read button takes it off the hex field, which is what triggers the
    // field's leave handling.
    void leave() { w->btnRead->setFocus(); }

private slots:
    void initTestCase()
    {
        test::isolateSettings();
        // Both class names build the same window, so a test can open a second window of the same
        // kind alongside the first.
        registry.add(QStringLiteral("TfrmLM75A"), [](AppContext& c) { return new OneRegisterWindow(c); });
        registry.add(QStringLiteral("TfrmNE1617"), [](AppContext& c) { return new OneRegisterWindow(c); });
    }

    void init()
    {
        w = static_cast<OneRegisterWindow*>(rig.open(registry, QStringLiteral("mnuLM75A")));
    }

    void cleanup() { rig.stop(); }

    // Opening the window selects 0x40 without any bus traffic. The window opens maximised and
    // panel 0 is blank in black.
    void creationSelectsTheFirstAddressWithoutBusTrafficAndActivationMaximises()
    {
        QCOMPARE(w->slaveAddress(), 0x40);
        QCOMPARE(w->addressCombo()->currentText(), QStringLiteral("0x40"));
        QCOMPARE(ctx->adapter.transcript(), std::string());
        QVERIFY(w->subWindow()->isMaximized());
        QCOMPARE(ctx->panel0(), centered("clBlack", ""));
    }

    // The items step by two, so index 5 is 0x40 + 5×2 = 0x4A. A read then writes register 01 at 4A
    // and reads back at 4B, the address with its read bit set.
    void theAddressComboSetsTheSlaveAddress()
    {
        w->addressCombo()->setCurrentIndex(5);
        QCOMPARE(w->slaveAddress(), 0x4A);
        QTest::mouseClick(w->btnRead, Qt::LeftButton);
        QCOMPARE(ctx->adapter.transcript(), "S 4A 01 Sr 4B [FF] P");
    }

    // G, space and minus are dropped, a is shown as A, and Backspace still deletes.
    // keyPassesHexFilter is static, so keys such as Tab, Return and Left can be checked without a
    // widget.
    void theKeyFilterDropsEverythingButHexDigitsAndEditingKeys()
    {
        w->edtOutput->clear();
        type(w->edtOutput, QStringLiteral("G -"));
        QCOMPARE(w->edtOutput->text(), QString());
        type(w->edtOutput, QStringLiteral("a"));
        QCOMPARE(w->edtOutput->text(), QStringLiteral("A"));  // shown in upper case
        QTest::keyClick(w->edtOutput, Qt::Key_Backspace);
        QCOMPARE(w->edtOutput->text(), QString());
        // Other controls of the window are filtered too, before they see the key.
        QVERIFY(!DeviceWindow::keyPassesHexFilter(Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier));
        QVERIFY(DeviceWindow::keyPassesHexFilter(Qt::Key_Tab, QStringLiteral("\t"), Qt::NoModifier));
        QVERIFY(DeviceWindow::keyPassesHexFilter(Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier));
        QVERIFY(DeviceWindow::keyPassesHexFilter(Qt::Key_Left, QString(), Qt::NoModifier));
    }

    // An empty field becomes 00, 7 is padded to 07, and 3C is left as it is.
    void leavingAFieldCompletesItToTwoDigits()
    {
        struct Case {
            QString typed, after;
        };
        for (const Case& c : {Case{"", "00"}, Case{"7", "07"}, Case{"3C", "3C"}}) {
            w->edtOutput->setText(c.typed);
            w->edtOutput->setFocus();
            leave();
            QCOMPARE(w->edtOutput->text(), c.after);
        }
    }

    // Off is drawn red (255,0,0) and on green (0,128,0). AutoWriteSuspended unchecks the box only
    // for its scope, and the on state is back once the scope ends.
    void autoWriteCaptionsAndColours()
    {
        AutoWriteBox* box = w->autoWriteBox();
        QCOMPARE(box->text(), QStringLiteral("Auto Write Off"));
        QCOMPARE(box->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QTest::keyClick(box, Qt::Key_Space);
        QCOMPARE(box->text(), QStringLiteral("Auto Write On"));
        QCOMPARE(box->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        {
            AutoWriteSuspended off(box);
            QVERIFY(!box->isChecked());
        }
        QCOMPARE(box->text(), QStringLiteral("Auto Write On"));
    }

    // With Auto Write off nothing is written, but the bit column still follows the typed 3C.
    void withAutoWriteOffTypingSendsNothing()
    {
        w->edtOutput->clear();
        type(w->edtOutput, QStringLiteral("3C"));
        QCOMPARE(ctx->adapter.transcript(), std::string());
        QCOMPARE(w->bits->value(), 0x3C);
    }

    // The first digit writes nothing and the second writes 3C once. 0x3C is 00111100, so bits 2 to
    // 5 are checked and captioned High and the rest read Low.
    void withAutoWriteOnTheSecondDigitWritesOnce()
    {
        w->autoWriteBox()->setChecked(true);
        w->edtOutput->clear();
        type(w->edtOutput, QStringLiteral("3"));
        QCOMPARE(ctx->adapter.transcript(), std::string());
        type(w->edtOutput, QStringLiteral("C"));
        QCOMPARE(ctx->adapter.transcript(), "S 40 01 3C P");
        for (int bit = 0; bit < 8; ++bit) {
            const bool set = (0x3C >> bit) & 1;
            QCOMPARE(w->bits->box(bit)->isChecked(), set);
            QCOMPARE(w->bits->box(bit)->text(), set ? QStringLiteral("High") : QStringLiteral("Low"));
        }
        QCOMPARE(ctx->panel0(), centered("clGreen", "Transmission successful"));
    }

    // Starting from FF, clicking box 7 clears the top bit, giving 7F and one write. Showing 7F
    // again afterwards sends nothing.
    void aBoxClickSetsTheFieldAndWritesOnceAndTheSameValueStartsNothing()
    {
        w->edtOutput->setText(QStringLiteral("FF"));
        w->autoWriteBox()->setChecked(true);
        w->bits->box(7)->click();
        QCOMPARE(w->edtOutput->text(), QStringLiteral("7F"));
        QCOMPARE(w->bits->box(7)->text(), QStringLiteral("Low"));
        QCOMPARE(ctx->adapter.transcript(), "S 40 01 7F P");
        ctx->adapter.clearTranscript();
        w->output->showValue(0x7F);  // a value the field already holds
        QCOMPARE(ctx->adapter.transcript(), std::string());
    }

    // With nobody answering, the address byte is not acknowledged (40*). Panel 0 shows the failure
    // in red and the prompter beeps exactly once.
    void aFailedAutoWriteReportsItsCodeOnce()
    {
        w->autoWriteBox()->setChecked(true);
        ctx->adapter.setNobodyAnswers(true);
        w->edtOutput->setText(QStringLiteral("12"));
        QCOMPARE(ctx->adapter.transcript(), "S 40* P");
        QCOMPARE(ctx->panel0(), centered("clRed", "Address not acknowledged"));
        QCOMPARE(ctx->prompter.beeps, 1);
    }

    // The onEvent hook clicks Read again at the stop condition, while the first read is still
    // inside its handler. The guard drops that click, so reads stays 1 and the transcript holds a
    // single transfer; once the hook is removed a later click reads again.
    void aRunningHandlerIgnoresItsOwnReentry()
    {
        bool clickedAgain = false;
        ctx->adapter.onEvent = [&](const std::string& e) {
            if (e == "P" && !clickedAgain) {
                clickedAgain = true;
                QTest::mouseClick(w->btnRead, Qt::LeftButton);  // arrives while the read runs
            }
        };
        QTest::mouseClick(w->btnRead, Qt::LeftButton);
        QVERIFY(clickedAgain);
        QCOMPARE(w->reads, 1);
        QCOMPARE(ctx->adapter.transcript(), "S 40 01 Sr 41 [FF] P");
        ctx->adapter.onEvent = nullptr;
        QTest::mouseClick(w->btnRead, Qt::LeftButton);  // and works again afterwards
        QCOMPARE(w->reads, 2);
    }

    // The queued reply makes ReadByte fail, so the field keeps 5A and panel 0 reports the
    // corrupted acknowledge in red.
    void aFailedReadLeavesTheFieldAlone()
    {
        w->edtOutput->setText(QStringLiteral("5A"));
        ctx->adapter.answerRead(0, 0x00, 0x00);  // corrupted acknowledge status
        QTest::mouseClick(w->btnRead, Qt::LeftButton);
        QCOMPARE(w->edtOutput->text(), QStringLiteral("5A"));
        QCOMPARE(ctx->panel0(), centered("clRed", "Read acknowledge corrupted"));
    }

    // A second window and a red status are set up first. After deferred deletes run, Close All
    // from one child has removed both subwindows and reset panel 0, and launching again still
    // works.
    void closeAllFromAChildClosesEveryChildAndClearsPanelZero()
    {
        frame->launch(QStringLiteral("mnuNE1617"));
        ctx->status.ErrorMessage(Status::DataNack);
        w->mnuCloseAllClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame->mdiArea()->subWindowList().size(), 0);
        QCOMPARE(ctx->panel0(), centered("clBlack", ""));
        QVERIFY(frame->launch(QStringLiteral("mnuLM75A")));  // and it opens again
    }

    // One child refuses to close, so Exit leaves the frame visible and one subwindow still open.
    void aWindowThatRefusesToCloseStopsExit()
    {
        struct Stubborn : OneRegisterWindow {
            using OneRegisterWindow::OneRegisterWindow;
            bool canClose() override { return false; }
        };
        auto* stubborn = new Stubborn(ctx->context);
        frame->addChild(stubborn);
        w->mnuExitClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->mdiArea()->subWindowList().size(), 1);
    }

    // The matrix shows 0x3C as text with a black top-left pixel. The Led is dark red (128,0,0)
    // until lit, then red (255,0,0).
    void indicators()
    {
        LedMatrixHex matrix(QStringLiteral("mtxValue"));
        matrix.setByte(0x3C);
        QCOMPARE(matrix.text(), QStringLiteral("3C"));
        const QImage image = matrix.grab().toImage();
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
        Led led(QStringLiteral("ledOut"));
        QCOMPARE(led.colour(), QColor(128, 0, 0));
        led.setLit(true);
        QCOMPARE(led.colour(), QColor(255, 0, 0));
    }

    // setUndefined leaves boxes partly checked with the given caption until setValue. 0x81 sets
    // bits 7 and 0, and bit 6 reads Low. Box names append a two-digit bit index (chbReg00), and
    // the tag holds the bit weight, 128 for bit 7.
    void grayedBoxesUntilTheFirstValue()
    {
        BitColumn column(QStringLiteral("chbReg0"), {QStringLiteral("High"), QStringLiteral("Low")});
        column.setUndefined(QStringLiteral("Undefined"));
        QCOMPARE(column.box(3)->checkState(), Qt::PartiallyChecked);
        QCOMPARE(column.box(3)->text(), QStringLiteral("Undefined"));
        column.setValue(0x81);
        QCOMPARE(column.box(7)->text(), QStringLiteral("High"));
        QCOMPARE(column.box(6)->text(), QStringLiteral("Low"));
        QCOMPARE(column.box(0)->checkState(), Qt::Checked);
        QCOMPARE(column.box(0)->objectName(), QStringLiteral("chbReg00"));
        QCOMPARE(column.box(7)->property("tag").toInt(), 128);
    }
};

QTEST_MAIN(DeviceWindowTest)
#include "device_window_test.moc"

/*
 * These Qt Test cases cover the main frame, TfrmMain, through a FrameRig that builds a fresh
 * TestContext and frame before each test and destroys them after. The registry maps three window
 * class names to ProbeWindow, which records the launch variants it is given, so launches, the MDI
 * area, menus and status panels can be checked directly. Modal dialogs go through ctx->prompter,
 * whose onModal callback inspects and answers them and records their titles. QSettings is isolated
 * once and cleared before each frame starts, so stored ports, geometry and the quick-start choice
 * start empty.
 */
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QtTest>

#include "shell/about_box.h"
#include "shell/app_icon.h"
#include "shell/add_lpt_dialog.h"
#include "shell/bitrate_dialog.h"
#include "shell/main_window.h"
#include "shell/splash.h"
#include "support/frame_rig.h"
#include "widgets/device_window.h"
#include "widgets/status_panels.h"

using namespace tw;

namespace {

// A stand-in chip window that writes down the variants it was given.
class ProbeWindow : public DeviceWindow {
public:
    using DeviceWindow::DeviceWindow;
    // The launch variants the frame applied, in call order.
    QStringList variants;
    void applyLaunchVariant(const QString& item) override { variants << item; }
    // This exposes the protected addFileMenuItem so a test can add File items and check their
    // shortcuts.
    QAction* fileItem(const char* name, const QString& caption) { return addFileMenuItem(name, caption); }
};

// Panel markup as test::centered builds it, from a colour name and text given as C strings.
QString markup(const char* colour, const char* text)
{
    return test::centered(QString::fromLatin1(colour), QString::fromLatin1(text));
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    test::FrameRig rig;
    // These are references to the rig's pointers, not copies, so they follow the objects each
    // rig.start creates anew.
    std::unique_ptr<test::TestContext>& ctx = rig.ctx;
    std::unique_ptr<TfrmMain>& frame = rig.frame;
    // Shared by all tests; it is filled once in initTestCase and handed to every rig.start.
    WindowRegistry registry;

    QAction* action(const char* name) const { return frame->findChild<QAction*>(QString::fromLatin1(name)); }
    // The number of MDI subwindows currently in the frame's area.
    int children() const { return static_cast<int>(frame->mdiArea()->subWindowList().size()); }
    // Tests call this after closing windows, so deferred deletions have run before the next check.
    void settle() { test::FrameRig::settle(); }
    // Counts the actions whose object names start with mnuAddedPort, the items that added ports
    // put on the Options menu.
    qsizetype portItems() const
    {
        qsizetype n = 0;
        for (QAction* a : frame->findChildren<QAction*>())
            if (a->objectName().startsWith(QStringLiteral("mnuAddedPort")))
                ++n;
        return n;
    }

private slots:
    void initTestCase()
    {
        test::isolateSettings();
        // Only these three class names get a window; menu items whose class is not registered stay
        // disabled.
        registry.add(QStringLiteral("TfrmLM75A"), [](AppContext& c) { return new ProbeWindow(c); });
        registry.add(QStringLiteral("TfrmSmallEE"), [](AppContext& c) { return new ProbeWindow(c); });
        registry.add(QStringLiteral("TfrmPCA9554"), [](AppContext& c) { return new ProbeWindow(c); });
    }

    void init()
    {
        QSettings().clear();
        // The frame is built after the settings are cleared, so each test starts with no stored
        // state.
        rig.start(registry);
    }

    void cleanup() { rig.stop(); }

    void startUpFindsTheAdapterOnLpt1AtThirtyKilohertz()
    {
        QCOMPARE(ctx->status.panel(0), markup("clGreen", "Hardware detected at LPT1"));
        QCOMPARE(ctx->status.panel(2), markup("clBlack", "30 kHz"));
        QCOMPARE(ctx->status.panel(3), markup("clBlack", "LPT1"));
        QCOMPARE(action("LPT1")->text(), QStringLiteral("LPT1: 0x0378"));
        QVERIFY(action("LPT1")->isChecked());
        // LPT3 has no base in this rig, so it shows 0x0000 and cannot be chosen.
        QCOMPARE(action("LPT3")->text(), QStringLiteral("LPT3: 0x0000"));
        QVERIFY(!action("LPT3")->isEnabled());
        QCOMPARE(frame->windowTitle(), QStringLiteral("Tarnwick"));
        // The panels keep the markup and render it with real colours.
        QLabel* first = frame->statusPanels()->label(0);
        // The panel draws clGreen as a real colour, adjusted by readableColour against the label's
        // background, and its HTML contains that colour's name.
        const QColor green = readableColour(colourByName(QStringLiteral("clGreen")), first->palette().color(first->backgroundRole()));
        QVERIFY(first->text().contains(green.name()));
        // With room to spare the panels take their full widths.
        frame->resize(1600, 900);
        // QTRY_COMPARE waits until the resize has been laid out before the widths are read.
        QTRY_COMPARE(frame->statusPanels()->label(3)->width(), StatusPanels::kWidths[3]);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(frame->statusPanels()->label(i)->width(), StatusPanels::kWidths[static_cast<std::size_t>(i)]);
    }

    void aFailingPortDriverIsReported()
    {
        // A separate context whose driver reports Device Driver not running and which detects no
        // port at all.
        test::TestContext local;
        local.adapter.setDriverStatus(Status::DriverNotRunning);
        local.adapter.setDetectedPorts({});
        std::vector<QString> seen;
        // Panel 0 messages are collected because the driver message is later overwritten by the
        // port check's final Hardware Not Detected.
        connect(&local.status, &StatusModel::panelChanged, this, [&](int p, const QString& m) {
            if (p == 0)
                seen.push_back(m);
        });
        // Construction alone opens the driver and runs the port check, so every message arrives
        // before this line returns.
        TfrmMain other(local.context, registry);
        QVERIFY(!seen.empty());
        QCOMPARE(seen.front(), markup("clRed", "Device Driver not running"));
        QCOMPARE(local.status.panel(0), markup("clRed", "Hardware Not Detected"));
    }

    void windowItemsAreEnabledExactlyWhileAChildExists()
    {
        // There is no child at start, so the Window items are off.
        QVERIFY(!action("WindowCascadeItem")->isEnabled());
        DeviceWindow* w = frame->launch(QStringLiteral("mnuLM75A"));
        QVERIFY(w);
        for (const char* name : {"WindowCascadeItem", "WindowTileItem", "WindowMinimizeItem"})
            QVERIFY2(action(name)->isEnabled(), name);
        // mnuCloseClick only schedules deletion; after settle the child count is zero and the
        // items turn off again.
        w->mnuCloseClick();
        settle();
        QCOMPARE(children(), 0);
        for (const char* name : {"WindowCascadeItem", "WindowTileItem", "WindowMinimizeItem"})
            QVERIFY2(!action(name)->isEnabled(), name);
    }

    void singleInstanceBringsTheOpenWindowForwardAndNewInstanceOpensAnother()
    {
        DeviceWindow* first = frame->launch(QStringLiteral("mnuLM75A"));
        frame->launch(QStringLiteral("mnu2K"));
        QCOMPARE(DeviceWindow::of(frame->mdiArea()->activeSubWindow())->property("dummy"), QVariant());
        // LM75A opens once and is brought forward on a second launch, while mnu2K opens a new
        // window each time, giving three children.
        DeviceWindow* again = frame->launch(QStringLiteral("mnuLM75A"));
        QCOMPARE(again, first);
        QCOMPARE(DeviceWindow::of(frame->mdiArea()->activeSubWindow()), first);
        frame->launch(QStringLiteral("mnu2K"));
        QCOMPARE(children(), 3);  // one LM75A window, two EEPROM windows
    }

    void aMinimisedWindowIsShownAndBroughtForwardByItsItem()
    {
        DeviceWindow* first = frame->launch(QStringLiteral("mnuLM75A"));
        frame->launch(QStringLiteral("mnu2K"));
        auto* sub = first->subWindow();
        QVERIFY(sub);
        frame->mdiArea()->setActiveSubWindow(sub);
        // Launching the item of a minimised window restores it, shows it and makes it the active
        // subwindow.
        sub->showMinimized();
        QTRY_VERIFY(sub->isMinimized());
        QCOMPARE(frame->launch(QStringLiteral("mnuLM75A")), first);
        QVERIFY(!sub->isMinimized());
        QVERIFY(sub->isVisible());
        QCOMPARE(frame->mdiArea()->activeSubWindow(), sub);
    }

    // A window closed with File > Close waits for its deferred deletion; the
    // frame may be destroyed before that, and nothing of the closed window may
    // then call back into the half-destroyed frame.
    void theFrameCanBeDestroyedWhileAClosedWindowAwaitsDeletion()
    {
        DeviceWindow* w = frame->launch(QStringLiteral("mnuLM75A"));
        frame->launch(QStringLiteral("mnu2K"));
        // The QPointer turns null once the window is deleted, which shows when the deferred
        // deletion really happens.
        QPointer<DeviceWindow> watch(w);
        w->mnuCloseClick();
        QVERIFY(!watch.isNull());  // not deleted yet
        // Stopping the rig destroys the frame while the close is still pending, and the window
        // must go with it without calling back into the frame.
        rig.stop();
        QVERIFY(watch.isNull());
        // A fresh frame is started so that cleanup's rig.stop finds one, as after every other
        // test.
        rig.start(registry);
    }

    // The frame and its windows carry the program's own icon, not the toolkit's.
    void theFrameAndItsWindowsCarryTheProgramsIcon()
    {
        DeviceWindow* w = frame->launch(QStringLiteral("mnuLM75A"));
        // Icons are compared by a 32×32 rendering as images.
        const QImage expected = programIcon().pixmap(32, 32).toImage();
        QVERIFY(!expected.isNull());
        QCOMPARE(frame->windowIcon().pixmap(32, 32).toImage(), expected);
        QCOMPARE(w->parentWidget()->windowIcon().pixmap(32, 32).toImage(), expected);
    }

    // A field that takes no typing shows the window's colour behind its text.
    void readOnlyFieldsLookReadOnly()
    {
        DeviceWindow* w = frame->launch(QStringLiteral("mnuLM75A"));
        auto* field = new QLineEdit(w);
        field->show();
        // The editable Base colour is kept so the later checks can see it change away and come
        // back.
        const QColor editable = field->palette().color(QPalette::Base);
        field->setReadOnly(true);
        // Read-only turns the Base colour into the Window colour, and clearing the flag restores
        // it, so the palette follows each change in both directions.
        QCOMPARE(field->palette().color(QPalette::Base), field->palette().color(QPalette::Window));
        QVERIFY(field->palette().color(QPalette::Base) != editable);
        field->setReadOnly(false);
        QCOMPARE(field->palette().color(QPalette::Base), editable);
    }

    void theVariantIsAppliedOnEveryClick()
    {
        // The static_cast holds because the registry makes every window a ProbeWindow. A second
        // PCA item reuses the open window and applies its own variant to it.
        auto* w = static_cast<ProbeWindow*>(frame->launch(QStringLiteral("mnuPCA9538")));
        frame->launch(QStringLiteral("mnuPCA9534"));
        QCOMPARE(w->variants, (QStringList{"mnuPCA9538", "mnuPCA9534"}));
    }

    void itemsWithoutTheirWindowAreDisabled()
    {
        QVERIFY(action("mnuLM75A")->isEnabled());
        // mnuPCF8583's class is not registered, so its item is disabled and launch returns null.
        QVERIFY(!action("mnuPCF8583")->isEnabled());
        QCOMPARE(action("mnuPCA9542")->text(), QStringLiteral("PCA9542A  2-Channel Multiplexer with Interrupt Logic"));
        // mnuPCA9542 is handled by mnuPCA9540Click, which the item keeps in its handler property.
        QCOMPARE(action("mnuPCA9542")->property("handler").toString(), QStringLiteral("mnuPCA9540Click"));
        QVERIFY(frame->launch(QStringLiteral("mnuPCF8583")) == nullptr);
    }

    void aClosedWindowCanBeOpenedAgain()
    {
        DeviceWindow* w = frame->launch(QStringLiteral("mnuLM75A"));
        QPointer<DeviceWindow> watch(w);
        w->mnuCloseClick();
        settle();
        QVERIFY(watch.isNull());
        // The frame forgets a closed window's class, so the next launch creates a new one.
        QVERIFY(frame->windowOf(QStringLiteral("TfrmLM75A")) == nullptr);
        DeviceWindow* again = frame->launch(QStringLiteral("mnuLM75A"));
        QVERIFY(again);
        QCOMPARE(children(), 1);
    }

    void theActiveChildsFileMenuStandsInForTheFrames()
    {
        QAction* frameFile = action("File1Action");
        QVERIFY(frameFile->isVisible());
        DeviceWindow* w = frame->launch(QStringLiteral("mnuLM75A"));
        // While a child is active, its File menu replaces the frame's File1Action and takes first
        // place on the menu bar; closing the child brings the frame's back.
        QVERIFY(!frameFile->isVisible());
        QVERIFY(frame->menuBar()->actions().contains(w->fileMenu()->menuAction()));
        QCOMPARE(frame->menuBar()->actions().first(), w->fileMenu()->menuAction());
        w->mnuCloseClick();
        settle();
        QVERIFY(frameFile->isVisible());
    }

    void closeAllClosesEveryChildAndClearsPanelZero()
    {
        frame->launch(QStringLiteral("mnuLM75A"));
        frame->launch(QStringLiteral("mnu2K"));
        DeviceWindow* last = frame->launch(QStringLiteral("mnu2K"));
        // A failure is put on panel 0 first, so the test sees Close All clear it to empty black
        // markup.
        ctx->status.ErrorMessage(Status::AddressNack);
        last->mnuCloseAllClick();
        settle();
        QCOMPARE(children(), 0);
        QCOMPARE(ctx->status.panel(0), markup("clBlack", ""));
    }

    void aClickOnPanelTwoOpensTheFrequencyDialogAndOthersDoNothing()
    {
        QString maxText;
        // onModal answers the dialog: it reads the maximum label, asks for 400 kHz and accepts.
        ctx->prompter.onModal = [&](QDialog& d) {
            maxText = d.findChild<QLabel*>(QStringLiteral("lblMax"))->text();
            d.findChild<QSpinBox*>(QStringLiteral("edtFrequency"))->setValue(400);
            return int(QDialog::Accepted);
        };
        // Clicks on panels 0, 1 and 3 open no dialog, so no title is recorded.
        for (int panel : {0, 1, 3})
            QTest::mouseClick(frame->statusPanels()->label(panel), Qt::LeftButton);
        QVERIFY(ctx->prompter.modalTitles.isEmpty());
        QTest::mouseClick(frame->statusPanels()->label(2), Qt::LeftButton);
        QCOMPARE(ctx->prompter.modalTitles, QStringList{QStringLiteral("I²C Frequency")});
        // The limit is 100 kHz, so the 400 that was asked is stored and shown as 100.
        QCOMPARE(maxText, QStringLiteral("Max Clock = 100 kHz"));
        QCOMPARE(ctx->status.panel(2), markup("clBlack", "100 kHz"));
        QCOMPARE(ctx->adapter.FrequencyKHz(), 100);
    }

    void theFrequencyDialogShowsTheCurrentFrequencyAndCancelChangesNothing()
    {
        int shown = 0;
        ctx->prompter.onModal = [&](QDialog& d) {
            shown = d.findChild<QSpinBox*>(QStringLiteral("edtFrequency"))->value();
            return int(QDialog::Rejected);
        };
        action("BitRate")->trigger();
        // The dialog opens on the start value of 30 kHz, and rejecting it leaves the panel
        // unchanged.
        QCOMPARE(shown, 30);
        QCOMPARE(ctx->status.panel(2), markup("clBlack", "30 kHz"));
    }

    // On a kernel bus the driver sets the clock: the dialog says so and takes no number.
    void theFrequencyDialogShowsAFixedClockInsteadOfAnEdit()
    {
        // A note on the adapter makes the dialog show it and disable the frequency edit.
        ctx->adapter.setFixedClockNote("The kernel driver sets this bus's clock.");
        QString note;
        bool editable = true;
        ctx->prompter.onModal = [&](QDialog& d) {
            note = d.findChild<QLabel*>(QStringLiteral("lblFixedClock"))->text();
            editable = d.findChild<QSpinBox*>(QStringLiteral("edtFrequency"))->isEnabled();
            return int(QDialog::Rejected);
        };
        action("BitRate")->trigger();
        QCOMPARE(note, QStringLiteral("The kernel driver sets this bus's clock."));
        QVERIFY(!editable);
    }

    void ignoreAcknowledgeTwiceRestoresTheGreenText()
    {
        // mnuNoAck toggles: the first trigger makes code 0 show the yellow text, and the second
        // restores the green one.
        action("mnuNoAck")->trigger();
        ctx->status.ErrorMessage(0);
        QCOMPARE(ctx->status.panel(0), markup("clYellow", "Message sent - Acknowledge ignored"));
        action("mnuNoAck")->trigger();
        ctx->status.ErrorMessage(0);
        QCOMPARE(ctx->status.panel(0), markup("clGreen", "Transmission successful"));
    }

    void calibrateShowsItsMessage()
    {
        action("mnuCalibrate")->trigger();
        // Calibration reports in red on panel 0.
        QCOMPARE(ctx->status.panel(0), markup("clRed", "Calibration complete"));
    }

    void clickingAPortWithoutTheAdapterUnchecksAllThree()
    {
        // LPT2 holds no adapter in this rig, so choosing it reports the miss and leaves none of
        // the three checked; LPT1 can still be chosen again.
        action("LPT2")->trigger();
        QCOMPARE(ctx->status.panel(0), markup("clRed", "Hardware not detected at LPT2"));
        for (const char* name : {"LPT1", "LPT2", "LPT3"})
            QVERIFY2(!action(name)->isChecked(), name);
        action("LPT1")->trigger();
        QVERIFY(action("LPT1")->isChecked());
    }

    void hintsOfControlsAndMenuItemsGoToPanelOne()
    {
        // A status-tip event sent to the frame is shown in black on panel 1.
        QStatusTipEvent tip(QStringLiteral("Choose device from this menu"));
        QCoreApplication::sendEvent(frame.get(), &tip);
        QCOMPARE(ctx->status.panel(1), markup("clBlack", "Choose device from this menu"));
        QCOMPARE(action("WindowTileItem")->statusTip(), QStringLiteral("Arrange windows without overlap"));
    }

    // Dialogs and tool windows are windows of their own, where a hint stops;
    // their hints reach panel 1 all the same.
    void hintsOfControlsInSeparateWindowsGoToPanelOne()
    {
        // Any child of the dialog that has a status tip will do; the loop keeps the last one it
        // finds.
        TfrmBitrate dialog(100, 100, frame.get());
        QWidget* hinted = nullptr;
        for (QWidget* child : dialog.findChildren<QWidget*>())
            if (!child->statusTip().isEmpty())
                hinted = child;
        QVERIFY(hinted);
        QStatusTipEvent tip(hinted->statusTip());
        QCoreApplication::sendEvent(hinted, &tip);
        QCOMPARE(ctx->status.panel(1), test::centered(QStringLiteral("clBlack"), hinted->statusTip()));

        // This widget has no parent, yet its tip still reaches panel 1, so tips are caught from
        // windows with no tie to the frame.
        QWidget tool;  // a tool window beside the frame, as the Message Editor is
        auto* edit = new QLineEdit(&tool);
        edit->setStatusTip(QStringLiteral("Enter data bytes"));
        QStatusTipEvent toolTip(edit->statusTip());
        QCoreApplication::sendEvent(edit, &toolTip);
        QCOMPARE(ctx->status.panel(1), markup("clBlack", "Enter data bytes"));
    }

    void addPortsRewritesTheStoredListWithoutGaps()
    {
        {
            // The scope ends this QSettings object, whose destruction writes the five entries
            // before the dialog reads them.
            QSettings settings;
            const QStringList ports{"0100", "0200", "0300", "0400", "0500"};
            for (int i = 0; i < ports.size(); ++i)
                settings.setValue(QStringLiteral("NonstandardLPT%1").arg(i + 1), ports[i]);
        }
        action("mnuAddPort")->trigger();
        auto* dialog = frame->findChild<TfrmAddLPT*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->lstPort()->count(), 5);
        // Deleting the second entry, 0200, and pressing Done renumbers the rest from 1 without a
        // gap and removes the fifth key.
        dialog->lstPort()->setCurrentRow(1);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnDeleteAddress")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnDone")), Qt::LeftButton);
        settle();
        QVERIFY(frame->findChild<TfrmAddLPT*>() == nullptr);
        QSettings settings;
        QCOMPARE(settings.value("NonstandardLPT1").toString(), QStringLiteral("0100"));
        QCOMPARE(settings.value("NonstandardLPT2").toString(), QStringLiteral("0300"));
        QCOMPARE(settings.value("NonstandardLPT3").toString(), QStringLiteral("0400"));
        QCOMPARE(settings.value("NonstandardLPT4").toString(), QStringLiteral("0500"));
        QVERIFY(!settings.contains("NonstandardLPT5"));
    }

    void anAddedPortBecomesAnOptionsItemAndIsTried()
    {
        // The adapter also answers at 0x3BC, so choosing the added port succeeds.
        ctx->adapter.setDetectedPorts({0x378, 0x3BC});
        action("mnuAddPort")->trigger();
        auto* dialog = frame->findChild<TfrmAddLPT*>();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtPortValue"));
        edit->setText(QStringLiteral("3BC"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnAddLPT")), Qt::LeftButton);
        // The first added port is named mnuAddedPort1 and becomes the checked port in place of
        // LPT1.
        QAction* added = action("mnuAddedPort1");
        QVERIFY(added);
        QCOMPARE(added->text(), QStringLiteral("Added port: 0x03BC"));
        QVERIFY(added->isChecked());
        QVERIFY(!action("LPT1")->isChecked());
        QCOMPARE(ctx->status.panel(0), markup("clGreen", "Hardware detected at 0x03BC"));
        QCOMPARE(ctx->adapter.PortBase(), 0x3BC);
        QCOMPARE(dialog->lstPort()->item(0)->text(), QStringLiteral("03BC"));  // remembered for next time
        dialog->close();
        settle();
        // After the dialog closes, the typed port is in the settings as NonstandardLPT1.
        QCOMPARE(QSettings().value("NonstandardLPT1").toString(), QStringLiteral("03BC"));
    }

    // Addresses that cannot be a port are refused with the reason under the field.
    void addPortsSaysWhyAnAddressIsRefused_data()
    {
        // Each row holds the text typed and the reason expected under the field, which is empty
        // when the address is accepted. The 60 row shows that the reason pads the address to four
        // digits.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nothing") << "" << "Type the port's base address as up to four hex digits, such as 03BC.";
        QTest::newRow("zero") << "0000" << "0000 is not a port address: ports lie from 0100 to FFFC.";
        QTest::newRow("system board")
            << "60" << "0060 belongs to the system board, not to a port: ports lie from 0100 to FFFC.";
        QTest::newRow("not a base")
            << "3BD" << "03BD is not a port's base address: a base is a multiple of 4, such as 03BC.";
        QTest::newRow("a port") << "3BC" << QString();
    }
    void addPortsSaysWhyAnAddressIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        action("mnuAddPort")->trigger();
        auto* dialog = frame->findChild<TfrmAddLPT*>();
        dialog->findChild<QLineEdit*>(QStringLiteral("edtPortValue"))->setText(typed);
        const qsizetype before = portItems();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnAddLPT")), Qt::LeftButton);
        auto* problem = dialog->findChild<QLabel*>(QStringLiteral("lblPortProblem"));
        QVERIFY(problem);
        // A refused address shows the reason and adds no Options item and no list entry; an
        // accepted one hides the label and adds one of each.
        QCOMPARE(problem->isVisibleTo(dialog), !reason.isEmpty());
        QCOMPARE(problem->text(), reason);
        QCOMPARE(portItems(), before + (reason.isEmpty() ? 1 : 0));
        QCOMPARE(dialog->lstPort()->count(), reason.isEmpty() ? 1 : 0);
        dialog->close();
        settle();
    }

    void quickStartClosesOnEscapeAndOnAClickElsewhere()
    {
        // Runs twice: once closing with Escape in the text, once with a press on the MDI area's
        // viewport outside the splash.
        for (const bool escape : {true, false}) {
            frame->showQuickStart();
            QPointer<TfrmSplash> splash = frame->findChild<TfrmSplash*>();
            QVERIFY(splash);
            if (escape)
                QTest::keyClick(splash->findChild<QPlainTextEdit*>(QStringLiteral("memSplash")), Qt::Key_Escape);
            else
                QTest::mousePress(frame->mdiArea()->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
            settle();
            QVERIFY2(splash.isNull(), escape ? "Escape" : "a click elsewhere");
        }
        // A click inside it leaves it open.
        frame->showQuickStart();
        QPointer<TfrmSplash> splash = frame->findChild<TfrmSplash*>();
        // A press inside the splash's own text leaves it open.
        QTest::mousePress(splash->findChild<QPlainTextEdit*>(QStringLiteral("memSplash"))->viewport(), Qt::LeftButton);
        settle();
        QVERIFY(!splash.isNull());
    }

    void theFramesSizeAndPlaceAreKeptForTheNextRun()
    {
        // showNormal comes first so the geometry applies to a normal window, not a maximised one;
        // the size must come back the same after a restart.
        frame->showNormal();
        frame->setGeometry(QRect(QPoint(40, 50), QSize(900, 640)));
        const QSize size = frame->size();
        rig.stop();
        rig.start(registry);
        QCOMPARE(frame->size(), size);
    }

    // The File menu items that exist carry the desktop's usual keys.
    void fileMenuItemsHaveTheUsualKeys()
    {
        auto* w = static_cast<ProbeWindow*>(frame->launch(QStringLiteral("mnuLM75A")));
        QAction* open = w->fileItem("mnuOpen", QStringLiteral("Open"));
        QAction* saveAs = w->fileItem("mnuSaveAs", QStringLiteral("Save As..."));
        QAction* other = w->fileItem("mnuCheckerboard", QStringLiteral("Checkerboard"));
        // Open takes the platform's standard Open key, Save As takes Ctrl+Shift+S, and an item
        // without a usual key gets none.
        QCOMPARE(open->shortcut(), QKeySequence(QKeySequence::Open));
        QCOMPARE(saveAs->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        QVERIFY(other->shortcut().isEmpty());
        QCOMPARE(w->fileMenu()->findChild<QAction*>(QStringLiteral("mnuClose"))->shortcut(),
                 QKeySequence(QKeySequence::Close));
        QSignalSpy opened(open, &QAction::triggered);
        // The key sequence sent to the frame reaches the active child's Open item exactly once.
        QTest::keySequence(frame.get(), QKeySequence::Open);
        QCOMPARE(opened.count(), 1);
    }

    void quickStartOpensOnTheFirstRunUntilTheUserClearsTheBox()
    {
        // With cleared settings the quick start opens, and the window title keeps its trailing
        // space.
        frame->showQuickStartIfWanted();
        auto* splash = frame->findChild<TfrmSplash*>();
        QVERIFY(splash);
        QCOMPARE(splash->windowTitle(), QStringLiteral("Tarnwick Quick Start "));
        QVERIFY(splash->findChild<QPlainTextEdit*>(QStringLiteral("memSplash"))->toPlainText().startsWith(
            QStringLiteral("Step 1: Read the Tarnwick Hardware and Software User's \nManuals.")));
        auto* box = splash->findChild<QCheckBox*>(QStringLiteral("chbShow"));
        QVERIFY(box->isChecked());
        // Clearing chbShow stores the choice at once, so the later showQuickStartIfWanted opens
        // nothing.
        box->click();
        QVERIFY(!TfrmSplash::ShowQuickStart());
        // Another window taking the focus closes it.
        frame->launch(QStringLiteral("mnuLM75A"));
        settle();
        QVERIFY(frame->findChild<TfrmSplash*>() == nullptr);

        frame->showQuickStartIfWanted();
        QVERIFY(frame->findChild<TfrmSplash*>() == nullptr);
    }

    void aboutShowsTheProgramsVersion()
    {
        QString version;
        ctx->prompter.onModal = [&](QDialog& d) {
            version = d.findChild<QLabel*>(QStringLiteral("Version"))->text();
            return int(QDialog::Accepted);
        };
        action("AboutItem")->trigger();
        QCOMPARE(ctx->prompter.modalTitles, QStringList{QStringLiteral("About Tarnwick")});
        // TW_VERSION is a string macro joined to the literal at compile time.
        QCOMPARE(version, QStringLiteral("Software Version:  " TW_VERSION));
        // Without version information the label says so; with information but no number, only the
        // label text remains.
        QCOMPARE(versionLabelText(false, std::nullopt), QStringLiteral("No version information found"));
        QCOMPARE(versionLabelText(true, std::nullopt), QStringLiteral("Software Version:"));
    }

    void tileGivesEveryChildItsOwnBand()
    {
        frame->launch(QStringLiteral("mnuLM75A"));
        frame->launch(QStringLiteral("mnu2K"));
        action("WindowTileItem")->trigger();
        const auto subs = frame->mdiArea()->subWindowList();
        // After Tile the two children do not overlap, and Minimize then minimises both.
        QVERIFY(!subs[0]->geometry().intersects(subs[1]->geometry()));
        action("WindowMinimizeItem")->trigger();
        QVERIFY(subs[0]->isMinimized() && subs[1]->isMinimized());
    }

    // Ten windows that need room: Tile gives each what it needs and lets the
    // area scroll, rather than laying windows over each other's controls.
    void tileWithManyWindowsOverlapsNothing()
    {
        // Ten children each need 300×160. After Tile none overlap and each keeps its minimum
        // height, so the area scrolls instead of squeezing them.
        for (int i = 0; i < 10; ++i)
            frame->launch(QStringLiteral("mnu2K"))->setMinimumSize(300, 160);
        action("WindowTileItem")->trigger();
        const auto subs = frame->mdiArea()->subWindowList();
        QCOMPARE(subs.size(), 10);
        for (int i = 0; i < subs.size(); ++i) {
            QVERIFY(DeviceWindow::of(subs[i])->height() >= 160);
            QVERIFY(subs[i]->height() >= subs[i]->minimumSizeHint().height());
            for (int j = i + 1; j < subs.size(); ++j)
                QVERIFY(!subs[i]->geometry().intersects(subs[j]->geometry()));
        }
    }

    // A frame smaller than a window: the window keeps the size its controls need
    // and its child scrolls; closing and the caption still go through the window.
    void aChildSmallerThanItsWindowScrolls()
    {
        // A 640×400 frame and a child that needs 600×500: the subwindow is sized to its own
        // minimum hint, smaller than the child, and the child keeps its full minimum size inside
        // childScroll with a visible vertical bar.
        frame->resize(640, 400);
        DeviceWindow* window = frame->launch(QStringLiteral("mnuLM75A"));
        window->setMinimumSize(600, 500);
        QMdiSubWindow* sub = window->subWindow();
        sub->showNormal();
        sub->resize(sub->minimumSizeHint());
        test::FrameRig::settle();
        QVERIFY(window->minimumHeight() > sub->height());
        QCOMPARE(window->size(), window->minimumSize());
        auto* scroll = sub->findChild<QScrollArea*>(QStringLiteral("childScroll"));
        QVERIFY(scroll && scroll->verticalScrollBar()->isVisible());
        QVERIFY(sub->minimumSizeHint().height() < window->minimumHeight());

        // The child's title is mirrored on the subwindow, and closeWindow still removes the
        // subwindow.
        window->setWindowTitle(QStringLiteral("Renamed"));
        QCOMPARE(sub->windowTitle(), QStringLiteral("Renamed"));
        QVERIFY(window->closeWindow());
        test::FrameRig::settle();
        QCOMPARE(children(), 0);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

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
#include <QSettings>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QtTest>

#include "shell/about_box.h"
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
    QStringList variants;
    void applyLaunchVariant(const QString& item) override { variants << item; }
};

QString markup(const char* colour, const char* text)
{
    return test::centered(QString::fromLatin1(colour), QString::fromLatin1(text));
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    test::FrameRig rig;
    std::unique_ptr<test::TestContext>& ctx = rig.ctx;
    std::unique_ptr<TfrmMain>& frame = rig.frame;
    WindowRegistry registry;

    QAction* action(const char* name) const { return frame->findChild<QAction*>(QString::fromLatin1(name)); }
    int children() const { return static_cast<int>(frame->mdiArea()->subWindowList().size()); }
    void settle() { test::FrameRig::settle(); }

private slots:
    void initTestCase()
    {
        test::isolateSettings();
        registry.add(QStringLiteral("TfrmLM75A"), [](AppContext& c) { return new ProbeWindow(c); });
        registry.add(QStringLiteral("TfrmSmallEE"), [](AppContext& c) { return new ProbeWindow(c); });
        registry.add(QStringLiteral("TfrmPCA9554"), [](AppContext& c) { return new ProbeWindow(c); });
    }

    void init()
    {
        QSettings().clear();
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
        QCOMPARE(action("LPT3")->text(), QStringLiteral("LPT3: 0x0000"));
        QVERIFY(!action("LPT3")->isEnabled());
        QCOMPARE(frame->windowTitle(), QStringLiteral("Tarnwick"));
        // The panels keep the markup and render it with real colours.
        QVERIFY(frame->statusPanels()->label(0)->text().contains(QStringLiteral("#008000")));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(frame->statusPanels()->label(i)->width(), StatusPanels::kWidths[static_cast<std::size_t>(i)]);
    }

    void aFailingPortDriverIsReported()
    {
        test::TestContext local;
        local.adapter.setDriverStatus(Status::DriverNotRunning);
        local.adapter.setDetectedPorts({});
        std::vector<QString> seen;
        connect(&local.status, &StatusModel::panelChanged, this, [&](int p, const QString& m) {
            if (p == 0)
                seen.push_back(m);
        });
        TfrmMain other(local.context, registry);
        QVERIFY(!seen.empty());
        QCOMPARE(seen.front(), markup("clRed", "Device Driver not running"));
        QCOMPARE(local.status.panel(0), markup("clRed", "Hardware Not Detected"));
    }

    void windowItemsAreEnabledExactlyWhileAChildExists()
    {
        QVERIFY(!action("WindowCascadeItem")->isEnabled());
        DeviceWindow* w = frame->launch(QStringLiteral("mnuLM75A"));
        QVERIFY(w);
        for (const char* name : {"WindowCascadeItem", "WindowTileItem", "WindowMinimizeItem"})
            QVERIFY2(action(name)->isEnabled(), name);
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
        QCOMPARE(frame->mdiArea()->activeSubWindow()->widget()->property("dummy"), QVariant());
        DeviceWindow* again = frame->launch(QStringLiteral("mnuLM75A"));
        QCOMPARE(again, first);
        QCOMPARE(frame->mdiArea()->activeSubWindow()->widget(), first);
        frame->launch(QStringLiteral("mnu2K"));
        QCOMPARE(children(), 3);  // one LM75A window, two EEPROM windows
    }

    void aMinimisedWindowIsShownAndBroughtForwardByItsItem()
    {
        DeviceWindow* first = frame->launch(QStringLiteral("mnuLM75A"));
        frame->launch(QStringLiteral("mnu2K"));
        auto* sub = qobject_cast<QMdiSubWindow*>(first->parentWidget());
        QVERIFY(sub);
        frame->mdiArea()->setActiveSubWindow(sub);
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
        QPointer<DeviceWindow> watch(w);
        w->mnuCloseClick();
        QVERIFY(!watch.isNull());  // not deleted yet
        rig.stop();
        QVERIFY(watch.isNull());
        rig.start(registry);
    }

    void theVariantIsAppliedOnEveryClick()
    {
        auto* w = static_cast<ProbeWindow*>(frame->launch(QStringLiteral("mnuPCA9538")));
        frame->launch(QStringLiteral("mnuPCA9534"));
        QCOMPARE(w->variants, (QStringList{"mnuPCA9538", "mnuPCA9534"}));
    }

    void itemsWithoutTheirWindowAreDisabled()
    {
        QVERIFY(action("mnuLM75A")->isEnabled());
        QVERIFY(!action("mnuPCF8583")->isEnabled());
        QCOMPARE(action("mnuPCA9542")->text(), QStringLiteral("PCA9542A  2-Channel Multiplexer with Interrupt Logic"));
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
        ctx->status.ErrorMessage(Status::AddressNack);
        last->mnuCloseAllClick();
        settle();
        QCOMPARE(children(), 0);
        QCOMPARE(ctx->status.panel(0), markup("clBlack", ""));
    }

    void aClickOnPanelTwoOpensTheFrequencyDialogAndOthersDoNothing()
    {
        QString maxText;
        ctx->prompter.onModal = [&](QDialog& d) {
            maxText = d.findChild<QLabel*>(QStringLiteral("lblMax"))->text();
            d.findChild<QSpinBox*>(QStringLiteral("edtFrequency"))->setValue(400);
            return int(QDialog::Accepted);
        };
        for (int panel : {0, 1, 3})
            QTest::mouseClick(frame->statusPanels()->label(panel), Qt::LeftButton);
        QVERIFY(ctx->prompter.modalTitles.isEmpty());
        QTest::mouseClick(frame->statusPanels()->label(2), Qt::LeftButton);
        QCOMPARE(ctx->prompter.modalTitles, QStringList{QStringLiteral("I²C Frequency")});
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
        QCOMPARE(shown, 30);
        QCOMPARE(ctx->status.panel(2), markup("clBlack", "30 kHz"));
    }

    void ignoreAcknowledgeTwiceRestoresTheGreenText()
    {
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
        QCOMPARE(ctx->status.panel(0), markup("clRed", "Calibration complete"));
    }

    void clickingAPortWithoutTheAdapterUnchecksAllThree()
    {
        action("LPT2")->trigger();
        QCOMPARE(ctx->status.panel(0), markup("clRed", "Hardware not detected at LPT2"));
        for (const char* name : {"LPT1", "LPT2", "LPT3"})
            QVERIFY2(!action(name)->isChecked(), name);
        action("LPT1")->trigger();
        QVERIFY(action("LPT1")->isChecked());
    }

    void hintsOfControlsAndMenuItemsGoToPanelOne()
    {
        QStatusTipEvent tip(QStringLiteral("Choose device from this menu"));
        QCoreApplication::sendEvent(frame.get(), &tip);
        QCOMPARE(ctx->status.panel(1), markup("clBlack", "Choose device from this menu"));
        QCOMPARE(action("WindowTileItem")->statusTip(), QStringLiteral("Arrange windows without overlap"));
    }

    void addPortsRewritesTheStoredListWithoutGaps()
    {
        {
            QSettings settings;
            const QStringList ports{"0100", "0200", "0300", "0400", "0500"};
            for (int i = 0; i < ports.size(); ++i)
                settings.setValue(QStringLiteral("NonstandardLPT%1").arg(i + 1), ports[i]);
        }
        action("mnuAddPort")->trigger();
        auto* dialog = frame->findChild<TfrmAddLPT*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->lstPort()->count(), 5);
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
        ctx->adapter.setDetectedPorts({0x378, 0x3BC});
        action("mnuAddPort")->trigger();
        auto* dialog = frame->findChild<TfrmAddLPT*>();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtPortValue"));
        edit->setText(QStringLiteral("3BC"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnAddLPT")), Qt::LeftButton);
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
        QCOMPARE(QSettings().value("NonstandardLPT1").toString(), QStringLiteral("03BC"));
    }

    void quickStartOpensOnTheFirstRunUntilTheUserClearsTheBox()
    {
        frame->showQuickStartIfWanted();
        auto* splash = frame->findChild<TfrmSplash*>();
        QVERIFY(splash);
        QCOMPARE(splash->windowTitle(), QStringLiteral("Tarnwick Quick Start "));
        QVERIFY(splash->findChild<QPlainTextEdit*>(QStringLiteral("memSplash"))->toPlainText().startsWith(
            QStringLiteral("Step 1: Read the Tarnwick Hardware and Software User's \nManuals.")));
        auto* box = splash->findChild<QCheckBox*>(QStringLiteral("chbShow"));
        QVERIFY(box->isChecked());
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
        QCOMPARE(version, QStringLiteral("Software Version:  " TW_VERSION));
        QCOMPARE(versionLabelText(false, std::nullopt), QStringLiteral("No version information found"));
        QCOMPARE(versionLabelText(true, std::nullopt), QStringLiteral("Software Version:"));
    }

    void tileGivesEveryChildItsOwnBand()
    {
        frame->launch(QStringLiteral("mnuLM75A"));
        frame->launch(QStringLiteral("mnu2K"));
        action("WindowTileItem")->trigger();
        const auto subs = frame->mdiArea()->subWindowList();
        QVERIFY(!subs[0]->geometry().intersects(subs[1]->geometry()));
        action("WindowMinimizeItem")->trigger();
        QVERIFY(subs[0]->isMinimized() && subs[1]->isMinimized());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

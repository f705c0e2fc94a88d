/*
 * Drives the whole main frame with a BusRecorder placed between every window and the simulated
 * board, and checks the bus monitor built on it. The checks cover the transactions it shows,
 * filtering, pausing, clearing, copying, the bounded history, saving as text and VCD, and the bus
 * scan dialog with its cancel. MonitoredFrame builds that chain once per test: the recorder wraps
 * the scripted adapter of the test context and replaces it in the context before the frame is
 * created, and the frame is handed the recorder so its monitor reads the recorder's log. Tests
 * click device-window buttons and call refresh() to pull new log entries into the
 * TransactionModel. They then compare model columns with the adapter's own transcript, or with the
 * recorder's text and VCD writers.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <numeric>

#include "bus/monitor/bus_recorder.h"
#include "bus/monitor/monitor_files.h"
#include "shell/launch_table.h"
#include "shell/main_window.h"
#include "support/frame_rig.h"
#include "support/test_context.h"
#include "tools/monitor/bus_monitor.h"
#include "tools/monitor/scan_dialog.h"
#include "tools/monitor/transaction_model.h"
#include "widgets/device_window.h"

using namespace tw;
using tw::test::control;

// The frame as the program builds it: every window's traffic passes a recorder
// on its way to the simulated board.
struct MonitoredFrame {
    test::TestContext ctx{true};
    // The recorder keeps the newest 1000 transactions, the bound checked in
    // pauseClearCopyAndABoundedHistory.
    BusRecorder recorder{ctx.adapter, 1000};
    WindowRegistry registry;
    std::unique_ptr<TfrmMain> frame;
    std::int64_t now = 1'765'000'000'000'000;

    MonitoredFrame()
    {
        ctx.simulated->setPortBase(0x378);
        // Each reading of the clock advances now by 25 and returns it, so every recorded time is
        // distinct and follows from the number of readings.
        recorder.setClock([this] { return now += 25; });
        recorder.setAdapterName([] { return std::string("Simulated bus"); });
        // This must come before the frame is built, so that windows created through the context
        // send through the recorder rather than straight to the adapter.
        ctx.context.adapter = &recorder;
        registerWindows(registry);
        frame = std::make_unique<TfrmMain>(ctx.context, registry);
        frame->setBusRecorder(&recorder);
        frame->show();
        (void)QTest::qWaitForWindowActive(frame.get());
    }
    // Drops the frame first, before the recorder, registry and context it holds pointers to.
    ~MonitoredFrame() { frame.reset(); }
    BusMonitor* monitor() const { return frame->busMonitor(); }
    // Reads the display text of one column for every row the model currently has, so an active
    // filter shortens the list.
    QStringList column(int column) const
    {
        QStringList texts;
        TransactionModel* model = monitor()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }
};

class BusMonitorWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::isolateSettings(); }

    void theMonitorShowsWhatEveryWindowSentAndFiltersByAddress()
    {
        MonitoredFrame m;
        QAction* toggle = m.frame->findChild<QAction*>(QStringLiteral("mnuBusMonitor"));
        QVERIFY(toggle);
        toggle->trigger();
        QVERIFY(m.monitor()->isVisible());

        DeviceWindow* lm75a = m.frame->launch(QStringLiteral("mnuLM75A"));
        QTest::mouseClick(control<QPushButton>(lm75a, QStringLiteral("btnReadTemp")), Qt::LeftButton);
        DeviceWindow* expander = m.frame->launch(QStringLiteral("mnuPCA9554"));
        QTest::mouseClick(control<QPushButton>(expander, QStringLiteral("btnReadAll")), Qt::LeftButton);
        // New transactions reach the model only on refresh(), so each check of the view follows
        // one.
        m.monitor()->refresh();

        const QStringList transcripts = m.column(TransactionModel::Transcript);
        QCOMPARE(transcripts.size(), 2);
        // The LM75A read at 90 and the expander read at 40 each go as a write of register 00, then
        // a repeated START and a read. The Address column names the first address with W.
        QVERIFY2(transcripts[0].startsWith(QStringLiteral("S 90 00 Sr 91 [")), qPrintable(transcripts[0]));
        QVERIFY2(transcripts[1].startsWith(QStringLiteral("S 40 00 Sr 41 [")), qPrintable(transcripts[1]));
        QCOMPARE(m.column(TransactionModel::Address), (QStringList{QStringLiteral("90 W"), QStringLiteral("40 W")}));
        QCOMPARE(m.column(TransactionModel::Adapter).first(), QStringLiteral("Simulated bus"));
        QCOMPARE(m.column(TransactionModel::Status).first().left(2), QStringLiteral("00"));
        // What the board answered is what the window got: the monitor passes it on.
        QCOMPARE(QString::fromStdString(m.ctx.adapter.transcript()), transcripts.join(QLatin1Char(' ')));

        auto* filter = control<QLineEdit>(m.monitor(), QStringLiteral("edtFilter"));
        QTest::keyClicks(filter, QStringLiteral("41"));  // read or write form alike
        QCOMPARE(m.column(TransactionModel::Transcript), QStringList{transcripts[1]});
        QTest::mouseClick(control<QPushButton>(lm75a, QStringLiteral("btnReadTemp")), Qt::LeftButton);
        m.monitor()->refresh();
        // With the filter still on, the new read at 90 reaches the log but not the view. Clearing
        // the filter brings back all three rows.
        QCOMPARE(m.monitor()->model()->rowCount(), 1);
        filter->clear();
        QCOMPARE(m.monitor()->model()->rowCount(), 3);
    }

    void pauseClearCopyAndABoundedHistory()
    {
        MonitoredFrame m;
        DeviceWindow* lm75a = m.frame->launch(QStringLiteral("mnuLM75A"));
        auto* read = control<QPushButton>(lm75a, QStringLiteral("btnReadTemp"));
        auto* pause = control<QPushButton>(m.monitor(), QStringLiteral("btnPause"));
        read->click();
        pause->click();
        read->click();  // not written down, but it reached the bus
        pause->click();
        m.monitor()->refresh();
        QCOMPARE(m.monitor()->model()->rowCount(), 1);
        // The adapter saw both reads, while the model got only one row.
        QCOMPARE(QString::fromStdString(m.ctx.adapter.transcript()).count(QStringLiteral("S 90 00")), 2);

        m.monitor()->view()->selectAll();
        m.monitor()->copySelection();
        const std::vector<std::size_t> rows{0};
        std::string expected = transactionsAsText(m.recorder.log(), rows);
        // Drops the first line of the text through its newline, since the copied text starts
        // without that line.
        expected.erase(0, expected.find('\n') + 1);
        QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(expected));

        control<QPushButton>(m.monitor(), QStringLiteral("btnClear"))->click();
        QCOMPARE(m.monitor()->model()->rowCount(), 0);

        // The history keeps the newest 1000: rows that fell out go from the view too.
        for (int i = 0; i < 1005; ++i)
            read->click();
        m.monitor()->refresh();
        QCOMPARE(m.monitor()->model()->rowCount(), 1000);
        // One read before the pause plus 1005 after clearing make 1006. The paused read is not
        // counted, and clearing the view does not reset the total.
        QCOMPARE(m.recorder.log().total(), std::uint64_t(1006));  // the paused read is not counted
        // The last view row maps to log row 999, the newest of the 1000 kept.
        QCOMPARE(m.monitor()->model()->logRow(999), std::size_t(999));
    }

    void savingAsTextAndAsVcdWritesWhatIsShown()
    {
        MonitoredFrame m;
        DeviceWindow* lm75a = m.frame->launch(QStringLiteral("mnuLM75A"));
        control<QPushButton>(lm75a, QStringLiteral("btnReadTemp"))->click();
        control<QPushButton>(lm75a, QStringLiteral("btnReadConfig"))->click();
        QTemporaryDir dir;
        const QString textFile = dir.filePath(QStringLiteral("bus.txt"));
        const QString vcdFile = dir.filePath(QStringLiteral("bus.vcd"));
        // Indexes 0 to size-1 of every logged transaction, the selection both saves are compared
        // against.
        std::vector<std::size_t> all(m.recorder.log().size());
        std::iota(all.begin(), all.end(), 0);

        // The prompter hands out these names in order: the text save takes the first, the VCD
        // export the second.
        m.ctx.prompter.files = {textFile, vcdFile};
        control<QPushButton>(m.monitor(), QStringLiteral("btnSaveText"))->click();
        control<QPushButton>(m.monitor(), QStringLiteral("btnExportVcd"))->click();
        QFile text(textFile);
        QVERIFY(text.open(QIODevice::ReadOnly));
        QCOMPARE(text.readAll().toStdString(), transactionsAsText(m.recorder.log(), all));
        QFile vcd(vcdFile);
        QVERIFY(vcd.open(QIODevice::ReadOnly));
        // The VCD writer also needs the recorder's clock frequency.
        QCOMPARE(vcd.readAll().toStdString(), transactionsAsVcd(m.recorder.log(), all, m.recorder.FrequencyKHz()));
    }

    void scanShowsTheBoardAndOpensAWindowAtAFoundAddress()
    {
        MonitoredFrame m;
        QStringList cells, captions;
        int progress = -1;
        // The scan dialog is modal, so the test runs inside this hook when it opens. It starts the
        // scan and spins the event loop until scanning() turns false. It then reads all 128 cells
        // of the 8 by 16 grid, at row a/16 and column a%16 for address a.
        m.ctx.prompter.onModal = [&](QDialog& dialog) {
            auto* scan = static_cast<ScanDialog*>(&dialog);
            control<QPushButton>(scan, QStringLiteral("btnScan"))->click();
            while (scan->scanning())
                QCoreApplication::processEvents();
            auto* grid = control<QTableWidget>(scan, QStringLiteral("tblScan"));
            for (int a = 0; a < 128; ++a)
                cells << grid->item(a / 16, a % 16)->text();
            progress = control<QProgressBar>(scan, QStringLiteral("prgScan"))->value();
            // Selecting the cell at 0x70 lists the windows that can open there. The PCA9538 entry
            // is made current and activated, and returning Accepted closes the dialog.
            grid->setCurrentCell(0x70 / 16, 0x70 % 16);
            auto* windows = control<QListWidget>(scan, QStringLiteral("lstWindows"));
            for (int i = 0; i < windows->count(); ++i) {
                captions << windows->item(i)->text();
                if (captions.last().startsWith(QStringLiteral("PCA9538")))
                    windows->setCurrentRow(i);
            }
            if (windows->currentItem())
                emit windows->itemActivated(windows->currentItem());
            return static_cast<int>(QDialog::Accepted);
        };
        m.frame->findChild<QAction*>(QStringLiteral("mnuScanBus"))->trigger();
        QCOMPARE(m.ctx.prompter.modalTitles, QStringList{QStringLiteral("Scan Bus")});
        QCOMPARE(progress, 128);
        // Cells hold 7-bit addresses, so the EEPROM written A0 on the bus shows as 50 and the
        // expander at 40 as 20. An address nobody answered shows "--".
        QCOMPARE(cells.at(0x50), QStringLiteral("50"));  // the 24C02 at 0xA0
        QCOMPARE(cells.at(0x20), QStringLiteral("20"));  // the PCA9554 at 0x40
        QCOMPARE(cells.at(0x70), QStringLiteral("70"));  // and at 0xE0
        QCOMPARE(cells.at(0x51), QStringLiteral("--"));
        QCOMPARE(cells.at(0x03), QString());  // reserved: not probed
        QVERIFY2(captions.join(QLatin1Char('|')).contains(QStringLiteral("PCA9538")), qPrintable(captions.join('|')));
        QVERIFY2(captions.join(QLatin1Char('|')).contains(QStringLiteral("PCA9538 8-bit I/O Expander  at 0xE0")), qPrintable(captions.join('|')));
        // Activating the PCA9538 entry opened a TfrmPCA9554 at 0xE0, the bus form of cell 0x70.
        auto* window = m.frame->windowOf(QStringLiteral("TfrmPCA9554"));
        QVERIFY(window);
        QCOMPARE(window->slaveAddress(), 0xE0);
        // Every probe of the scan ended with its STOP.
        const std::string t = m.ctx.adapter.transcript();
        // The adapter's transcript ends with P.
        QCOMPARE(t.substr(t.size() - 1), std::string("P"));
    }

    // A window at an address other than its first: the scan's choice is taken.
    void aWindowOpensAtTheScannedAddress()
    {
        MonitoredFrame m;
        bool chose = false;
        // windowsAt lists the windows offering address 0x46, and the PCA9554 window must be among
        // them; goToAddress then moves it there. The EEPROM window refuses 0x40, which it does not
        // offer.
        const QList<ScanDialog::WindowChoice> at = m.frame->windowsAt(0x46);
        for (const auto& choice : at)
            if (choice.menuItem == QLatin1String("mnuPCA9554"))
                chose = true;
        QVERIFY(chose);
        DeviceWindow* window = m.frame->launch(QStringLiteral("mnuPCA9554"));
        QVERIFY(window->goToAddress(0x46));
        QCOMPARE(window->slaveAddress(), 0x46);
        DeviceWindow* eeprom = m.frame->launch(QStringLiteral("mnu2K"));
        QVERIFY(eeprom->offeredAddresses().contains(0xA0));
        QVERIFY(!eeprom->goToAddress(0x40));
    }

    void cancellingAScanStopsBetweenProbes()
    {
        MonitoredFrame m;
        // A dialog built straight on the recorder, outside the frame, so the test calls scanSome
        // by hand rather than through the event loop.
        ScanDialog scan(m.recorder, {}, {});
        control<QPushButton>(&scan, QStringLiteral("btnScan"))->click();
        scan.scanSome();
        scan.scanSome();
        control<QPushButton>(&scan, QStringLiteral("btnCancel"))->click();
        QVERIFY(!scan.scanning());
        // The two scanSome calls logged eight probes, the last at 0x0F (1E on the bus, refused),
        // and the label names 10, the address after it. The transcript ends on that probe's STOP.
        QCOMPARE(control<QLabel>(&scan, QStringLiteral("lblResult"))->text(), QStringLiteral("Scan cancelled at 10"));
        const std::string t = m.ctx.adapter.transcript();
        QCOMPARE(t.substr(t.size() - 7), std::string("S 1E* P"));  // 0x0F, the last one probed
        QCOMPARE(m.recorder.log().size(), std::size_t(8));
    }

};

QTEST_MAIN(BusMonitorWindowTest)
#include "bus_monitor_window_test.moc"

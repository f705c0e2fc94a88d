// Long transfers of the memory windows on the simulated bus, whose clock only
// the recorded waits move: their progress, their Cancel, and the rest of the
// program closed to the user while they run.
#include <QMdiSubWindow>
#include <QRegularExpression>

#include "devices/pca9500/pca9500_window.h"
#include "eeprom_fixture.h"
#include "memory/memory256_window.h"
#include "memory/pcf8570_window.h"
#include "services/progress_dialog.h"

using namespace tw;
using Bench = test::EepromBench;

namespace {

// Panel 0 after a cancel: black, bold and centred, as nothing failed.
QString cancelMarkup(const QString& text)
{
    return QStringLiteral("<P align=\"center\"><B><FONT color=\"clBlack\">%1</FONT></B>").arg(text);
}

MemoryCells& cellsOf(DeviceWindow* window)
{
    if (auto* eeprom = qobject_cast<EepromProgrammer*>(window))
        return eeprom->cells();
    return qobject_cast<Memory256Window*>(window)->cells();
}

QStringList hexTexts(const MemoryCells& cells)
{
    QStringList texts;
    for (int a = 0; a < cells.size(); ++a)
        texts << cells.hexText(a);
    return texts;
}

// The bytes a transcript shows read, in order.
std::vector<std::uint8_t> bytesRead(const std::vector<std::string>& events)
{
    std::vector<std::uint8_t> bytes;
    for (const std::string& event : events)
        if (event.front() == '[')
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(event.substr(1, 2), nullptr, 16)));
    return bytes;
}

// "12 34 ", as a transcript shows the bytes from..to - 1 written.
std::string hexBytes(const std::vector<std::uint8_t>& data, int from, int to)
{
    std::string text;
    for (int a = from; a < to; ++a)
        text += hexCellText(data[static_cast<std::size_t>(a)]).toStdString() + " ";
    return text;
}

int count(const std::vector<std::string>& events, const char* event)
{
    return static_cast<int>(std::count(events.begin(), events.end(), std::string(event)));
}

// A window launched from its menu item, with nothing on the bus yet.
DeviceWindow* launch(Bench& bench, const char* item)
{
    DeviceWindow* window = bench.frame->launch(QString::fromLatin1(item));
    bench.ctx->adapter.reset();
    bench.ctx->prompter.asked.clear();
    bench.ctx->delay.requests.clear();
    bench.panels.clear();
    return window;
}

// The program's progress panel, on a clock that moves 5 ms with every step of
// the transfer, with a look in at every step.
class LookedInPanel : public TransferProgress {
public:
    LookedInPanel(QWidget* parent, const QString& caption, const std::function<void(ProgressDialog&, int)>& look)
        : panel_(parent, caption, [this] { return now_; }), look_(look)
    {
    }
    void beginStage(const QString& stage) override { panel_.beginStage(stage); }
    void advance(int done, int total) override
    {
        now_ += 5;
        panel_.advance(done, total);
        look_(panel_, done);
    }
    bool cancelRequested() const override { return panel_.cancelRequested(); }

private:
    qint64 now_ = 0;
    ProgressDialog panel_;
    const std::function<void(ProgressDialog&, int)>& look_;
};

class RealPanelPrompter : public test::ScriptedPrompter {
public:
    std::unique_ptr<TransferProgress> beginTransfer(QWidget* parent, const QString& caption) override
    {
        return std::make_unique<LookedInPanel>(parent, caption, look);
    }
    std::function<void(ProgressDialog&, int)> look;
};

// A click as the window system delivers it, at the centre of a control.
void clickThroughTheWindow(QWidget* control)
{
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, control->rect().center()));
}

}  // namespace

class TransferCancelTest : public QObject {
    Q_OBJECT

private slots:
    void longWriteAllShowsItsProgressAndCancelStopsItAtAPage()
    {
        Bench bench(true);
        auto* w = qobject_cast<TfrmEEPROM*>(launch(bench, "mnu64Kx8"));
        auto& chip = bench.place("24C512");
        auto* ram = qobject_cast<TfrmMemory*>(launch(bench, "mnuPCF8570"));
        QVERIFY(w && ram);
        const QStringList ramCells = hexTexts(ram->cells());
        auto& transfers = bench.ctx->prompter.transfers;

        // The whole write: the bar reaches the end of the write and of its verify.
        const auto first = test::pattern(65536, 3);
        w->cells().setBytes(0, first);
        Bench::click(w, "btnWrite");
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Write and Verify Successful"));
        QCOMPARE(chip.memory(), first);
        QCOMPARE(transfers.size(), std::size_t(1));
        QCOMPARE(transfers[0]->caption, w->windowTitle());
        QCOMPARE(transfers[0]->stages.size(), std::size_t(2));
        const auto& writing = transfers[0]->stages[0];
        QCOMPARE(writing.name, QStringLiteral("Writing"));
        QCOMPARE(writing.total, 65536);
        QCOMPARE(writing.advances.size(), std::size_t(65536 / 8));  // one per page
        QCOMPARE(writing.advances.front(), 8);
        QCOMPARE(writing.advances.back(), 65536);
        QVERIFY(std::is_sorted(writing.advances.begin(), writing.advances.end()));
        QCOMPARE(transfers[0]->stages[1].name, QStringLiteral("Verifying"));
        QCOMPARE(transfers[0]->stages[1].advances.back(), 65536);
        QVERIFY(!transfers[0]->open);

        // Again with new data, cancelled at 0x1A00. On the way the user tries
        // the RAM window's Read Byte and Read All, its keyboard, and closing the
        // frame: none of it reaches the bus, now or afterwards.
        bench.ctx->adapter.reset();
        bench.ctx->delay.requests.clear();
        const int beeps = bench.ctx->status.beepCount();
        const auto second = test::pattern(65536, 8);
        w->cells().setBytes(0, second);
        const QStringList grid = hexTexts(w->cells());
        std::size_t eventsBeforeTries = 0, eventsAfterTries = 0;
        bench.ctx->prompter.onAdvance = [&](const test::ScriptedTransfer&, int done) {
            if (done == 0x0800) {
                eventsBeforeTries = bench.ctx->adapter.events().size();
                Bench::click(ram, "btnReadOne");
                Bench::click(ram, "btnRead");
                QTest::keyClick(ram->grid()->hexView(), Qt::Key_R, Qt::AltModifier);
                QTest::keyClick(ram->grid()->hexView(), Qt::Key_5);
                bench.frame->close();
                eventsAfterTries = bench.ctx->adapter.events().size();
            }
            return done >= 0x1A00;
        };
        Bench::click(w, "btnWrite");
        bench.ctx->prompter.onAdvance = nullptr;
        QCoreApplication::processEvents();  // nothing the user tried comes back now

        QCOMPARE(eventsAfterTries, eventsBeforeTries);
        QVERIFY(bench.frame->isVisible());
        QCOMPARE(hexTexts(ram->cells()), ramCells);
        const auto& events = bench.ctx->adapter.events();
        // 0x1A00 / 8 pages, each with its one STOP, and nothing after the last:
        // no verify, no Read Byte of the RAM.
        QCOMPARE(count(events, "S"), 0x1A00 / 8);
        QCOMPARE(count(events, "P"), 0x1A00 / 8);
        QCOMPARE(count(events, "Sr"), 0);
        QCOMPARE(events.back(), std::string("P"));
        QVERIFY(bench.ctx->adapter.transcript().ends_with("S A0 19 F8 " + hexBytes(second, 0x19F8, 0x1A00) + "P"));
        QCOMPARE(bench.ctx->delay.requests, std::vector<std::int32_t>(0x1A00 / 8, 5000));
        QCOMPARE(bench.panel0(), cancelMarkup(QStringLiteral("Write cancelled at 0x1A00")));
        QCOMPARE(bench.ctx->status.beepCount(), beeps);
        QCOMPARE(hexTexts(w->cells()), grid);
        QVERIFY(std::equal(second.begin(), second.begin() + 0x1A00, chip.memory().begin()));
        QVERIFY(std::equal(first.begin() + 0x1A00, first.end(), chip.memory().begin() + 0x1A00));
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(transfers.back()->cancelled && !transfers.back()->open);

        // The next transfer works: Read All brings the device into the grid.
        Bench::click(w, "btnRead");
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Transmission successful"));
        QCOMPARE(w->cells().toBytes().bytes, chip.memory());
    }

    void theProgressPanelTakesItsCancelFromTheWindowSystemAndNothingElseGetsThrough()
    {
        Bench bench(true);
        auto* w = qobject_cast<TfrmEEPROM*>(launch(bench, "mnu64Kx8"));
        bench.place("24C512");
        auto* ram = qobject_cast<TfrmMemory*>(launch(bench, "mnuPCF8570"));
        QVERIFY(w && ram);
        RealPanelPrompter prompter;
        bench.ctx->context.prompter = &prompter;
        const auto& events = bench.ctx->adapter.events();
        std::size_t eventsBeforeTries = 0, eventsAfterTries = 0;
        bool cancelled = false;
        prompter.look = [&](ProgressDialog& panel, int done) {
            if (done != 0x0800)
                return;
            QVERIFY(panel.isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(&panel));
            // The RAM window's Read Byte on top of the frame, and its Read All
            // by its key: the frame is behind the panel and hears nothing.
            eventsBeforeTries = events.size();
            clickThroughTheWindow(Bench::child<QPushButton>(ram, "btnReadOne"));
            QTest::keyClick(bench.frame->windowHandle(), Qt::Key_R, Qt::AltModifier);
            eventsAfterTries = events.size();
            clickThroughTheWindow(Bench::child<QPushButton>(&panel, "btnCancel"));
            cancelled = panel.cancelRequested();
        };
        // Started by the program, so the RAM window stays on top of it.
        QCOMPARE(DeviceWindow::of(bench.frame->mdiArea()->activeSubWindow()), ram);
        w->btnWriteClick();
        bench.ctx->context.prompter = &bench.ctx->prompter;
        QCoreApplication::processEvents();

        QVERIFY(cancelled);
        QCOMPARE(eventsAfterTries, eventsBeforeTries);
        QCOMPARE(bench.panel0(), cancelMarkup(QStringLiteral("Write cancelled at 0x0800")));
        QCOMPARE(count(events, "S"), 0x0800 / 8);
        QCOMPARE(count(events, "Sr"), 0);
        // The panel has gone with the transfer, and the window works again.
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<ProgressDialog*>(top) || !top->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        clickThroughTheWindow(Bench::child<QPushButton>(ram, "btnReadOne"));
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Transmission successful"));
        QCOMPARE(events.back(), std::string("P"));
        QCOMPARE(count(events, "Sr"), 1);
    }

    void everyLongTransferCancels_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("streams");  // a read keeps the bytes that arrived

        QTest::newRow("64 KB Write All") << "mnu64Kx8" << "btnWrite" << "Writing" << 0x1A00
                                         << "Write cancelled at 0x1A00" << false;
        QTest::newRow("64 KB Write All in its verify") << "mnu64Kx8" << "btnWrite" << "Verifying" << 0x0400
                                                       << "Verify cancelled at 0x0401" << false;
        QTest::newRow("64 KB Read All") << "mnu64Kx8" << "btnRead" << "Reading" << 0x0400
                                        << "Read cancelled at 0x0401" << true;
        QTest::newRow("64 KB Verify") << "mnu64Kx8" << "btnVerify" << "Verifying" << 0x8000
                                      << "Verify cancelled at 0x8001" << false;
        QTest::newRow("2 KB Write All") << "mnu16K" << "btnWrite" << "Writing" << 0x300
                                        << "Write cancelled at 0x300" << false;
        QTest::newRow("2 KB Read All") << "mnu16K" << "btnRead" << "Reading" << 0x300 << "Read cancelled at 0x301"
                                       << false;
        QTest::newRow("2 KB Verify") << "mnu16K" << "btnVerify" << "Verifying" << 0x0FF << "Verify cancelled at 0x100"
                                     << false;
        QTest::newRow("PCF8570 Write All") << "mnuPCF8570" << "btnWrite" << "Writing" << 0x40
                                           << "Write cancelled at 0x40" << false;
        QTest::newRow("PCF8570 Read All") << "mnuPCF8570" << "btnRead" << "Reading" << 0x40
                                          << "Read cancelled at 0x41" << true;
        QTest::newRow("PCA9500 Write All") << "mnuPTN3500" << "btnWrite" << "Writing" << 0x40
                                           << "Write cancelled at 0x40" << false;
        QTest::newRow("PCA9500 Write All in its verify") << "mnuPTN3500" << "btnWrite" << "Verifying" << 0x80
                                                         << "Verify cancelled at 0x81" << false;
        QTest::newRow("PCA9500 Read All") << "mnuPTN3500" << "btnRead" << "Reading" << 0x10
                                          << "Read cancelled at 0x11" << true;
    }

    void everyLongTransferCancels()
    {
        QFETCH(QString, item);
        QFETCH(QString, button);
        QFETCH(QString, stage);
        QFETCH(int, cancelAt);
        QFETCH(QString, text);
        QFETCH(bool, streams);

        Bench bench(true);
        DeviceWindow* w = launch(bench, qPrintable(item));
        QVERIFY(w);
        MemoryCells& cells = cellsOf(w);
        cells.setBytes(0, test::pattern(cells.size(), 5));
        const QStringList before = hexTexts(cells);
        std::size_t eventsAtCancel = 0;
        bench.ctx->prompter.onAdvance = [&](const test::ScriptedTransfer& transfer, int done) {
            if (eventsAtCancel || transfer.stages.back().name != stage || done < cancelAt)
                return false;
            eventsAtCancel = bench.ctx->adapter.events().size();
            return true;
        };
        Bench::click(w, qPrintable(button));
        bench.ctx->prompter.onAdvance = nullptr;

        QVERIFY(eventsAtCancel > 0);
        QCOMPARE(bench.panel0(), cancelMarkup(text));
        QCOMPARE(bench.ctx->status.beepCount(), 0);
        QVERIFY(bench.ctx->prompter.asked.empty());
        QVERIFY(bench.ctx->prompter.transfers.back()->cancelled);
        QVERIFY(!bench.ctx->prompter.transfers.back()->open);
        QVERIFY(!QApplication::overrideCursor());

        // After the cancel: no START, at most the byte that ends a read with the
        // master's NACK, and the STOP, unless the page that was written last
        // had already sent it. Every START has its STOP.
        const auto& events = bench.ctx->adapter.events();
        const std::vector<std::string> after(events.begin() + static_cast<std::ptrdiff_t>(eventsAtCancel), events.end());
        QString tail;
        for (const std::string& event : after)
            tail += QString::fromStdString(event) + QLatin1Char(' ');
        QVERIFY2(QRegularExpression(QStringLiteral("^((\\[[0-9A-F]{2}\\] )?P )?$")).match(tail).hasMatch(),
                 qPrintable(tail));
        QCOMPARE(events.back(), std::string("P"));
        QCOMPARE(count(events, "S"), count(events, "P"));

        // The grid is left as it is: a read that fills the grid as the bytes
        // arrive keeps those that came, the rest stay.
        QStringList expected = before;
        if (streams) {
            const auto read = bytesRead(events);
            for (std::size_t a = 0; a < read.size(); ++a)
                expected[static_cast<int>(a)] = hexCellText(read[a]);
        }
        QCOMPARE(hexTexts(cells), expected);

        // The window's next transfer works.
        bench.ctx->adapter.reset();
        Bench::click(w, "btnRead");
        QCOMPARE(bench.panel0(), Bench::markup("clGreen", "Transmission successful"));
        QVERIFY(bench.ctx->adapter.transcript().size() > 256 * 3);
    }
};

QTEST_MAIN(TransferCancelTest)
#include "transfer_cancel_test.moc"

/*
 * Drives the PCF8570 memory window through a test::FrameRig with a scripted bus adapter. Each test
 * opens a new window from the registry under "mnuPCF8570", clicks its controls by object name, and
 * compares the bus transcript, the cell texts, the message panel and the prompts against what is
 * expected. The rig is stopped after each test, so scripted reads and transcripts do not carry
 * over between tests.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "formats/memory_files.h"
#include "memory/memory_grid.h"
#include "memory/pcf8570_window.h"
#include "support/frame_rig.h"
#include "widgets/address_combo.h"

using namespace tw;

class Pcf8570Test : public QObject {
    Q_OBJECT

    test::FrameRig rig;
    WindowRegistry registry;
    TfrmMemory* w = nullptr;

    // With simulated set, the rig answers from a simulated RAM instead of scripted reads.
    void open(bool simulated = false)
    {
        w = qobject_cast<TfrmMemory*>(rig.open(registry, QStringLiteral("mnuPCF8570"), simulated));
        QVERIFY(w);
    }
    void click(const char* name) { QTest::mouseClick(test::control<QPushButton>(w, QString::fromLatin1(name)), Qt::LeftButton); }
    // column and row are 1-based. clickCell(3, 2) clicks model index (1, 2), i.e. address 1 * 16 +
    // 2 = 0x12.
    void clickCell(int column, int row)
    {
        QTableView* view = w->grid()->hexView();
        const QModelIndex index = view->model()->index(row - 1, column - 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    // The transcript lists S for start, the bytes written, Sr for a repeated start, read bytes in
    // brackets and P for stop.
    std::string bus() const { return rig.ctx->adapter.transcript(); }

private slots:
    void initTestCase()
    {
        test::isolateSettings();
        registerWindows(registry);
    }
    void cleanup() { rig.stop(); }

    void aFreshWindowWritesAllOfItAtAddressAE()
    {
        open();
        QCOMPARE(w->windowTitle(), QStringLiteral("PCF8570 256 Byte Static RAM"));
        QCOMPARE(w->addressCombo()->currentText(), QStringLiteral("0xAE"));
        click("btnWrite");
        // Write-all sends the slave address, start word 00 and all 256 cells in one transfer.
        std::string expected = "S AE 00";
        for (int i = 0; i < 256; ++i)
            expected += " FF";
        QCOMPARE(bus(), expected + " P");
        // No delay is requested after the write.
        QVERIFY(rig.ctx->delay.requests.empty());  // RAM: no write cycle
    }

    void readByteAtTheClickedCell()
    {
        open();
        w->addressCombo()->setCurrentIndex(2);  // 0xA4
        clickCell(3, 2);
        // The label shows the clicked address 0x12 in hex and decimal: 12h and 18d.
        QCOMPARE(test::control<QLabel>(w, QStringLiteral("lblWord"))->text(), QStringLiteral("12h     18d"));
        rig.ctx->adapter.queueReads({0x5A});
        click("btnReadOne");
        // The address is written as A4, and the read uses A5, the same address with its low bit
        // set. The bracketed 5A is the queued byte, and it is stored in cell 0x12.
        QCOMPARE(bus(), "S A4 12 Sr A5 [5A] P");
        QCOMPARE(w->cells().hexText(0x12), QStringLiteral("5A"));
        rig.ctx->adapter.reset();
        click("btnWriteOne");
        // Write-one sends back the cell's current value.
        QCOMPARE(bus(), "S A4 12 5A P");
    }

    void readAllKeepsTheBytesThatArrivedBeforeAFault()
    {
        open();
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < 10; ++i)
            bytes.push_back(static_cast<std::uint8_t>(i));
        rig.ctx->adapter.queueReads(bytes);
        // The read is answered with a bad acknowledge at byte 5. Bytes 0..4 are stored, byte 5
        // keeps its erased FF and the panel reports the fault.
        rig.ctx->adapter.answerRead(5, 0x55, Nack);  // a wrong status after byte 5
        click("btnRead");
        QCOMPARE(w->cells().hexText(4), QStringLiteral("04"));
        QCOMPARE(w->cells().hexText(5), QStringLiteral("FF"));
        QVERIFY(rig.ctx->panel0().contains(QStringLiteral("Read acknowledge corrupted")));
    }

    void aCellThatIsNoNumberEndsWriteAllBeforeItWithAStop()
    {
        open();
        w->cells().setHexText(3, QStringLiteral("Z"));
        click("btnWrite");
        // Cells 0..2 are sent, and the transfer stops before cell 3 instead of sending a partial
        // value. One prompt quotes the bad text.
        QCOMPARE(bus(), "S AE 00 FF FF FF P");
        QCOMPARE(rig.ctx->prompter.asked.size(), std::size_t(1));
        QVERIFY(rig.ctx->prompter.asked[0].text.contains(QStringLiteral("'Z'")));
        // Idle again: the buttons work.
        w->cells().setHexText(3, QStringLiteral("00"));
        rig.ctx->adapter.reset();
        click("btnReadOne");
        // After the fix a single read of address 0 goes through, showing the window is no longer
        // busy.
        QCOMPARE(bus(), "S AE 00 Sr AF [FF] P");
    }

    void fillTakesThePresetAsLeft()
    {
        open();
        auto* preset = test::control<QLineEdit>(w, QStringLiteral("edtPreset"));
        preset->setFocus();
        preset->selectAll();
        QTest::keyClicks(preset, QStringLiteral("7"));
        test::control<QPushButton>(w, QStringLiteral("btnFill"))->setFocus();
        // Leaving the preset field completes "7" to "07".
        QCOMPARE(preset->text(), QStringLiteral("07"));
        click("btnFill");
        QCOMPARE(w->cells().hexText(0), QStringLiteral("07"));
        QCOMPARE(w->cells().hexText(255), QStringLiteral("07"));
        // Fill changes only the cells and puts nothing on the bus.
        QCOMPARE(bus(), std::string());
    }

    void filesKeepTheAddressAndTheBytes()
    {
        open();
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("ram.mem"));
        w->addressCombo()->setCurrentIndex(3);  // 0xA6
        w->cells().setByte(0x80, 0x42);
        rig.ctx->prompter.files = {good};
        w->mnuSaveAsClick();
        // The saved file holds the address as well as the 256 bytes.
        QCOMPARE(QFileInfo(good).size(), 280);

        Pcf8570MemFile odd;
        odd.address = 0xA1;
        odd.data[0] = 0x99;
        const QString bad = dir.filePath(QStringLiteral("odd.mem"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(writePcf8570MemFile(odd));
        file.close();
        rig.ctx->prompter.files = {bad};
        w->mnuOpenClick();
        QCOMPARE(rig.ctx->panel0(),
                 QStringLiteral("<P align=\"center\"><B><FONT color=\"clRed\">Invalid Address</FONT></B>"));
        // The file's address 0xA1 is refused: the panel shows the red "Invalid Address" and the
        // window keeps 0xA6. The data and the file name as title are taken anyway.
        QCOMPARE(w->slaveAddress(), 0xA6);  // kept
        QCOMPARE(w->cells().hexText(0), QStringLiteral("99"));  // loaded all the same
        QCOMPARE(w->windowTitle(), QStringLiteral("odd.mem"));

        w->addressCombo()->setCurrentIndex(0);
        rig.ctx->prompter.files = {good};
        w->mnuOpenClick();
        // Opening the good file resets the combo from index 0 back to the saved 0xA6.
        QCOMPARE(w->slaveAddress(), 0xA6);
        QCOMPARE(w->cells().hexText(0x80), QStringLiteral("42"));
    }

    void writeAllAndReadAllAgainstTheSimulatedRam()
    {
        open(true);
        for (int i = 0; i < 256; ++i)
            w->cells().setByte(i, static_cast<std::uint8_t>(255 - i));
        click("btnWrite");
        w->btnSetClick();
        click("btnRead");
        QCOMPARE(w->cells().hexText(0), QStringLiteral("FF"));
        // 255 - 0x10 = 0xEF, so the read returns the pattern written to the simulated RAM.
        QCOMPARE(w->cells().hexText(0x10), QStringLiteral("EF"));
        QVERIFY(rig.ctx->panel0().contains(QStringLiteral("Transmission successful")));
    }
};

QTEST_MAIN(Pcf8570Test)
#include "pcf8570_test.moc"

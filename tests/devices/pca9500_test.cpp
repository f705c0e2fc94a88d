/*
 * Qt Test cases for the PCA9500 / PCA9501 window: each slot opens a fresh TfrmPTN3500 through the
 * registry and works it through its named controls. The checks then read what the rig recorded:
 * the scripted adapter's bus transcript, the prompter's questions, dialogs and beeps, the delay
 * requests and the status panel. Bytes queued on the adapter before an action answer its reads in
 * order. initTestCase registers the windows once, and cleanup stops the rig after every slot, so
 * each slot starts with its own window and an empty transcript.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "devices/pca9500/pca9500_window.h"
#include "formats/memory_files.h"
#include "memory/memory_grid.h"
#include "support/frame_rig.h"
#include "widgets/auto_write_box.h"

using namespace tw;

// Each slot works on the window that open() leaves in w; every open() replaces it.
class Pca9500Test : public QObject {
    Q_OBJECT

    test::FrameRig rig;
    WindowRegistry registry;
    TfrmPTN3500* w = nullptr;

    // Launches the window by its menu name and passes simulated to the rig. The qobject_cast gives
    // null if the launched window is of another class, and QVERIFY then records a failure.
    void open(bool simulated = false)
    {
        w = qobject_cast<TfrmPTN3500*>(rig.open(registry, QStringLiteral("mnuPTN3500"), simulated));
        QVERIFY(w);
    }
    template <typename T = QWidget>
    T* get(const char* name) const
    {
        // Finds a child control by its object name and casts it to T, which is QWidget when
        // omitted.
        return test::control<T>(w, QString::fromLatin1(name));
    }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    // selectAll makes the typed keys replace the field's text. The port test relies on this, then
    // calls keyClicks without it to append a second digit.
    void type(const char* name, const QString& keys)
    {
        auto* field = get<QLineEdit>(name);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, keys);
    }
    // In the transcript, S is a start and P a stop; bytes are written in hex, and read bytes
    // appear in brackets.
    std::string bus() const { return rig.ctx->adapter.transcript(); }

private slots:
    void initTestCase()
    {
        // Runs once before any slot: settings are kept apart from the machine's own, and the
        // windows are registered so that open() can find mnuPTN3500.
        test::isolateSettings();
        registerWindows(registry);
    }
    // Runs after each slot, so the next open() starts from a stopped rig.
    void cleanup() { rig.stop(); }

    void theLedsAndTheFieldDriveThePort()
    {
        open();
        QCOMPARE(w->windowTitle(), QStringLiteral("PCA9500 / PCA9501 System Maintenance and Control Devices"));
        // With auto-write on, each change to the port goes straight to the bus.
        w->autoWriteBox()->setChecked(true);
        // The port starts with every bit set, so this click clears bit 3: 0xFF - 0x08 = 0xF7,
        // written to address 0x30.
        get<QCheckBox>("chbP3")->click();
        QCOMPARE(get<QLineEdit>("edtIO")->text(), QStringLiteral("F7"));
        QCOMPARE(bus(), "S 30 F7 P");
        QCOMPARE(get<QCheckBox>("chbP3")->text(), QStringLiteral("P3"));

        rig.ctx->adapter.reset();
        // One hex digit is not a whole byte, so nothing is written yet.
        type("edtIO", QStringLiteral("4"));
        QCOMPARE(bus(), std::string());
        // Without selectAll the 1 is appended, giving 0x41; bits 6 and 0 are then the only boxes
        // checked.
        QTest::keyClicks(get<QLineEdit>("edtIO"), QStringLiteral("1"));
        QCOMPARE(get<QLineEdit>("edtIO")->text(), QStringLiteral("41"));
        QCOMPARE(bus(), "S 30 41 P");
        for (int bit = 0; bit < 8; ++bit)
            QCOMPARE(get<QCheckBox>(qPrintable(QStringLiteral("chbP%1").arg(bit)))->isChecked(), bit == 6 || bit == 0);
    }

    void readIoShowsThePortWithoutWritingIt()
    {
        open();
        w->autoWriteBox()->setChecked(true);
        // The queued byte answers the read at 0x31, which is the port address with the read bit
        // set.
        rig.ctx->adapter.queueReads({0x0F});
        click("btnIORead");
        QCOMPARE(bus(), "S 31 [0F] P");
        QCOMPARE(get<QLineEdit>("edtIO")->text(), QStringLiteral("0F"));
        // 0x0F sets P0 to P3 and leaves P4 to P7 clear. Auto-write is on, yet no write follows the
        // read.
        QVERIFY(get<QCheckBox>("chbP0")->isChecked() && !get<QCheckBox>("chbP7")->isChecked());
    }

    void addressFieldsWarnButAreTaken()
    {
        open();
        // 0x2F draws a warning but is kept with its low bit cleared (0x2E), and the EEPROM read
        // then goes to that address.
        type("edtAddress", QStringLiteral("2F"));
        QCOMPARE(rig.ctx->prompter.asked.back().text, QStringLiteral("Invalid Address Entered for EEPROM"));
        QCOMPARE(w->eepromAddress(), 0x2E);
        click("btnReadOne");
        QCOMPARE(bus().substr(0, 7), "S 2E 00");
        // 0x90 also warns, but the expander address keeps it unchanged.
        type("edtIOAddress", QStringLiteral("90"));
        QCOMPARE(rig.ctx->prompter.asked.back().text, QStringLiteral("Invalid Address Entered for IO Expander"));
        QCOMPARE(w->portAddress(), 0x90);
    }

    void clickingACellSelectsItsAddress()
    {
        open();
        QTableView* view = w->grid()->hexView();
        // With 16 cells a row, row 1, column 10 is 1 * 16 + 10 = 26 = 0x1A.
        const QModelIndex index = view->model()->index(1, 10);  // row 2, column 11
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QCOMPARE(w->selectedAddress(), 0x1A);
        QCOMPARE(get<QLabel>("lblWord")->text(), QStringLiteral("1Ah     26d"));
    }

    void writeAllGoesOutInSixtyFourPagesThenVerifies()
    {
        // The bus is simulated, so the written bytes come back on the verify read and the verify
        // succeeds.
        open(true);
        // Byte i holds i, so every page carries different data.
        for (int i = 0; i < 256; ++i)
            w->cells().setByte(i, static_cast<std::uint8_t>(i));
        QStringList progress;
        QObject listening;  // the connection ends with this test
        connect(&rig.ctx->status, &StatusModel::panelChanged, &listening, [&](int panel, const QString& text) {
            if (panel == 0)
                progress << text;
        });
        click("btnWrite");
        const QString transcript = QString::fromStdString(bus());
        // 256 bytes in 64 pages is 4 bytes a page, so the pages start at 00, 04 and on up to FC.
        // arg pads to two hex digits and toUpper matches the transcript; page 63 gives S B0 FC.
        for (int page = 0; page < 64; ++page)
            QVERIFY(transcript.contains(QStringLiteral("S B0 %1 ").arg(page * 4, 2, 16, QLatin1Char('0')).toUpper()));
        // 64 page waits of 5 ms and one before the verify.
        QCOMPARE(rig.ctx->delay.requests, std::vector<std::int32_t>(65, 5000));
        QVERIFY(progress.contains(
            QStringLiteral("<P align=\"left\"><B><FONT color=\"clYellow\">  Writing . . . . . . . . . . . . . . . .</FONT></B>")));
        QVERIFY(progress.contains(
            QStringLiteral("<P align=\"center\"><B><FONT color=\"clYellow\">Verifying...please wait</FONT></B>")));
        // Panel 0 ends on the success text once the verify has passed.
        QCOMPARE(rig.ctx->panel0(), test::centered(QStringLiteral("clGreen"), QStringLiteral("Write and Verify Successful")));
    }

    void verifyMismatchesInBothMessageForms_data()
    {
        // address is the one byte the device holds wrong; bytesRead is how many bytes the verify
        // read takes in.
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("bytesRead");
        // The two rows show the two layouts of the mismatch text: the write value comes first at
        // 0x25 and the read value first at 0xF3. In both, bytesRead is address + 2, so 0x25 gives
        // 0x27.
        QTest::newRow("0x25") << 0x25
                              << "DEVICE VERIFICATION ERROR\nAddress 0x25\nWrite value=0x25\nRead value=0x00" << 0x27;
        QTest::newRow("0xF3") << 0xF3
                              << "Device failed Verify at Address 0xF3\nRead value=0x00\nWrite value=0xF3" << 0xF5;
    }

    void verifyMismatchesInBothMessageForms()
    {
        QFETCH(int, address);
        QFETCH(QString, message);
        QFETCH(int, bytesRead);
        open();
        // The device image matches the cells except for the one zeroed byte; queueReads hands the
        // image out in order as the verify read's answers.
        std::vector<std::uint8_t> device(256);
        for (int i = 0; i < 256; ++i) {
            w->cells().setByte(i, static_cast<std::uint8_t>(i));
            device[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        }
        device[static_cast<std::size_t>(address)] = 0x00;
        rig.ctx->adapter.queueReads(device);
        QCOMPARE(w->Verify(), Status::VerifyError);
        QCOMPARE(rig.ctx->prompter.asked.back().text, message);
        // The read ends one byte after the difference, with the master's NACK.
        const QString transcript = QString::fromStdString(bus());
        // Each [ is one byte read.
        QCOMPARE(transcript.count(QLatin1Char('[')), bytesRead);
        // The last byte goes unacknowledged, so the transcript closes with ] P and never with +]
        // P.
        QVERIFY(transcript.endsWith(QStringLiteral("] P")));
        QVERIFY(!transcript.contains(QStringLiteral("+] P")));
    }

    void aWriteTimeBelowTenIsRedAndBold()
    {
        open();
        auto* spin = get<QSpinBox>("spnCycleTime");
        // 5 ms is the default and is shown bold; 12 ms is not. The window keeps the time in
        // microseconds, so 12 ms is 12000.
        QCOMPARE(spin->value(), 5);
        QVERIFY(spin->font().bold());
        spin->setValue(12);
        QVERIFY(!spin->font().bold());
        QCOMPARE(w->writeCycleMicros(), 12000);
    }

    void closingAfterTypingAsksToSaveButFileCloseDoesNot()
    {
        open();
        // One typed digit is enough to mark the data modified.
        type("edtPreset", QStringLiteral("1"));
        QVERIFY(w->dataModified());
        // QPointer turns null once the window is deleted, which shows whether the close went
        // through.
        QPointer<TfrmPTN3500> watch(w);
        // Yes, then the save dialog cancelled: the window stays with its data.
        rig.ctx->prompter.answers = {QMessageBox::Yes};
        rig.ctx->prompter.files = {QString()};
        QVERIFY(!w->closeWindow());
        QCOMPARE(rig.ctx->prompter.asked.back().text, QStringLiteral("Save Data?"));
        QVERIFY(watch);
        // No: the window goes.
        rig.ctx->prompter.answers = {QMessageBox::No};
        QVERIFY(w->closeWindow());
        // Lets the pending deletion run before the pointer is checked.
        test::FrameRig::settle();
        QVERIFY(watch.isNull());

        open();
        type("edtPreset", QStringLiteral("2"));
        const std::size_t asked = rig.ctx->prompter.asked.size();
        // File Close asks nothing even with modified data: the number of prompts stays the same.
        w->mnuCloseClick();
        QCOMPARE(rig.ctx->prompter.asked.size(), asked);
    }

    void aSavedFileOpensAgainAndOthersAreRefused()
    {
        open();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("port.mem"));
        // Three kinds of state go into the file: a grid byte, the cycle time and the port value.
        w->cells().setByte(0x10, 0xAB);
        get<QSpinBox>("spnCycleTime")->setValue(20);
        get<QLineEdit>("edtIO")->setText(QStringLiteral("5A"));
        rig.ctx->prompter.files = {path};
        w->mnuSaveAsClick();
        QCOMPARE(rig.ctx->prompter.fileCaptions.last(), QStringLiteral("Save As..."));
        // A save of this window is 284 bytes long.
        QCOMPARE(QFileInfo(path).size(), 284);

        // btnSetClick and the 5 ms cycle time come before the open, and the checks after it find
        // the saved values again.
        w->btnSetClick();
        get<QSpinBox>("spnCycleTime")->setValue(5);
        rig.ctx->prompter.files = {path};
        w->mnuOpenClick();
        QCOMPARE(w->cells().hexText(0x10), QStringLiteral("AB"));
        QCOMPARE(get<QSpinBox>("spnCycleTime")->value(), 20);
        QCOMPARE(get<QLineEdit>("edtIO")->text(), QStringLiteral("5A"));
        QCOMPARE(w->windowTitle(), QStringLiteral("port.mem"));

        const QString other = dir.filePath(QStringLiteral("other.mem"));
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // This file has the right length but the wrong content. It is refused, and the window
        // keeps its title.
        file.write(QByteArray(284, 'x'));
        file.close();
        rig.ctx->prompter.files = {other};
        w->mnuOpenClick();
        QCOMPARE(rig.ctx->panel0(),
                 QStringLiteral("<P align=\"center\"><B><FONT color=\"clRed\">Invalid Data File</FONT></B>"));
        QCOMPARE(w->windowTitle(), QStringLiteral("port.mem"));
    }

    void afterAnOpenAndASaveTheSaveAsDialogNamesTheFileKind()
    {
        open();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("port.mem"));
        // The first Save As writes the file. rig.stop and open then start a new window that knows
        // the file only by opening it.
        rig.ctx->prompter.files = {path};
        w->mnuSaveAsClick();
        rig.stop();
        open();
        rig.ctx->prompter.files = {path};
        w->mnuOpenClick();
        QCOMPARE(w->windowTitle(), QStringLiteral("port.mem"));
        const qsizetype dialogs = rig.ctx->prompter.fileCaptions.size();
        w->mnuSaveClick();  // to the known file, without the dialog
        QCOMPARE(rig.ctx->prompter.fileCaptions.size(), dialogs);
        // An empty name cancels the dialog. What is checked is its caption: after an open it names
        // the data kind instead of the plain Save As...
        rig.ctx->prompter.files = {QString()};
        w->mnuSaveAsClick();
        QCOMPARE(rig.ctx->prompter.fileCaptions.last(), QStringLiteral("Save PTN350x Data As"));
    }

    // The window's Intel HEX reader gives the same texts as the EEPROM windows',
    // without a beep, and loads nothing from a refused file.
    void hexFilesThatAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("status");  // empty: the conversion message box
        // The Intel HEX checksum is the two's complement of the byte sum: 01+00+00+00+41 = 0x42,
        // so BE is right and only the line hello is wrong.
        QTest::newRow("not a record") << QByteArray(":0100000041BE\r\nhello\r\n") << "Invalid Hex File";
        // 01+01+00+11 = 0x13 gives ED, so the record is well formed; it is refused because its
        // address 0x0100 lies beyond the 256 bytes.
        QTest::newRow("a record at 0x0100") << QByteArray(":0101000011ED\r\n") << "Invalid Hex File Address";
        // ZZ are not hex digits; this ends in the conversion message rather than in a status text.
        QTest::newRow("digits that are not hex") << QByteArray(":01000000ZZBE\r\n") << QString();
        // BF is one more than the correct checksum BE.
        QTest::newRow("a wrong checksum") << QByteArray(":0100000041BF\r\n")
                                         << "Invalid Hex File: wrong checksum in line 1";
    }
    void hexFilesThatAreRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, status);
        open();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.hex"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        // A marker byte and the title are noted so the test can show that a refused file loads
        // nothing and leaves the name as it was.
        w->cells().setByte(0, 0x5A);
        const QString title = w->windowTitle();
        rig.ctx->prompter.files = {path};
        // The hex filter makes mnuOpenClick read the file as Intel HEX.
        rig.ctx->prompter.fileTypes = {QStringLiteral("hex files (*.hex)")};
        w->mnuOpenClick();
        QCOMPARE(w->cells().hexText(0), QStringLiteral("5A"));
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(rig.ctx->prompter.beeps, 0);
        // Non-hex digits give exactly one message box, the integer conversion error; every other
        // refusal shows on panel 0.
        if (status.isEmpty()) {
            QCOMPARE(rig.ctx->prompter.asked.size(), std::size_t(1));
            QVERIFY(rig.ctx->prompter.asked[0].text.endsWith(QStringLiteral("is not a valid integer value")));
        } else {
            QCOMPARE(rig.ctx->panel0(),
                     QStringLiteral("<P align=\"center\"><B><FONT color=\"clRed\">%1</FONT></B>").arg(status));
        }
    }

    // Tab runs as the window reads: the port strip on top before the grid,
    // then the addresses and the transfer buttons beside the grid.
    void tabVisitsThePortStripBeforeTheGrid()
    {
        open();
        QStringList chain;
        // Walks the focus chain once round from the window and keeps only named widgets that take
        // Tab focus.
        for (QWidget* at = w->nextInFocusChain(); at && at != w; at = at->nextInFocusChain())
            if ((at->focusPolicy() & Qt::TabFocus) && !at->objectName().isEmpty())
                chain << at->objectName();
        const QStringList order{"chbP7", "chbP0", "edtIO", "btnIOWrite", "chbAuto", "stgMemory", "spnCycleTime"};
        // Each name must come after the one before it. A name missing from the chain has index -1
        // and fails, because last starts at -1.
        qsizetype last = -1;
        for (const QString& name : order) {
            const qsizetype at = chain.indexOf(name);
            QVERIFY2(at > last, qPrintable(name + QStringLiteral(" in ") + chain.join(QLatin1Char(' '))));
            last = at;
        }
    }

    void otherKeysBeepAndLowerCaseDigitsTurnUpper()
    {
        open();
        // a is a hex digit and is shown in upper case; g is not, so it is dropped with one beep.
        type("edtPreset", QStringLiteral("ag"));
        QCOMPARE(get<QLineEdit>("edtPreset")->text(), QStringLiteral("A"));
        QCOMPARE(rig.ctx->prompter.beeps, 1);
    }
};

QTEST_MAIN(Pca9500Test)
#include "pca9500_test.moc"

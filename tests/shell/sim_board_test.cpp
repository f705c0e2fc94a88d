/*
 * Tests the simulated bus board: how many addresses each chip model takes, how overlaps are found
 * and worded, and how the board dialog adds, removes, moves and lists chips. They also cover
 * power-on reset, storing the board in the settings and reading it back, the rows for chips behind
 * a multiplexer, and the menu item that opens the dialog. Each test drives a TestContext whose
 * prompter takes the queued answers, records every question asked, and can stand in for a modal
 * dialog through onModal. Settings are cleared before each test, so no stored board carries from
 * one test to the next.
 */
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

#include "bus/sim/eeprom_keeper.h"
#include "bus/sim/serial_eeprom.h"
#include "bus/sim/simulated_adapter.h"
#include "shell/sim_board_dialog.h"
#include "bus/sim/board_store.h"
#include "support/test_context.h"

using namespace tw;

class SimBoardTest : public QObject {
    Q_OBJECT

    static void choose(TfrmSimBus& dialog, const char* model, const char* address)
    {
        dialog.findChild<QComboBox*>("cmbModel")->setCurrentText(QString::fromLatin1(model));
        dialog.findChild<QComboBox*>("cmbChipAddress")->setCurrentText(QString::fromLatin1(address));
    }
    // Sends a real left click, so the button's clicked signal runs the dialog's own slot just as a
    // user's click would.
    static void click(TfrmSimBus& dialog, const char* button)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }

private slots:
    // QtTest calls init before every test function. Removing the SimulatedBus group means
    // restoreStoredBoard and the dialog find no stored board unless a test writes one.
    void init()
    {
        test::isolateSettings();
        QSettings().remove(QStringLiteral("SimulatedBus"));
    }

    // Addresses step by 2, keeping bit 0 free for read/write. So a 24C04 at 0xA4 takes 0xA4 and
    // 0xA6, and a 24C16 at 0xA0 takes 0xA0 to 0xAE (8 addresses). The 24C64 takes just one
    // address, and an unknown model takes none.
    void eepromsTakeOneAddressPerBlock()
    {
        using V = std::vector<std::uint8_t>;
        QCOMPARE(sim::occupiedAddresses("24C02", 0xA4), (V{0xA4}));
        QCOMPARE(sim::occupiedAddresses("24C04", 0xA4), (V{0xA4, 0xA6}));
        QCOMPARE(sim::occupiedAddresses("24C08", 0xA8), (V{0xA8, 0xAA, 0xAC, 0xAE}));
        QCOMPARE(sim::occupiedAddresses("24C16", 0xA0).size(), std::size_t(8));
        QCOMPARE(sim::occupiedAddresses("24C64", 0xA2), (V{0xA2}));
        QVERIFY(sim::occupiedAddresses("no such chip", 0xA0).empty());

        // Their addresses are disjoint: 0xA0, then 0xA4 and 0xA6, then 0xA8 to 0xAE. Adding a
        // 24C16 at 0xA0 collides first at 0xA0, and the message names the chip already placed
        // there.
        const std::vector<sim::ChipPlacement> board{{"24C02", 0xA0}, {"24C04", 0xA4}, {"24C08", 0xA8}};
        QVERIFY(!sim::findOverlap(board));
        std::vector<sim::ChipPlacement> crowded = board;
        crowded.push_back({"24C16", 0xA0});
        const auto overlap = sim::findOverlap(crowded);
        QVERIFY(overlap);
        QCOMPARE(sim::overlapText(crowded, *overlap), QStringLiteral("0xA0 is already taken by the 24C02 at 0xA0."));
    }

    // The No answer must leave both the memory byte and the saved file alone. The Yes answer
    // erases the memory to 0xFF, deletes the file and puts back the default board's chip count.
    void startFromPowerOnErasesTheEepromsOnlyAfterYes()
    {
        test::TestContext ctx(true);
        sim::SimulatedAdapter& adapter = *ctx.simulated;
        QTemporaryDir folder;
        sim::EepromKeeper keeper(folder.path());
        keeper.attach(adapter);
        // The chip is looked up again on each call rather than held, so every check reads whatever
        // chip sits at 0xA0 after the last click.
        auto eeprom = [&adapter] { return dynamic_cast<sim::SerialEeprom*>(adapter.bus().chipAt(0xA0)); };
        eeprom()->memory()[5] = 0x12;
        QVERIFY(keeper.save(adapter));
        QVERIFY(QFile::exists(keeper.fileFor("24C02", 0xA0)));
        TfrmSimBus dialog(adapter, ctx.prompter);

        ctx.prompter.answers = {QMessageBox::No};
        click(dialog, "btnPowerOn");
        QCOMPARE(eeprom()->memory()[5], std::uint8_t(0x12));
        QVERIFY(QFile::exists(keeper.fileFor("24C02", 0xA0)));

        ctx.prompter.answers = {QMessageBox::Yes};
        click(dialog, "btnPowerOn");
        QCOMPARE(ctx.prompter.asked.size(), std::size_t(2));
        QCOMPARE(ctx.prompter.asked[1].text,
                 QStringLiteral("Start every chip from power-on?\nThe simulated EEPROMs will be erased."));
        QCOMPARE(eeprom()->memory()[5], std::uint8_t(0xFF));
        QVERIFY(!QFile::exists(keeper.fileFor("24C02", 0xA0)));
        QCOMPARE(sim::placementsOf(adapter).size(), sim::defaultBoard().chips.size());
    }

    // Net change to the board: the 24C02 is removed, and the 24C16 and 24C64 are added, so the row
    // count ends one above its start.
    void theDialogSwapsTheDefaultPartForATwoKilobyteOneAndKeepsTheBoard()
    {
        test::TestContext ctx(true);
        sim::SimulatedAdapter& adapter = *ctx.simulated;
        const std::size_t before = sim::placementsOf(adapter).size();
        TfrmSimBus dialog(adapter, ctx.prompter);
        auto* list = dialog.findChild<QTableWidget*>("lstChips");
        QCOMPARE(list->rowCount(), int(before));
        // Column 1 holds the model name. The lambda returns the first row that matches, or -1 if
        // there is none.
        auto rowOf = [list](const QString& chip) {
            for (int row = 0; row < list->rowCount(); ++row)
                if (list->item(row, 1)->text() == chip)
                    return row;
            return -1;
        };
        QVERIFY(rowOf("24C02") >= 0);
        QCOMPARE(list->item(rowOf("24C02"), 0)->text(), QStringLiteral("0xA0"));

        // A 24C16 at 0xA0 would cover 0xA0 to 0xAE, which collides with the default 24C02. The add
        // is refused with one message, and no row is added.
        choose(dialog, "24C16", "0xA0");
        click(dialog, "btnAdd");  // the 24C02 is still there
        QCOMPARE(ctx.prompter.asked.size(), std::size_t(1));
        QCOMPARE(ctx.prompter.asked[0].text, QStringLiteral("0xA0 is already taken by the 24C02 at 0xA0."));
        QCOMPARE(list->rowCount(), int(before));

        list->selectRow(rowOf("24C02"));
        click(dialog, "btnRemove");
        // The combos still say 24C16 at 0xA0, so this add goes through now that 0xA0 is free.
        click(dialog, "btnAdd");
        choose(dialog, "24C02", "0xA2");
        click(dialog, "btnAdd");  // inside the 24C16's addresses
        QCOMPARE(ctx.prompter.asked.back().text, QStringLiteral("0xA2 is already taken by the 24C16 at 0xA0."));
        choose(dialog, "24C64", "0xB0");
        click(dialog, "btnAdd");
        QCOMPARE(list->rowCount(), int(before) + 1);
        // A chip with several addresses shows its range, first to last.
        QCOMPARE(list->item(rowOf("24C16"), 0)->text(), QStringLiteral("0xA0 - 0xAE"));
        list->selectRow(rowOf("24C64"));
        // The move is refused because 0xAC lies inside the 24C16's range, so the 24C64 stays at
        // 0xB0.
        choose(dialog, "24C64", "0xAC");
        click(dialog, "btnMove");
        QCOMPARE(ctx.prompter.asked.back().text, QStringLiteral("0xAC is already taken by the 24C16 at 0xA0."));
        QCOMPARE(list->item(rowOf("24C64"), 0)->text(), QStringLiteral("0xB0"));

        // Accepting applies the edited placements to the live bus and stores them in the settings.
        dialog.accept();
        QCOMPARE(adapter.bus().entryAt(0xA0)->model, std::string("24C16"));
        QCOMPARE(adapter.bus().entryAt(0xB0)->model, std::string("24C64"));
        QCOMPARE(adapter.bus().chips().size(), before + 1);
        // The bus answers as the new board: block 7 of the 24C16 at 0xAE.
        adapter.setPortBase(0x378);
        QCOMPARE(adapter.I2CStart(), Status::Ok);
        QCOMPARE(adapter.I2CPutByte(0xAE), Ack);
        adapter.I2CStop();

        // Kept in the settings, and found again at the next start.
        sim::SimulatedAdapter next;
        sim::restoreStoredBoard(next);
        QCOMPARE(next.bus().entryAt(0xA0)->model, std::string("24C16"));
        QCOMPARE(next.bus().entryAt(0xB0)->model, std::string("24C64"));
        QCOMPARE(next.bus().chips().size(), before + 1);
    }

    // Re-applying a list that still holds the same model at the same address keeps the very same
    // chip object, checked by pointer. A placement left out of the list removes its chip.
    void aChipThatStaysKeepsItsContents()
    {
        test::TestContext ctx(true);
        sim::SimulatedAdapter& adapter = *ctx.simulated;
        auto* chip = adapter.bus().chipAt(0xA0);
        sim::applyPlacements(adapter, {{"24C02", 0xA0}, {"24C00", 0xA2}});
        QCOMPARE(adapter.bus().chipAt(0xA0), chip);
        sim::applyPlacements(adapter, {{"24C00", 0xA2}});
        QVERIFY(!adapter.bus().chipAt(0xA0));
    }

    // With nothing stored, the default board is used. Stored entries read as model@hex. "bogus@zz"
    // is dropped, leaving two. A 24C16 at 0xA0 covers 0xA4, where the 24C02 sits, so that stored
    // board is rejected and the default stays, with its 24C02 at 0xA0.
    void withNothingStoredOrAStoredBoardThatOverlapsTheDefaultStays()
    {
        sim::SimulatedAdapter adapter;
        sim::restoreStoredBoard(adapter);
        QCOMPARE(sim::placementsOf(adapter).size(), sim::defaultBoard().chips.size());
        QSettings().setValue(QStringLiteral("SimulatedBus/Chips"), QStringList{"24C16@A0", "24C02@A4", "bogus@zz"});
        QCOMPARE(sim::storedPlacements()->size(), std::size_t(2));
        sim::restoreStoredBoard(adapter);
        QCOMPARE(adapter.bus().entryAt(0xA0)->model, std::string("24C02"));
        QCOMPARE(sim::placementsOf(adapter).size(), sim::defaultBoard().chips.size());
    }

    // Row mux+2 is the PCF8574 at 0x4E behind channel 1, and its address text is indented.
    // Removing via mux+1 takes away one placement, the multiplexer, and its row disappears.
    void theChipsBehindAMultiplexersChannelsAreListedUnderIt()
    {
        test::TestContext ctx(true);
        sim::SimulatedAdapter& adapter = *ctx.simulated;
        QVERIFY(adapter.plugInForWindow("PCA9542A", 0xE0));
        TfrmSimBus dialog(adapter, ctx.prompter);
        auto* list = dialog.findChild<QTableWidget*>("lstChips");
        int mux = -1;
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->item(row, 1)->text() == QStringLiteral("PCA9542A"))
                mux = row;
        QVERIFY(mux >= 0);
        QCOMPARE(list->item(mux, 2)->text(), QStringLiteral("2-channel I²C multiplexer with interrupt logic (PCA9542A)"));
        QCOMPARE(list->item(mux + 2, 0)->text().trimmed(), QStringLiteral("0x4E"));
        QCOMPARE(list->item(mux + 2, 1)->text(), QStringLiteral("PCF8574"));
        QCOMPARE(list->item(mux + 2, 2)->text(),
                 QStringLiteral("behind channel 1: quasi-bidirectional 8-bit I/O port (PCF8574)"));
        // A row behind the multiplexer stands for it.
        const std::size_t before = dialog.placements().size();
        list->selectRow(mux + 1);
        click(dialog, "btnRemove");
        QCOMPARE(dialog.placements().size(), before - 1);
        for (int row = 0; row < list->rowCount(); ++row)
            QVERIFY(list->item(row, 1)->text() != QStringLiteral("PCA9542A"));
    }

    // The list runs by address, and its columns stay as they are while chips
    // are removed and added.
    void theListIsSortedByAddressAndKeepsItsColumns()
    {
        test::TestContext ctx(true);
        TfrmSimBus dialog(*ctx.simulated, ctx.prompter);
        auto* list = dialog.findChild<QTableWidget*>("lstChips");
        // Indented rows, the chips behind a multiplexer, are skipped. Only the first four
        // characters are kept, so "0xA0 - 0xAE" counts as "0xA0". Uppercase hex digits sort after
        // the digits 0 to 9, so text order here matches number order.
        auto addresses = [list] {
            QStringList shown;
            for (int row = 0; row < list->rowCount(); ++row)
                if (!list->item(row, 0)->text().startsWith(QLatin1Char(' ')))
                    shown << list->item(row, 0)->text().left(4);
            return shown;
        };
        auto sorted = [](QStringList texts) {
            std::sort(texts.begin(), texts.end());
            return texts;
        };
        QCOMPARE(addresses(), sorted(addresses()));
        QList<int> widths;
        for (int c = 0; c < list->columnCount(); ++c)
            widths << list->columnWidth(c);
        // 0x10 is below every default address, so the new chip must become the first row and the
        // current row.
        choose(dialog, "24C01", "0x10");
        click(dialog, "btnAdd");
        QCOMPARE(addresses().first(), QStringLiteral("0x10"));
        QCOMPARE(list->item(list->currentRow(), 0)->text(), QStringLiteral("0x10"));
        QCOMPARE(addresses(), sorted(addresses()));
        list->selectRow(list->rowCount() - 1);
        click(dialog, "btnRemove");
        // The last column is left out of the width check.
        for (int c = 0; c < list->columnCount() - 1; ++c)
            QCOMPARE(list->columnWidth(c), widths[c]);
    }

    void theOptionsMenuItemOpensTheDialog()
    {
        test::TestContext ctx(true);
        QMenu options;
        addSimulatedBusMenuItem(&options, *ctx.simulated, ctx.prompter);
        QAction* item = options.findChild<QAction*>("mnuSimulatedBus");
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Simulated Bus..."));
        // The lambda stands in for the user. It picks a 24C01 at 0xA4, adds it and accepts, and
        // its return value becomes the dialog's result.
        ctx.prompter.onModal = [](QDialog& dialog) {
            auto& bus = static_cast<TfrmSimBus&>(dialog);
            bus.findChild<QComboBox*>("cmbModel")->setCurrentText("24C01");
            bus.findChild<QComboBox*>("cmbChipAddress")->setCurrentText("0xA4");
            bus.btnAddClick();
            bus.accept();
            return int(QDialog::Accepted);
        };
        item->trigger();
        QCOMPARE(ctx.prompter.modalTitles, QStringList{"Simulated Bus"});
        QCOMPARE(ctx.simulated->bus().entryAt(0xA4)->model, std::string("24C01"));
    }

    // The dialog belongs to the frame whose menu opened it, so it opens over
    // the frame's middle rather than where the menu popped up.
    void theDialogOpensOverTheFrame()
    {
        test::TestContext ctx(true);
        QMainWindow frame;
        QMenu* options = frame.menuBar()->addMenu(QStringLiteral("&Options"));
        addSimulatedBusMenuItem(options, *ctx.simulated, ctx.prompter);
        QWidget* parent = nullptr;
        // The lambda records the dialog's parent and rejects, so the board stays unchanged.
        ctx.prompter.onModal = [&parent](QDialog& dialog) {
            parent = dialog.parentWidget();
            return int(QDialog::Rejected);
        };
        options->findChild<QAction*>("mnuSimulatedBus")->trigger();
        QCOMPARE(parent, &frame);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(SimBoardTest)
#include "sim_board_test.moc"

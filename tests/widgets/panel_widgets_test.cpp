// The pieces the multi-panel windows are made of: hex field exit rules, the
// bit grid, a box click on an empty field, radio groups, panels with their own
// address and Auto Write, and a window's list of simulated chips.
#include "support/frame_rig.h"
#include "support/test_context.h"
#include "widgets/auto_write_box.h"
#include "widgets/bit_column.h"
#include "widgets/device_panel.h"
#include "widgets/device_window.h"
#include "widgets/hex_field.h"
#include "widgets/radio_group.h"
#include "widgets/register_binding.h"
#include "widgets/status_panels.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tw;
using test::centered;

// Registering ExitRule as a metatype lets QTest::addColumn and QFETCH carry it through the
// data-driven exit-rule table; without it that table does not compile.
Q_DECLARE_METATYPE(tw::ExitRule)

namespace {

// A DeviceWindow whose two overrides name one chip model and its address, so the last test can
// check that simulatedChips() builds its list from them.
class OneChipWindow : public DeviceWindow {
public:
    using DeviceWindow::DeviceWindow;
    QString simulatedChip() const override { return QStringLiteral("PCA9554"); }
    std::uint8_t simulatedChipAddress() const override { return 0x4A; }
};

// Where a widget sits in its parent's grid: {row, column}.
QPair<int, int> gridPlace(QWidget* widget)
{
    // The widget must sit directly in its parent's QGridLayout; only the top-left cell is returned
    // and the row and column spans are read but dropped.
    auto* grid = qobject_cast<QGridLayout*>(widget->parentWidget()->layout());
    int row = -1, column = -1, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(widget), &row, &column, &rows, &columns);
    return { row, column };
}

} // namespace

// The shared ctx is rebuilt around every test function and data row, so adapter transcript,
// prompter questions and status panels never carry over between tests.
class PanelWidgetsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestContext> ctx;

private slots:
    // Runs once before any test, so settings are isolated before the first window is built.
    void initTestCase() { test::isolateSettings(); }
    void init() { ctx = std::make_unique<test::TestContext>(); }
    void cleanup() { ctx.reset(); }

    // Each row gives the rule, what is typed into an emptied field, the text expected once focus
    // leaves, and what notANumber reported. Pad turns "7" into "07"; FFUnlessTwo turns anything
    // shorter than two digits into "FF" and uppercases "0a" to "0A"; only Rewrite on an empty
    // field complains, reporting "$" and leaving the field empty.
    void leavingAFieldFollowsItsExitRule_data()
    {
        QTest::addColumn<ExitRule>("rule");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("complaints");
        QTest::newRow("pad, empty") << ExitRule::Pad << ""
                                    << "00" << QStringList();
        QTest::newRow("pad, one digit") << ExitRule::Pad << "7"
                                        << "07" << QStringList();
        QTest::newRow("rewrite, one digit") << ExitRule::Rewrite << "7"
                                            << "07" << QStringList();
        QTest::newRow("rewrite, two digits") << ExitRule::Rewrite << "3C"
                                             << "3C" << QStringList();
        QTest::newRow("rewrite, empty: complains and stays empty") << ExitRule::Rewrite << ""
                                                                   << "" << QStringList { "$" };
        QTest::newRow("FF unless two, empty") << ExitRule::FFUnlessTwo << ""
                                              << "FF" << QStringList();
        QTest::newRow("FF unless two, one digit") << ExitRule::FFUnlessTwo << "1"
                                                  << "FF" << QStringList();
        QTest::newRow("FF unless two, two digits") << ExitRule::FFUnlessTwo << "0a"
                                                   << "0A" << QStringList();
    }
    // The exit rule runs when focus leaves the field, so the window must be shown and active and
    // focus must move to a second widget.
    void leavingAFieldFollowsItsExitRule()
    {
        QFETCH(ExitRule, rule);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QStringList, complaints);
        QWidget window;
        auto* field = new HexField(QStringLiteral("edtWrite"), &window);
        auto* other = new QCheckBox(&window);
        // Placed below the field so the checkbox does not cover it.
        other->move(0, 40);
        field->setExitRule(rule);
        QStringList heard;
        connect(field, &HexField::notANumber, &window, [&](const QString& text) { heard << text; });
        window.show();
        // Focus only changes in the active window; without this wait the focus-out may never
        // happen and the text stays as typed.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        // Emptied first so the typed keys are the field's whole content.
        field->clear();
        QTest::keyClicks(field, typed);
        other->setFocus();
        QCOMPARE(field->text(), after);
        QCOMPARE(heard, complaints);
    }

    // With BitGrid {8, 4} the eight boxes sit four to a row in grid rows 1 and 3, and the column
    // is the bit's distance from the row's top bit: bit 7 at (1, 0), bit 4 at (1, 3), bit 3 at (3,
    // 0), bit 0 at (3, 3).
    void boxesStandInRowsOrAsAShortColumnWithTheirMasks()
    {
        QWidget parent;
        BitColumn rows(QStringLiteral("chb74P"), {}, {}, &parent, BitStyle::Boxes, BitGrid { 8, 4 });
        // "P 7" to "P 4" above "P 3" to "P 0", the highest at the left.
        QCOMPARE(gridPlace(rows.box(7)), qMakePair(1, 0));
        QCOMPARE(gridPlace(rows.box(4)), qMakePair(1, 3));
        QCOMPARE(gridPlace(rows.box(3)), qMakePair(3, 0));
        QCOMPARE(gridPlace(rows.box(0)), qMakePair(3, 3));
        // With BitGrid {2, 1, true} there are two boxes, one per row, with bit 0 on top. Names
        // append the bit index, and the "tag" property holds the bit's mask, so box 1 has tag 2.
        BitColumn channels(QStringLiteral("chb9543ch"), {}, {}, &parent, BitStyle::Boxes, BitGrid { 2, 1, true });
        QCOMPARE(channels.count(), 2);
        QCOMPARE(channels.box(1)->objectName(), QStringLiteral("chb9543ch1"));
        QCOMPARE(channels.box(1)->property("tag").toInt(), 2);
        QCOMPARE(gridPlace(channels.box(0)), qMakePair(0, 1)); // channel 0 on top
        // Captions are listed from the highest bit down, so the second caption lands on box 0.
        channels.setFixedCaptions({ QStringLiteral("Channel 1"), QStringLiteral("Channel 0") });
        QSignalSpy clicked(&channels, &BitColumn::bitClicked);
        // A two-box column keeps only its own bits: 0xFE & 0x03 = 0x02, so box 1 is checked and
        // box 0 is not. The spy's zero count shows setValue emits no bitClicked.
        channels.setValue(0xFE);
        QCOMPARE(channels.value(), 0x02);
        QCOMPARE(channels.box(0)->text(), QStringLiteral("Channel 0"));
        QCOMPARE(clicked.count(), 0);
    }

    // A box click takes its value from the field: an empty field gives none, so
    // nothing may reach the pins (a 0 there would pull seven pins low).
    void aBoxClickOnAnEmptyFieldComplainsPutsTheBoxBackAndSendsNothing()
    {
        QWidget window;
        auto* field = new HexField(QStringLiteral("edtWrite"), &window);
        auto* group = new QWidget(&window);
        auto* bits = new BitColumn(QStringLiteral("chb74P"), {}, {}, group, BitStyle::Boxes, BitGrid { 8, 4 });
        bits->setValue(0xFF);
        field->setByte(0xFF);
        std::vector<int> written;
        QStringList complaints;
        // Starts true and is and-ed in both callbacks, so a single call while the group is still
        // enabled makes it false for good.
        bool disabledMeanwhile = true;
        RegisterBinding binding(
            field, bits, [] { return true; },
            [&](std::uint8_t value) {
                written.push_back(value);
                disabledMeanwhile = disabledMeanwhile && !group->isEnabled();
            },
            &window);
        // The group is disabled while a box click is handled and enabled again afterwards.
        binding.setDisabledWhileClicked({ group });
        binding.setConversionError([&](const QString& text) {
            complaints << text;
            disabledMeanwhile = disabledMeanwhile && !group->isEnabled();
        });

        // Clicking box 6 clears bit 6 of the field's 0xFF: 0xFF & ~0x40 = 0xBF, which the field
        // shows as "BF" and the writer receives.
        bits->box(6)->click();
        QCOMPARE(field->text(), QStringLiteral("BF"));
        QCOMPARE(written, std::vector<int> { 0xBF });

        // An empty field gives the click no value to start from. The binding reports "$" through
        // the conversion-error callback, re-checks box 3, leaves the field empty and never calls
        // the writer, so written still holds only 0xBF.
        field->clear();
        bits->box(3)->click();
        QCOMPARE(complaints, QStringList { "$" });
        QVERIFY(bits->box(3)->isChecked()); // put back
        QCOMPARE(field->text(), QString());
        QCOMPARE(written, std::vector<int> { 0xBF });
        QVERIFY(disabledMeanwhile);
        QVERIFY(group->isEnabled());
    }

    void aRadioGroupReportsClicksThatChangeTheChoiceAndShowsValuesSilently()
    {
        // Items start at 0x70 and step by 2, so item 5 is 0x7A, shown as "7Ah". With four columns
        // item 5 sits at row 5 / 4 = 1, column 5 % 4 = 1. The initial 0x70 selects item 0.
        AddressRadioGroup group(
            QStringLiteral("rdgPCF8574A"), QStringLiteral("I²C Address"), addressItemsH(0x70, 8), 0x70, 4);
        QCOMPARE(group.item(5)->text(), QStringLiteral("7Ah"));
        QCOMPARE(group.item(5)->objectName(), QStringLiteral("rdgPCF8574AItem5"));
        QCOMPARE(gridPlace(group.item(5)), qMakePair(1, 1));
        QCOMPARE(group.itemIndex(), 0);
        QCOMPARE(group.address(), 0x70);
        QSignalSpy clicked(&group, &RadioGroup::itemClicked);
        // Item 6 gives 0x70 + 12 = 0x7C. A second click on the chosen item and showItem(2) emit
        // nothing, but setting the itemIndex property to 7 is reported like a click, so the spy
        // sees exactly 6 and then 7, and the address ends at 0x7E.
        group.item(6)->click();
        QCOMPARE(group.address(), 0x7C);
        group.item(6)->click(); // already chosen
        group.showItem(2);
        QCOMPARE(group.address(), 0x74);
        group.setProperty("itemIndex", 7);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(0).at(0).toInt(), 6);
        QCOMPARE(clicked.at(1).at(0).toInt(), 7);
        QCOMPARE(group.address(), 0x7E);
    }

    void panelsOfOneWindowEachUseTheirOwnAddressAndSwitches()
    {
        DeviceWindow window(ctx->context);
        DevicePanel left(window, QStringLiteral("grbPCF8574"), QStringLiteral("PCF8574"), &window);
        DevicePanel right(window, QStringLiteral("grbPCF8574A"), QStringLiteral("PCF8574A"), &window);
        left.setAddressSource([] { return 0x40; });
        right.setAddressSource([] { return 0x7C; });
        // With no captions given the box reads "Auto Write Off" while unchecked. Given captions
        // replace the text, and the text colour follows the state: red while off, green while on.
        AutoWriteBox* chbEnabled = left.makeAutoWriteBox(QStringLiteral("chbEnabled"));
        AutoWriteBox* chbReadBack = left.makeAutoWriteBox(
            QStringLiteral("chbReadBack"), { QStringLiteral("Auto Readback On"), QStringLiteral("Auto Readback Off") });
        right.makeAutoWriteBox(QStringLiteral("chbPCF8574A"));
        QCOMPARE(chbEnabled->text(), QStringLiteral("Auto Write Off"));
        QCOMPARE(chbReadBack->text(), QStringLiteral("Auto Readback Off"));
        QCOMPARE(chbReadBack->palette().color(QPalette::WindowText), colourByName(QStringLiteral("clRed")));
        chbReadBack->setChecked(true);
        QCOMPARE(chbReadBack->text(), QStringLiteral("Auto Readback On"));
        QCOMPARE(chbReadBack->palette().color(QPalette::WindowText), colourByName(QStringLiteral("clGreen")));
        // left.autoWriteOn() follows chbEnabled, not the readback box, and checking it leaves the
        // right panel's own box off.
        QVERIFY(!left.autoWriteOn()); // the readback switch is not the Auto Write box
        chbEnabled->setChecked(true);
        QVERIFY(left.autoWriteOn() && !right.autoWriteOn());

        // The refused byte is counted over the whole transcript from 0 (40, 5A, 7C, 5A). So only
        // the right panel's data byte is nacked, giving DataNack, a "*" after it and the red
        // message in panel 0.
        ctx->adapter.refuseByte(3);
        const std::uint8_t byte[] = { 0x5A };
        QCOMPARE(left.bus().WriteDirectAt(left.address(), byte), Status::Ok);
        QCOMPARE(right.bus().WriteDirectAt(right.address(), byte), Status::DataNack);
        QCOMPARE(ctx->adapter.transcript(), "S 40 5A P S 7C 5A* P");
        QCOMPARE(ctx->panel0(), centered("clRed", "Data not acknowledged"));

        // A panel's conversion error reaches the prompter as an invalid-integer message quoting
        // the text.
        right.conversionError(QStringLiteral("$"));
        QCOMPARE(ctx->prompter.asked.back().text, QStringLiteral("'$' is not a valid integer value"));
    }

    void aWindowWithOneChipListsItAsItsOnlySimulatedChip()
    {
        OneChipWindow one(ctx->context);
        const auto chips = one.simulatedChips();
        QCOMPARE(chips.size(), 1);
        QCOMPARE(chips.front().model, QStringLiteral("PCA9554"));
        QCOMPARE(chips.front().address, 0x4A);
        // A plain DeviceWindow, without the overrides, lists no simulated chip.
        QVERIFY(DeviceWindow(ctx->context).simulatedChips().isEmpty());
    }
};

// QTEST_MAIN builds the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(PanelWidgetsTest)
#include "panel_widgets_test.moc"

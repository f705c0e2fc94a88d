/*
 * Drives the User Definable Device window through a test rig and checks three things: its register
 * editors (slider, bits, spin), its Define and Edit Register dialogs, and what each action writes
 * to the simulated bus. Each test opens a fresh window with u.open(). Editors are made by
 * selecting a register and pressing a button, and the test then takes the last entry of the
 * window's editor list. Bus traffic is compared as a transcript string, status text as panel 0
 * markup, and refusals by the last text the prompter was asked.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

#include "user_device_rig.h"
#include "userdevice/define_dialog.h"
#include "userdevice/edit_cell_dialog.h"
#include "userdevice/value_editors.h"
#include "widgets/auto_write_box.h"

using namespace tw;

class UserDeviceEditorsTest : public QObject {
    Q_OBJECT

    test::UserDeviceRig u;

    // Selects register r, clicks the named button and returns the newest editor cast to Editor.
    // The result is null when the editor list is empty or its last entry is not an Editor, which
    // is how a refused creation shows up in the tests.
    template <typename Editor>
    Editor* create(int r, const char* button)
    {
        u.w->selectRegister(r);
        u.click(button);
        const QList<RegisterEditor*> editors = u.w->editors();
        return editors.isEmpty() ? nullptr : qobject_cast<Editor*>(editors.last());
    }
    TfrmDefine* defineDialog() const { return u.w->findChild<TfrmDefine*>(); }
    // Focuses the field and selects all of it, so the typed text replaces the old contents key by
    // key. The field's handlers therefore see each intermediate text, such as "2" before "25".
    void type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

private slots:
    void initTestCase() { test::isolateSettings(); }
    // The window pointer is cleared once the rig stops, so no later test reaches the previous
    // test's window through u.w.
    void cleanup()
    {
        u.rig.stop();
        u.w = nullptr;
    }

    // 200 is 0xC8, so with Auto Write on the slider writes register 0x12 at address A0 as "S A0 12
    // C8 P". Register 0 is selected just before the move, so currentRegister reading 0x12 shows
    // the write moved the selection back to the edited cell.
    void sliderTo200WritesTheRegisterAndSelectsItsCell()
    {
        u.open();
        auto* slider = create<TfrmSlider>(0x12, "btnSlider");
        QVERIFY(slider);
        QCOMPARE(slider->windowTitle(), QStringLiteral("0x12"));
        QCOMPARE(test::control<QLabel>(slider, QStringLiteral("lblRegName"))->text(), QStringLiteral("Undefined Register"));
        QCOMPARE(u.bus(), std::string());  // creating it writes nothing
        slider->autoWrite()->click();
        QCOMPARE(slider->autoWrite()->text(), QStringLiteral("Auto Write On"));
        u.w->selectRegister(0);
        test::control<QSlider>(slider, QStringLiteral("Slider"))->setValue(200);
        QCOMPARE(u.bus(), "S A0 12 C8 P");
        QCOMPARE(u.w->definition().value(0x12), QStringLiteral("C8"));
        QCOMPARE(u.w->currentRegister(), 0x12);
        QVERIFY(u.w->modified());
    }

    // The digits read from edtDigit7 down to edtDigit0, so 0x0F shows as 00001111. Clicking digit
    // 7 sets the top bit, turning the cell into 0x8F.
    void bitsEditorTogglesABit()
    {
        u.open();
        u.w->definition().setValue(3, QStringLiteral("0F"));
        auto* bits = create<TfrmBits>(3, "btnBits");
        QVERIFY(bits);
        QString shown;
        for (int bit = 7; bit >= 0; --bit)
            shown += test::control<QLineEdit>(bits, QStringLiteral("edtDigit%1").arg(bit))->text();
        QCOMPARE(shown, QStringLiteral("00001111"));
        QTest::mouseClick(test::control<QLineEdit>(bits, QStringLiteral("edtDigit7")), Qt::LeftButton);
        QCOMPARE(test::control<QLineEdit>(bits, QStringLiteral("edtDigit7"))->text(), QStringLiteral("1"));
        QCOMPARE(u.w->definition().value(3), QStringLiteral("8F"));
        QCOMPARE(u.bus(), std::string());  // Auto Write is off
    }

    // The cell starts at FE. One step up gives FF and writes it once. A second step is held at 255
    // and adds nothing to the transcript.
    void spinEditorStaysInsideAByteAndWritesOncePerArrow()
    {
        u.open();
        u.w->definition().setValue(1, QStringLiteral("FE"));
        auto* spin = create<TfrmSpin>(1, "btnSpin");
        QVERIFY(spin);
        auto* box = test::control<QSpinBox>(spin, QStringLiteral("spnRegister"));
        spin->autoWrite()->click();
        box->stepUp();
        QCOMPARE(test::control<QLabel>(spin, QStringLiteral("lblSpin"))->text(), QStringLiteral("0xFF"));
        box->stepUp();
        QCOMPARE(box->value(), 255);
        QCOMPARE(u.bus(), "S A0 01 FF P");
        u.w->definition().setValue(1, QStringLiteral("00"));
        // FormActivate rereads the cell, so the box follows the 00 put straight into the
        // definition without sending anything.
        spin->FormActivate();
        QCOMPARE(box->value(), 0);
        box->stepDown();
        QCOMPARE(box->value(), 0);
        QCOMPARE(u.bus(), "S A0 01 FF P");  // the refresh and the stop at 0 wrote nothing
    }

    void aRefusedWriteSwitchesOnlyThatEditorsAutoWriteOff()
    {
        u.open();
        auto* first = create<TfrmSlider>(2, "btnSlider");
        auto* second = create<TfrmSpin>(2, "btnSpin");
        first->autoWrite()->click();
        second->autoWrite()->click();
        u.rig.ctx->adapter.refuseByte(1);  // the register byte
        // The adapter refuses the register byte, so the transfer ends after 02 (marked *). Panel 0
        // then shows the text for that code and only the slider's Auto Write turns off, while the
        // cell still takes 09.
        test::control<QSlider>(first, QStringLiteral("Slider"))->setValue(9);
        QCOMPARE(u.bus(), "S A0 02* P");
        QCOMPARE(u.panel0(), u.codeText(2));
        QVERIFY(!first->autoWrite()->isChecked());
        QCOMPARE(first->autoWrite()->text(), QStringLiteral("Auto Write Off"));
        QVERIFY(second->autoWrite()->isChecked());
        QCOMPARE(u.w->definition().value(2), QStringLiteral("09"));  // the cell keeps the value

        // An address field without an address sends nothing.
        u.w->setAddressText(QStringLiteral("A"));
        // FormActivate reloads 09 from the cell, so the step up gives 0A in the cell even though
        // nothing reaches the bus.
        second->FormActivate();
        test::control<QSpinBox>(second, QStringLiteral("spnRegister"))->stepUp();
        QCOMPARE(u.w->definition().value(2), QStringLiteral("0A"));
        QCOMPARE(u.bus(), "S A0 02* P");
        QCOMPARE(u.panel0(), test::UserDeviceRig::red(QStringLiteral(" Invalid address")));
    }

    // 0x81 is 10000001, so once activated the bits editor shows 1 in digit 7 and 0 in digit 1.
    // Auto Write was never switched on, so the bus stays empty throughout.
    void anotherEditorOfTheRegisterShowsTheNewValueWhenActivated()
    {
        u.open();
        auto* slider = create<TfrmSlider>(4, "btnSlider");
        auto* bits = create<TfrmBits>(4, "btnBits");
        test::control<QSlider>(slider, QStringLiteral("Slider"))->setValue(0x81);
        bits->FormActivate();
        QCOMPARE(test::control<QLineEdit>(bits, QStringLiteral("edtDigit7"))->text(), QStringLiteral("1"));
        QCOMPARE(test::control<QLineEdit>(bits, QStringLiteral("edtDigit1"))->text(), QStringLiteral("0"));
        // A cell emptied meanwhile leaves the control as it was, without a message.
        u.w->definition().setValue(4, QString());
        slider->FormActivate();
        QCOMPARE(test::control<QSlider>(slider, QStringLiteral("Slider"))->value(), 0x81);
        QVERIFY(u.rig.ctx->prompter.asked.empty());
        QCOMPARE(u.bus(), std::string());
    }

    // Only registers 0 and 1 are defined. Register 0 holds "XX", which is not hex, so the slider
    // is refused with a red panel message. Register 5 lies past the defined range, so the refusal
    // goes to the prompter instead.
    void noEditorOnACellWithoutAValueOrAnUndefinedRegister()
    {
        u.open();
        u.define({QStringLiteral("XX"), QStringLiteral("10")});
        QVERIFY(!create<TfrmSlider>(0, "btnSlider"));
        QCOMPARE(u.panel0(), test::UserDeviceRig::red(QStringLiteral("Register 0x00 holds no hex value for a control")));
        QVERIFY(!create<TfrmSlider>(5, "btnSlider"));
        QCOMPARE(u.rig.ctx->prompter.asked.back().text, QStringLiteral("Cannot edit an undefined cell"));
    }

    // While Edit Current Device is open the File menu is disabled. Closing a modified window with
    // No queued as the prompter's answer succeeds, and after settle() every QPointer is null,
    // showing both editors and the dialog were deleted.
    void closingTheWindowClosesItsEditorsAndDialogs()
    {
        u.open();
        QPointer<RegisterEditor> slider = create<TfrmSlider>(0, "btnSlider");
        QPointer<RegisterEditor> bits = create<TfrmBits>(0, "btnBits");
        u.w->mnuEditCurrentDeviceClick();
        QPointer<TfrmDefine> define = defineDialog();
        QVERIFY(define);
        QVERIFY(!u.w->fileMenu()->isEnabled());
        u.rig.ctx->prompter.answers = {QMessageBox::No};
        u.w->setModified();
        QVERIFY(u.w->closeWindow());
        test::FrameRig::settle();
        QVERIFY(!slider);
        QVERIFY(!bits);
        QVERIFY(!define);
    }

    // Rows are set before the count is typed: row 19 with an empty value, row 1 with 7, and row 30
    // beyond the new count. Typing 20 leaves rows 0..19 shown, fills row 19 with FF and keeps row
    // 30's text.
    void defineNewDeviceOfTwentyRegisters()
    {
        u.open();
        u.w->mnuDefineClick();
        TfrmDefine* d = defineDialog();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Define New Device"));
        QVERIFY(u.w->fileMenu()->isEnabled());
        auto* spin = test::control<QLineEdit>(d, QStringLiteral("edtSpin"));
        d->table().setRow(19, QStringLiteral("Last"), QString());
        d->table().setRow(1, QString(), QStringLiteral("7"));
        d->table().setRow(30, QStringLiteral("Hidden"), QStringLiteral("33"));
        type(spin, QStringLiteral("20"));
        QCOMPARE(d->table().rowCount(), 20);
        QCOMPARE(d->table().value(19), QStringLiteral("FF"));  // an empty value of a shown row becomes FF
        QCOMPARE(d->table().description(30), QStringLiteral("Hidden"));  // hidden rows keep their texts
        // Row 19's value is emptied again after the count change, yet after OK the definition
        // still holds FF for it.
        d->table().setRow(19, QStringLiteral("Last"), QString());
        test::control<QLineEdit>(d, QStringLiteral("edtName"))->setText(QStringLiteral("Twenty"));
        test::control<QPushButton>(d, QStringLiteral("btnOK"))->click();
        test::FrameRig::settle();
        QVERIFY(!defineDialog());
        DeviceDefinition& def = u.w->definition();
        // With 20 registers the highest index is 19, and the stgMemory grid model has two rows.
        QCOMPARE(def.maxRegister(), 19);
        QCOMPARE(test::control<QTableView>(u.w, QStringLiteral("stgMemory"))->model()->rowCount(), 2);
        QCOMPARE(def.value(1), QStringLiteral("07"));
        QCOMPARE(def.value(19), QStringLiteral("FF"));
        QCOMPARE(def.description(19), QStringLiteral("Last"));
        QCOMPARE(def.description(1), QStringLiteral("Undefined Register"));
        // Register 20 is past maxRegister, so it has no value and paints Undefined, while register
        // 16 paints WhiteBand.
        QCOMPARE(def.value(20), QString());
        QCOMPARE(def.paint(20), CellPaint::Undefined);
        QCOMPARE(def.paint(16), CellPaint::WhiteBand);
        QCOMPARE(u.w->windowTitle(), QStringLiteral("Twenty"));
        QCOMPARE(def.storedName(), QStringLiteral("Twenty"));
        // Accepting the new definition leaves the window's address field at AE, the same value an
        // emptied dialog address field returns to.
        QCOMPARE(u.w->addressField()->text(), QStringLiteral("AE"));
        QVERIFY(u.w->modified());
    }

    // Both 0 and 300 are rejected, with differently worded prompts, and the table keeps its 256
    // rows.
    void registerCountAndFillRules()
    {
        u.open();
        u.w->mnuDefineClick();
        TfrmDefine* d = defineDialog();
        auto* spin = test::control<QLineEdit>(d, QStringLiteral("edtSpin"));
        spin->setText(QStringLiteral("0"));
        QCOMPARE(u.rig.ctx->prompter.asked.back().text, QStringLiteral("Please enter a number between 1 and 256"));
        QCOMPARE(d->table().rowCount(), 256);
        spin->setText(QStringLiteral("300"));
        QCOMPARE(u.rig.ctx->prompter.asked.back().text, QStringLiteral("Please enter an integer between 1 and 256"));
        QCOMPARE(d->table().rowCount(), 256);
        // "25" typed over "256" passes through "2" without losing the descriptions below.
        d->table().setDescription(200, QStringLiteral("Kept"));
        type(spin, QStringLiteral("25"));
        QCOMPARE(d->table().rowCount(), 25);
        // The down and up buttons move the count text by one, 25 to 24 and back to 25.
        d->spnRegistersDownClick();
        QCOMPARE(spin->text(), QStringLiteral("24"));
        d->spnRegistersUpClick();
        QCOMPARE(d->table().rowCount(), 25);
        type(spin, QStringLiteral("256"));
        // Row 200's description survived shrinking to 25 rows and growing back to 256.
        QCOMPARE(d->table().description(200), QStringLiteral("Kept"));

        // Answering No to the fill question leaves the values at FF; the question shows the typed
        // "3c" in upper case. Answering Yes fills every row, including row 255, with 5A.
        auto* fill = test::control<QLineEdit>(d, QStringLiteral("edtFill"));
        u.rig.ctx->prompter.answers = {QMessageBox::No};
        type(fill, QStringLiteral("3c"));
        QCOMPARE(u.rig.ctx->prompter.asked.back().text, QStringLiteral("Are you sure you want to set all the values to 3C?"));
        QCOMPARE(d->table().value(0), QStringLiteral("FF"));
        u.rig.ctx->prompter.answers = {QMessageBox::Yes};
        type(fill, QStringLiteral("5A"));
        QCOMPARE(d->table().value(255), QStringLiteral("5A"));

        // On leaving the address field, an emptied field is restored to AE and a typed 5 comes
        // back as 04.
        auto* address = test::control<QLineEdit>(d, QStringLiteral("edtAddress"));
        address->clear();
        d->edtAddressExit();
        QCOMPARE(address->text(), QStringLiteral("AE"));
        address->setText(QStringLiteral("5"));
        d->edtAddressExit();
        QCOMPARE(address->text(), QStringLiteral("04"));
    }

    // The dialog is loaded from the current device: the stored name, a count of 2 and the cell
    // values. The address and row 0 are then changed, and Cancel must discard both. The menus come
    // back, the address stays A0, register 0 keeps 12 and the window stays unmodified.
    void cancelChangesNothingAndEditingDisablesTheMenus()
    {
        u.open();
        u.define({QStringLiteral("12"), QStringLiteral("34")});
        u.w->definition().setStoredName(QStringLiteral("Stored"));
        u.w->mnuEditCurrentDeviceClick();
        TfrmDefine* d = defineDialog();
        QCOMPARE(d->windowTitle(), QStringLiteral("Edit Current Device"));
        QCOMPARE(test::control<QLineEdit>(d, QStringLiteral("edtName"))->text(), QStringLiteral("Stored"));
        QCOMPARE(test::control<QLineEdit>(d, QStringLiteral("edtSpin"))->text(), QStringLiteral("2"));
        QCOMPARE(d->table().value(1), QStringLiteral("34"));
        QVERIFY(!u.w->fileMenu()->isEnabled());
        QVERIFY(!u.w->windowMenus().first()->isEnabled());
        test::control<QLineEdit>(d, QStringLiteral("edtAddress"))->setText(QStringLiteral("C0"));
        d->table().setRow(0, QStringLiteral("x"), QStringLiteral("99"));
        test::control<QPushButton>(d, QStringLiteral("btnCancel"))->click();
        test::FrameRig::settle();
        QVERIFY(u.w->fileMenu()->isEnabled());
        QVERIFY(u.w->windowMenus().first()->isEnabled());
        QCOMPARE(u.w->addressField()->text(), QStringLiteral("A0"));
        QCOMPARE(u.w->definition().value(0), QStringLiteral("12"));
        QVERIFY(!u.w->modified());
    }

    // Edit Register opens for register 0x01 and disables the File menu while it is open. On OK a
    // default of 7 is stored padded as 07, and the description appears in the window's
    // lblRegister.
    void editCurrentRegister()
    {
        u.open();
        u.define({QStringLiteral("12"), QStringLiteral("34")});
        u.w->selectRegister(1);
        u.w->mnuEditCurrentCellClick();
        auto* e = u.w->findChild<TfrmEditCell*>();
        QVERIFY(e);
        QCOMPARE(e->windowTitle(), QStringLiteral("Edit Register"));
        QCOMPARE(test::control<QLabel>(e, QStringLiteral("lblRegister"))->text(), QStringLiteral("Register 0x01"));
        QVERIFY(!u.w->fileMenu()->isEnabled());
        test::control<QLineEdit>(e, QStringLiteral("edtDefault"))->setText(QStringLiteral("7"));
        test::control<QLineEdit>(e, QStringLiteral("edtDescription"))->setText(QStringLiteral("Status"));
        test::control<QPushButton>(e, QStringLiteral("btnOK"))->click();
        test::FrameRig::settle();
        QCOMPARE(u.w->definition().value(1), QStringLiteral("07"));
        QCOMPARE(test::control<QLabel>(u.w, QStringLiteral("lblRegister"))->text(), QStringLiteral("Register 0x01: Status"));
        QVERIFY(u.w->fileMenu()->isEnabled());
        QVERIFY(u.w->modified());

        // Register 9 lies past the two defined registers, so editing it is refused through the
        // prompter.
        u.w->selectRegister(9);
        u.w->mnuEditCurrentCellClick();
        QCOMPARE(u.rig.ctx->prompter.asked.back().text, QStringLiteral("Cannot edit an undefined cell"));
    }
};

QTEST_MAIN(UserDeviceEditorsTest)
#include "user_device_editors_test.moc"

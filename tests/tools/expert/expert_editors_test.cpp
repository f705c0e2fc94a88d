// The Message Editor and the Sequence Editor, opened from Expert Mode the way a
// user opens them and driven by their control names: what a row opens as, what
// comes back when the editor closes, the keys the cells take, and the limit.
#include "expert_rig.h"
#include "tools/expert/cell_row_grid.h"
#include "tools/expert/message_editor.h"
#include "tools/expert/sequence_editor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

using namespace tw;
using test::fields;

// Qt Test case: init opens a fresh ExpertRig before each test and cleanup stops it, so editors and
// rows never carry over from one test to the next.
class ExpertEditorsTest : public QObject {
    Q_OBJECT

    test::ExpertRig x;

    // The Message Editor for message n, opened by a double-click on its row.
    TfrmEditor* edit(int n)
    {
        auto* grid = test::control<QTableView>(x.w, QStringLiteral("grdData"));
        // Message n is row n - 1; the click lands in the centre of column 4 of that row.
        const QPoint cell = grid->visualRect(grid->model()->index(n - 1, 4)).center();
        // What the window system sends for a double-click: press, release, double-click, release.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell);
        // The editor is fetched from the window after the clicks. The test stops unless the editor
        // is shown and becomes active.
        TfrmEditor* editor = x.w->messageEditor();
        if (!editor || !editor->isVisible() || !active(editor))
            qFatal("the Message Editor did not open");
        return editor;
    }
    // The editor takes the keys once the application has seen it activated.
    static bool active(QWidget* editor)
    {
        // qWaitFor polls until the editor is the active window or the wait runs out; a false
        // result makes the callers stop the test.
        return QTest::qWaitFor([editor] { return editor->isActiveWindow(); });
    }
    template <typename T = QWidget> static T* in(QWidget* editor, const char* name)
    {
        return test::control<T>(editor, QString::fromLatin1(name));
    }
    static CellRowGrid* cells(QWidget* editor, const char* name) { return in<CellRowGrid>(editor, name); }
    static void closeWith(QWidget* editor) { in<QPushButton>(editor, "btnClose")->click(); }
    // Types into cell i the way a user does: select it, type, the cell editor opens.
    static void type(CellRowGrid* grid, int i, const QString& keys)
    {
        // Focus goes to the grid first, so the first key reaches it and opens a cell editor. Each
        // later key is sent through focusIn to whatever widget then holds the focus.
        grid->setFocus();
        grid->setCurrentCell(0, i);
        for (const QChar c : keys)
            QTest::keyClick(focusIn(grid), c.toLatin1());
    }
    static void press(CellRowGrid* grid, Qt::Key key) { QTest::keyClick(focusIn(grid), key); }
    // The grid, or the cell editor in it that has the focus.
    static QWidget* focusIn(CellRowGrid* grid)
    {
        QWidget* focus = QApplication::focusWidget();
        // A focused widget outside the grid is ignored, so keys never leak into another control.
        return focus && grid->isAncestorOf(focus) ? focus : grid;
    }

    TfrmSequenceEditor* sequenceEditor()
    {
        // A double-click on the sequence line opens the Sequence Editor, as it does for a user.
        QTest::mouseDClick(test::control<QLineEdit>(x.w, QStringLiteral("edtSequence")), Qt::LeftButton);
        TfrmSequenceEditor* editor = x.w->sequenceEditor();
        if (!editor || !editor->isVisible() || !active(editor))
            qFatal("the Sequence Editor did not open");
        return editor;
    }

private slots:
    void initTestCase() { test::isolateSettings(); }
    void init() { x.open(); }
    void cleanup() { x.stop(); }

    // ---- Message Editor ----

    void emptyRowOpensWithDefaultsAndClosesIntoTheRow()
    {
        // The test takes row 3 as empty at the start, so the editor shows the defaults. Closing
        // writes those defaults into the row.
        TfrmEditor* e = edit(3);
        QVERIFY(e->isWindow());
        QCOMPARE(e->windowTitle(), QStringLiteral("Message Editor - Msg # 3"));
        QCOMPARE(in<QLineEdit>(e, "edtAddress")->text(), QStringLiteral("A0"));
        QCOMPARE(in<QComboBox>(e, "cmbRW")->currentText(), QStringLiteral("Write"));
        QCOMPARE(in<QSpinBox>(e, "spnBytes")->value(), 1);
        QCOMPARE(cells(e, "grdWrite")->cells(), QStringList({ "FF" }));
        QCOMPARE(in<QComboBox>(e, "cmbStop")->currentText(), QStringLiteral("Yes"));
        QCOMPARE(in<QLineEdit>(e, "edtDelay")->text(), QStringLiteral("0"));
        QVERIFY(x.w->changed());
        closeWith(e);
        QVERIFY(!e->isVisible());
        QCOMPARE(x.row(3), fields("A0", "Write", "FF", "Yes", "0"));
    }

    void rowComesBackAsItWent_data()
    {
        QTest::addColumn<QString>("data");
        QTest::newRow("four tokens") << QStringLiteral("00,12,TH,34");
        QTest::newRow("read places") << QStringLiteral("XX,XX,PL");
        QTest::newRow("restart") << QStringLiteral("00,ST,A1,PH");
    }
    void rowComesBackAsItWent()
    {
        QFETCH(QString, data);
        const expert::MessageFields row { QStringLiteral("42"), QStringLiteral("Read"), data, QStringLiteral("No"),
            QStringLiteral("250"), QStringLiteral("my note") };
        x.setRow(1, row);
        TfrmEditor* e = edit(1);
        // Each token takes three characters with its comma, except the last one: "00,12,TH,34" has
        // 11 characters, and (11 + 1) / 3 gives 4 cells.
        QCOMPARE(cells(e, "grdWrite")->cellCount(), static_cast<int>((data.size() + 1) / 3));
        closeWith(e);
        QCOMPARE(x.row(1), row);
    }

    void typedCellsAreCompleted_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("data");
        QTest::newRow("5") << QStringLiteral("5") << QStringLiteral("05");
        QTest::newRow("a") << QStringLiteral("a") << QStringLiteral("0A");
        QTest::newRow("3c") << QStringLiteral("3c") << QStringLiteral("3C");
        QTest::newRow("letters dropped") << QStringLiteral("xG7") << QStringLiteral("07");
    }
    void typedCellsAreCompleted()
    {
        QFETCH(QString, typed);
        QFETCH(QString, data);
        TfrmEditor* e = edit(1);
        auto* grid = cells(e, "grdWrite");
        // The first cell is emptied, so only the typed keys make its value. In the "xG7" row the
        // non-hex letters are dropped and the 7 is padded to 07.
        grid->setCell(0, QString());
        type(grid, 0, typed);
        // Closed by the close box: nothing else leaves the cell first.
        e->close();
        QCOMPARE(x.row(1).data, data);
    }

    void tabCompletesTheCellItLeaves()
    {
        TfrmEditor* e = edit(1);
        in<QSpinBox>(e, "spnBytes")->setValue(3);
        auto* grid = cells(e, "grdWrite");
        // With three bytes, typing 7 and pressing Tab completes cell 0 to 07. The second Tab
        // leaves the empty cell 1, which becomes 00. Cell 2 stays empty in the grid but is written
        // back as FF.
        type(grid, 0, QStringLiteral("7"));
        press(grid, Qt::Key_Tab);
        press(grid, Qt::Key_Tab);
        QCOMPARE(grid->cells(), QStringList({ "07", "00", "" }));
        closeWith(e);
        QCOMPARE(x.row(1).data, QStringLiteral("07,00,FF"));
    }

    void fewerBytesThanTokensKeepsTheFirst()
    {
        x.setRow(1, fields("A0", "Write", "00,12,TH,34"));
        TfrmEditor* e = edit(1);
        in<QSpinBox>(e, "spnBytes")->setValue(2);
        QCOMPARE(cells(e, "grdWrite")->cellCount(), 2);
        closeWith(e);
        QCOMPARE(x.row(1).data, QStringLiteral("00,12"));
    }

    void tokenButtonsWriteTheCurrentCell()
    {
        TfrmEditor* e = edit(1);
        in<QSpinBox>(e, "spnBytes")->setValue(6);
        auto* grid = cells(e, "grdWrite");
        const std::array<const char*, 5> buttons { "btnTrigHigh", "btnTrigLow", "btnPulseHigh", "btnPulseLow",
            "btnRestart" };
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
            // Cell 0 keeps its FF, and cells 1 to 5 get the five tokens in button order.
            grid->setCurrentCell(0, i + 1);
            in<QPushButton>(e, buttons.at(static_cast<std::size_t>(i)))->click();
        }
        closeWith(e);
        QCOMPARE(x.row(1).data, QStringLiteral("FF,TH,TL,PH,PL,ST"));
    }

    void addressAndDelayFields()
    {
        TfrmEditor* e = edit(1);
        auto* address = in<QLineEdit>(e, "edtAddress");
        address->clear();
        address->setFocus();
        // Only the hex digits of "g-4e" are taken, and they are raised to upper case.
        QTest::keyClicks(address, QStringLiteral("g-4e"));
        QCOMPARE(address->text(), QStringLiteral("4E"));
        address->clear();
        QTest::keyClicks(address, QStringLiteral("7"));
        auto* delay = in<QLineEdit>(e, "edtDelay");
        delay->setFocus(); // leaving the address completes it
        QCOMPARE(address->text(), QStringLiteral("07"));
        QCOMPARE(delay->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(delay->maxLength(), 4);
        delay->selectAll();
        // maxLength of 4 drops the fifth digit. Escape then puts back the 0 the field opened with.
        QTest::keyClicks(delay, QStringLiteral("12345"));
        QCOMPARE(delay->text(), QStringLiteral("1234"));
        QTest::keyClick(delay, Qt::Key_Escape);
        QCOMPARE(delay->text(), QStringLiteral("0"));
        delay->setText(QStringLiteral("75"));
        auto* notes = in<QLineEdit>(e, "edtNotes");
        notes->setFocus();
        // The slash is refused in the notes, but the space is kept.
        QTest::keyClicks(notes, QStringLiteral("a/b c"));
        QCOMPARE(notes->text(), QStringLiteral("ab c"));
        // Index 1 is Read in cmbRW and No in cmbStop, as the expected row shows.
        in<QComboBox>(e, "cmbRW")->setCurrentIndex(1);
        in<QComboBox>(e, "cmbStop")->setCurrentIndex(1);
        closeWith(e);
        QCOMPARE(x.row(1), fields("07", "Read", "FF", "No", "75", "ab c"));
    }

    void editorIsHiddenReusedAndFollowsItsRow()
    {
        x.setRow(2, fields("42", "Write", "01"));
        TfrmEditor* e = edit(2);
        // A row inserted above meanwhile: the edit still goes to message "42".
        x.select(1);
        x.w->btnAddRowClick();
        x.w->btnAddRowClick();
        in<QLineEdit>(e, "edtAddress")->setText(QStringLiteral("44"));
        closeWith(e);
        QCOMPARE(x.row(4).address, QStringLiteral("44"));
        QVERIFY(x.row(2).isEmpty());
        QCOMPARE(edit(1), e);
    }

    void doubleClickOnAnotherRowMovesTheEditor()
    {
        x.setRow(1, fields("11", "Write", "01"));
        x.setRow(2, fields("22", "Write", "02"));
        TfrmEditor* e = edit(1);
        in<QLineEdit>(e, "edtAddress")->setText(QStringLiteral("33"));
        // Opening another row first writes the open edit back into row 1, then loads row 2 into
        // the same editor and retitles it.
        edit(2);
        QCOMPARE(x.row(1).address, QStringLiteral("33"));
        QCOMPARE(e->windowTitle(), QStringLiteral("Message Editor - Msg # 2"));
        QCOMPARE(in<QLineEdit>(e, "edtAddress")->text(), QStringLiteral("22"));
    }

    void hexKeyInTheGridOpensTheEditor()
    {
        auto* grid = test::control<QTableView>(x.w, QStringLiteral("grdData"));
        grid->setFocus();
        // G is not a hex key and opens nothing; B is a hex key and opens the editor.
        QTest::keyClick(grid, Qt::Key_G);
        QVERIFY(!x.w->messageEditor());
        QTest::keyClick(grid, Qt::Key_B);
        QVERIFY(x.w->messageEditor() && x.w->messageEditor()->isVisible());
    }

    void editorGoesWithTheWindow()
    {
        QPointer<TfrmEditor> e = edit(1);
        // Closing all windows takes the editor with them. settle runs the deferred deletes, which
        // is what nulls the QPointer.
        x.w->mnuCloseAllClick();
        test::FrameRig::settle();
        QVERIFY(e.isNull());
    }

    void newHidesTheEditorWithoutWritingBack()
    {
        TfrmEditor* e = edit(1);
        // The No answers the question btnNewClick asks. The editor is hidden, and row 1 stays
        // empty because nothing is written back.
        x.ctx().prompter.answers = { QMessageBox::No };
        x.w->btnNewClick();
        QVERIFY(!e->isVisible());
        QVERIFY(x.row(1).isEmpty());
    }

    // ---- Sequence Editor ----

    void sequenceOpensAsCellsAndClosesAsText()
    {
        TfrmSequenceEditor* s = sequenceEditor();
        QCOMPARE(s->windowTitle(), QStringLiteral("Sequence Editor"));
        auto* grid = cells(s, "grdSequencer");
        // The grid always has 64 cells. The rig's sequence 01 to 10 fills the first ten, and the
        // eleventh is empty.
        QCOMPARE(grid->cellCount(), 64);
        QCOMPARE(
            grid->cells().mid(0, 11), QStringList({ "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "" }));
        grid->clearCells();
        type(grid, 0, QStringLiteral("3"));
        type(grid, 1, QStringLiteral("12"));
        type(grid, 2, QStringLiteral("7"));
        closeWith(s);
        QVERIFY(!s->isVisible());
        QCOMPARE(x.text("edtSequence"), QStringLiteral("03,12,07"));
        QVERIFY(x.w->changed());
    }

    void skippedCellsLeaveNoGap()
    {
        TfrmSequenceEditor* s = sequenceEditor();
        auto* grid = cells(s, "grdSequencer");
        grid->clearCells();
        // setCell fills the cells without typing. The 0, the 00 and the untouched cell 3 are all
        // skipped, so only 05 and 06 remain.
        grid->setCell(0, QStringLiteral("5"));
        grid->setCell(1, QStringLiteral("0"));
        grid->setCell(2, QStringLiteral("00"));
        grid->setCell(4, QStringLiteral("6"));
        closeWith(s);
        QCOMPARE(x.text("edtSequence"), QStringLiteral("05,06"));
    }

    void aboveSixtyFourShowsTheLimitAndChangesNothing()
    {
        TfrmSequenceEditor* s = sequenceEditor();
        auto* grid = cells(s, "grdSequencer");
        // A 70 in cell 3 is above the limit. Closing shows the limit message through the prompter,
        // keeps the editor open, and leaves the text and the changed flag as they were.
        grid->setCell(3, QStringLiteral("70"));
        closeWith(s);
        QVERIFY(s->isVisible());
        QCOMPARE(x.ctx().prompter.asked.back().text, QStringLiteral("The maximum Msg #\nis 64 in the Sequencer"));
        QCOMPARE(x.text("edtSequence"), QStringLiteral("01,02,03,04,05,06,07,08,09,10"));
        QVERIFY(!x.w->changed());
        // The close box is held back the same way.
        s->close();
        QVERIFY(s->isVisible());
    }

    void onlyDigitsTypeIntoTheSequence()
    {
        TfrmSequenceEditor* s = sequenceEditor();
        auto* grid = cells(s, "grdSequencer");
        grid->clearCells();
        // Only the digit of "a1-" is taken into the cell; the cell still reads 1 after the
        // Backspace.
        type(grid, 0, QStringLiteral("a1-"));
        press(grid, Qt::Key_Backspace);
        QCOMPARE(grid->cell(0), QStringLiteral("1"));
    }

    void sequenceEditorIsReusedAndKeepsItsCellsForAnEmptySequence()
    {
        TfrmSequenceEditor* s = sequenceEditor();
        auto* grid = cells(s, "grdSequencer");
        grid->clearCells();
        // An empty sequence clears the text field. Yet the reopened editor is the same object and
        // still shows the 09 set after closing, so the empty text did not reload its cells.
        closeWith(s);
        QCOMPARE(x.text("edtSequence"), QString());
        grid->setCell(0, QStringLiteral("09"));
        QCOMPARE(sequenceEditor(), s);
        QCOMPARE(grid->cell(0), QStringLiteral("09"));
    }
};

// QTEST_MAIN creates the application and runs the private slots. The .moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(ExpertEditorsTest)
#include "expert_editors_test.moc"

#pragma once
// Drives a chip window by its controls' object names, written as data so a
// table row reads like what the user does:
//   "check chbEnabled"   "uncheck chbEnabled"   "click btnPCF8574Write"
//   "click chb74P7"      (a bit box)            "pick rdgPCF8574 7" (radio item, combo item)
//   "type edtWrite 5A"   "leave edtWrite"       "clear edtWrite"    "set edtWriteL A5"
//   "move trbBright 5"   (a slider)
// and reads back what a control shows as text: an LED display or field its
// text, a radio group its item number, a combo its item text, a group its title, "bits:chb74P"
// the byte the boxes chb74P0..chb74P7 show (as many boxes as there are).
#include "support/frame_rig.h"
#include "widgets/hex_field.h"
#include "widgets/led.h"
#include "widgets/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractSlider>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>
#include <functional>

// What a table row does to the scripted bus before its steps.
using Script = std::function<void(tw::ScriptedAdapter&)>;
Q_DECLARE_METATYPE(Script)

namespace tw::test {

// A frame on a test context with every window class there is: open() launches
// a Device menu item the way the menu does, activate() clicks into a window.
struct WindowRig {
    FrameRig rig;
    WindowRegistry registry;
    DeviceWindow* w = nullptr;

    void setUp()
    {
        isolateSettings();
        registerWindows(registry);
    }
    void open(const char* item, bool simulated = false)
    {
        w = rig.open(registry, QString::fromLatin1(item), simulated);
    }
    void activate(DeviceWindow* window)
    {
        rig.frame->mdiArea()->setActiveSubWindow(window->subWindow());
        w = window;
    }
    [[nodiscard]] TestContext& ctx() const { return *rig.ctx; }
    [[nodiscard]] QString bus() const { return QString::fromStdString(rig.ctx->adapter.transcript()); }
    // A new window of a Device menu item: its caption, what it shows, and no bus traffic.
    void checkStart(const QString& item, const QString& caption, const QStringList& shown);
    // A table row: opens the item's window, scripts the bus, runs the steps,
    // then compares the transcript, panel 0 and what the controls show.
    void runRow(const QString& item, const Script& script, const QStringList& steps, const QString& transcript,
        const QString& panel, const QStringList& shown);
    // The current row of a table whose columns addRowColumns() made; item is
    // the Device menu item when the table has no column for it.
    void runCurrentRow(const QString& fixedItem = {});
    [[nodiscard]] QStringList messages() const
    {
        QStringList texts;
        for (const auto& asked : rig.ctx->prompter.asked)
            texts << asked.text;
        return texts;
    }
};

inline void runStep(QWidget* window, const QString& step)
{
    const QStringList words = step.split(QLatin1Char(' '));
    const QString& verb = words.at(0);
    QWidget* target = control(window, words.value(1));
    const QString argument = words.value(2);
    if (verb == QLatin1String("check") || verb == QLatin1String("uncheck")) {
        static_cast<QCheckBox*>(target)->setChecked(verb == QLatin1String("check"));
    } else if (verb == QLatin1String("click")) {
        if (auto* button = qobject_cast<QPushButton*>(target))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            static_cast<QAbstractButton*>(target)->click();
    } else if (verb == QLatin1String("pick")) {
        if (auto* group = qobject_cast<RadioGroup*>(target))
            group->clickItem(argument.toInt());
        else
            static_cast<QComboBox*>(target)->setCurrentIndex(argument.toInt());
    } else if (verb == QLatin1String("move")) {
        static_cast<QAbstractSlider*>(target)->setValue(argument.toInt());
    } else if (verb == QLatin1String("type")) {
        target->setFocus();
        QTest::keyClicks(target, argument);
    } else if (verb == QLatin1String("leave")) {
        target->setFocus(); // a field the user leaves had the focus
        target->clearFocus();
    } else if (verb == QLatin1String("clear")) {
        static_cast<QLineEdit*>(target)->clear();
    } else if (verb == QLatin1String("set")) {
        static_cast<QLineEdit*>(target)->setText(argument);
    } else {
        qFatal("unknown step %s", qPrintable(step));
    }
}

inline void runSteps(QWidget* window, const QStringList& steps)
{
    for (const QString& step : steps)
        runStep(window, step);
}

inline QString shown(QWidget* window, const QString& name)
{
    if (name.startsWith(QLatin1String("bits:"))) {
        const QString prefix = name.mid(5);
        int value = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (auto* box = window->findChild<QCheckBox*>(prefix + QString::number(bit)); box && box->isChecked())
                value |= 1 << bit;
        return hex2(static_cast<std::uint8_t>(value));
    }
    QWidget* target = control(window, name);
    if (auto* display = qobject_cast<LedMatrixHex*>(target))
        return display->text();
    if (auto* field = qobject_cast<QLineEdit*>(target))
        return field->text();
    if (auto* group = qobject_cast<RadioGroup*>(target))
        return QString::number(group->itemIndex());
    if (auto* combo = qobject_cast<QComboBox*>(target))
        return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(target))
        return label->text();
    if (auto* box = qobject_cast<QAbstractButton*>(target))
        return box->text();
    if (auto* group = qobject_cast<QGroupBox*>(target))
        return group->title();
    qFatal("cannot read %s", qPrintable(name));
}

// Each expectation is "name=text".
inline void compareShown(QWidget* window, const QStringList& expectations)
{
    for (const QString& expectation : expectations) {
        const QString name = expectation.section(QLatin1Char('='), 0, 0);
        QCOMPARE(name + QLatin1Char('=') + shown(window, name), expectation);
    }
}

inline void WindowRig::checkStart(const QString& item, const QString& caption, const QStringList& shown)
{
    open(qPrintable(item));
    QCOMPARE(w->windowTitle(), caption);
    compareShown(w, shown);
    QCOMPARE(bus(), QString());
}

// The columns of a table of runRow() rows: the menu item (unless the whole
// table has one), steps, script, transcript, panel 0 and what is shown.
inline void addRowColumns(bool withItem = true)
{
    if (withItem)
        QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("transcript");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QStringList>("shown");
}

inline void WindowRig::runCurrentRow(const QString& fixedItem)
{
    QString item = fixedItem;
    if (item.isEmpty())
        item = *static_cast<QString*>(QTest::qData("item", qMetaTypeId<QString>()));
    QFETCH(QStringList, steps);
    QFETCH(Script, script);
    QFETCH(QString, transcript);
    QFETCH(QString, panel);
    QFETCH(QStringList, shown);
    runRow(item, script, steps, transcript, panel, shown);
}

inline void WindowRig::runRow(const QString& item, const Script& script, const QStringList& steps,
    const QString& transcript, const QString& panel, const QStringList& shown)
{
    open(qPrintable(item));
    script(rig.ctx->adapter);
    runSteps(w, steps);
    QCOMPARE(bus(), transcript);
    QCOMPARE(rig.ctx->panel0(), panel);
    compareShown(w, shown);
}

} // namespace tw::test

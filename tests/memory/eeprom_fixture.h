#pragma once
// A frame on a test context with the real window catalog, for driving the
// EEPROM windows through their object names as a user would.
#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "bus/sim/serial_eeprom.h"
#include "memory/large_ee.h"
#include "memory/memory_grid.h"
#include "memory/memory_grid_model.h"
#include "memory/small_ee.h"
#include "shell/launch_table.h"
#include "shell/main_window.h"
#include "services/status_table.h"
#include "support/test_context.h"

namespace tw::test {

struct EepromBench {
    std::unique_ptr<TestContext> ctx;
    WindowRegistry registry;
    std::unique_ptr<TfrmMain> frame;
    QStringList panels;  // every text panel 0 showed, in order

    explicit EepromBench(bool onSimulatedBus = false)
    {
        isolateSettings();
        TfrmSmallEE::resetWriteCycle();
        ctx = std::make_unique<TestContext>(onSimulatedBus);
        registerWindows(registry);
        frame = std::make_unique<TfrmMain>(ctx->context, registry);
        frame->show();
        if (!QTest::qWaitForWindowActive(frame.get()))
            qWarning("the frame did not become active");
        QObject::connect(&ctx->status, &StatusModel::panelChanged, [this](int panel, const QString& markup) {
            if (panel == StatusModel::StatusPanel)
                panels << markup;
        });
    }
    ~EepromBench()
    {
        frame.reset();
        ctx.reset();
    }

    // Opens a window from its EEPROM menu item with nothing on the bus yet.
    template <typename Window = TfrmSmallEE> Window* open(const char* item)
    {
        auto* window = qobject_cast<Window*>(frame->launch(QString::fromLatin1(item)));
        new QAbstractItemModelTester(window->grid()->hexModel(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     window);
        ctx->adapter.reset();
        ctx->prompter.asked.clear();
        ctx->delay.requests.clear();
        panels.clear();
        return window;
    }
    // The simulated board with only this chip on it.
    sim::SerialEeprom& place(const std::string& model, std::uint8_t address = 0xA0)
    {
        sim::BoardDescription board = ctx->simulated->board();
        board.chips = {{model, address}};
        ctx->simulated->loadBoard(board);
        return *dynamic_cast<sim::SerialEeprom*>(ctx->simulated->bus().chips().front().chip.get());
    }

    // File ▸ Save As... and File ▸ Open answered from the script: the name and
    // the file type chosen in the dialog.
    void saveAs(EepromProgrammer* window, const QString& name, const QString& type)
    {
        answerFileDialog(name, type);
        fileMenuItem(window, "Save As...")->trigger();
    }
    void openFile(EepromProgrammer* window, const QString& name, const QString& type)
    {
        answerFileDialog(name, type);
        fileMenuItem(window, "Open")->trigger();
    }
    void answerFileDialog(const QString& name, const QString& type)
    {
        ctx->prompter.files.push_back(name);
        ctx->prompter.fileTypes.push_back(type);
    }
    static QAction* fileMenuItem(EepromProgrammer* window, const char* text)
    {
        for (QAction* action : window->fileMenu()->actions())
            if (action->text() == QLatin1String(text))
                return action;
        qFatal("no File menu item %s", text);
    }
    static QByteArray fileContents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The hex cell editor while one is open.
    static QLineEdit* cellEditor(EepromProgrammer* window)
    {
        return window->grid()->hexView()->findChild<QLineEdit*>(QStringLiteral("stgMemoryEditor"));
    }

    template <typename T> static T* child(QWidget* window, const char* name)
    {
        auto* found = window->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qWarning("no %s", name);
        return found;
    }
    static void click(QWidget* window, const char* button)
    {
        QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
    }
    static void setCombo(QWidget* window, const char* name, const QString& text)
    {
        child<QComboBox>(window, name)->setCurrentText(text);
    }
    // A click on the cell of an address in the hex (or character) grid.
    static void clickCell(EepromProgrammer* window, int address, bool textGrid = false)
    {
        QTableView* view = textGrid ? window->grid()->textView() : window->grid()->hexView();
        const QModelIndex index = view->model()->index(address / 16, address % 16);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    }
    static QString markup(const char* colour, const QString& text)
    {
        return panelMarkup(QString::fromLatin1(colour), text);
    }
    QString panel0() const { return ctx->panel0(); }
    // Panel 0 as ResetWarning leaves it.
    static QString emptyPanel()
    {
        StatusModel status;
        status.ResetWarning();
        return status.panel(StatusModel::StatusPanel);
    }
};

// The first n bytes of a recognisable pattern.
inline std::vector<std::uint8_t> pattern(int n, int seed = 1)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 29 + seed + i / 256);
    return bytes;
}

}  // namespace tw::test

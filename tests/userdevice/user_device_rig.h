#pragma once
// The User Definable Device on a test frame: launched from its Device menu
// item, with a definition put in directly, and the panel texts it shows.
#include <QPushButton>

#include "services/status_model.h"
#include "services/status_table.h"
#include "support/frame_rig.h"
#include "userdevice/long_i2c_window.h"

namespace tw::test {

struct UserDeviceRig {
    FrameRig rig;
    WindowRegistry registry;
    TfrmLongI2C* w = nullptr;

    UserDeviceRig() { registerWindows(registry); }

    TfrmLongI2C* open(bool simulated = false)
    {
        w = qobject_cast<TfrmLongI2C*>(rig.open(registry, QStringLiteral("UserDefinableDevice1"), simulated));
        if (!w)
            qFatal("no User Definable Device");
        return w;
    }
    // Registers 0..values.size()-1 defined with these cell texts.
    void define(const QStringList& values)
    {
        std::vector<QString> v(values.begin(), values.end());
        std::vector<QString> d;
        for (qsizetype i = 0; i < values.size(); ++i)
            d.push_back(QStringLiteral("Reg %1").arg(i));
        w->definition().apply(static_cast<int>(values.size()) - 1, v, d, CellPaint::InfoBand);
    }
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(w, QString::fromLatin1(name)), Qt::LeftButton); }
    [[nodiscard]] std::string bus() const { return rig.ctx->adapter.transcript(); }
    [[nodiscard]] QString panel0() const { return rig.ctx->panel0(); }
    // What ErrorMessage shows for a code.
    [[nodiscard]] QString codeText(StatusCode code) const
    {
        StatusModel model;
        model.setAdapter(&rig.ctx->adapter);
        model.ErrorMessage(code);
        return model.panel(StatusModel::StatusPanel);
    }
    [[nodiscard]] static QString red(const QString& text) { return panelMarkup(QStringLiteral("clRed"), text, Align::Center, true); }
    QAction* action(const char* name) const { return control<QAction>(w, QString::fromLatin1(name)); }
};

}  // namespace tw::test

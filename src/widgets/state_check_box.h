#pragma once
// A check box whose caption and font colour follow its check state: the Auto
// Write switch, and read-only flag boxes that show what a status bit means
// ("ADC busy" in red when set, "ADC not busy" in green when clear).
#include <QCheckBox>

namespace tw {

struct SwitchCaptions {
    QString on = QStringLiteral("Auto Write On");
    QString off = QStringLiteral("Auto Write Off");
    QString onColour = QStringLiteral("clGreen");
    QString offColour = QStringLiteral("clRed");
};

class StateCheckBox : public QCheckBox {
    Q_OBJECT
public:
    StateCheckBox(const QString& name, SwitchCaptions captions, QWidget* parent = nullptr);
    // Shows the caption and colour of the current state.
    void followState();
    // A box that only shows a bit: the user cannot change it, and it keeps its
    // colours (a disabled box would be grey).
    void makeReadOnly();
    // The font colour shown, as a colour name ("clRed").
    [[nodiscard]] QString colourName() const { return isChecked() ? captions_.onColour : captions_.offColour; }

protected:
    bool hitButton(const QPoint& pos) const override { return !readOnly_ && QCheckBox::hitButton(pos); }

private:
    SwitchCaptions captions_;
    bool readOnly_ = false;
};

}  // namespace tw

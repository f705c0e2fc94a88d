#pragma once
// The Auto Write switch of chip windows: "Auto Write On" in green while checked,
// "Auto Write Off" in red while cleared (the start state). Switches of the same
// kind (Auto Readback) have their own name, captions and colours.
#include <QCheckBox>

namespace tw {

struct SwitchCaptions {
    QString on = QStringLiteral("Auto Write On");
    QString off = QStringLiteral("Auto Write Off");
    QString onColour = QStringLiteral("clGreen");
    QString offColour = QStringLiteral("clRed");
};

class AutoWriteBox : public QCheckBox {
    Q_OBJECT
public:
    explicit AutoWriteBox(QWidget* parent = nullptr, const QString& name = QStringLiteral("chbAutoWrite"),
                          SwitchCaptions captions = {});
    void chbAutoWriteClick();

private:
    SwitchCaptions captions_;
};

// Clears Auto Write for a refresh and puts it back afterwards, so a refresh of
// the controls never writes.
class AutoWriteSuspended {
public:
    explicit AutoWriteSuspended(AutoWriteBox* box);
    ~AutoWriteSuspended();
    AutoWriteSuspended(const AutoWriteSuspended&) = delete;
    AutoWriteSuspended& operator=(const AutoWriteSuspended&) = delete;

private:
    AutoWriteBox* box_;
    bool was_;
};

}  // namespace tw

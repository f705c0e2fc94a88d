#pragma once
// The Auto Write switch of chip windows: "Auto Write On" in green while checked,
// "Auto Write Off" in red while cleared (the start state). Switches of the same
// kind (Auto Readback) have their own name, captions and colours.
#include "widgets/state_check_box.h"

namespace tw {

class AutoWriteBox : public StateCheckBox {
    Q_OBJECT
public:
    explicit AutoWriteBox(QWidget* parent = nullptr, const QString& name = QStringLiteral("chbAutoWrite"),
                          SwitchCaptions captions = {});
    void chbAutoWriteClick() { followState(); }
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

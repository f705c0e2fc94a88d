#pragma once
// One chip of a window that drives several on their own (the two expanders of
// the PCF8574 window, the panels of the multiplexer windows): a titled group
// with its own slave address, its own register access reported through
// ErrorMessage, its own Auto Write box and its own busy flags. A window with a
// single chip keeps using DeviceWindow's cmbAddress and chbAutoWrite.
#include "bus/register_access.h"
#include "widgets/auto_write_box.h"

#include <QGroupBox>
#include <functional>
#include <memory>

namespace tw {

class DeviceWindow;

class DevicePanel : public QGroupBox {
    Q_OBJECT
public:
    DevicePanel(DeviceWindow& window, const QString& name, const QString& caption, QWidget* parent = nullptr);
    ~DevicePanel() override;

    // Where the panel's chip answers: its address list.
    void setAddressSource(std::function<std::uint8_t()> source) { address_ = std::move(source); }
    [[nodiscard]] std::uint8_t address() const { return address_ ? address_() : 0; }
    // The shapes at the panel's address, each reported once.
    RegisterAccess& bus();

    // The panel's Auto Write box (or a switch like it: Auto Readback); the
    // first one made is the one autoWriteOn() asks.
    AutoWriteBox* makeAutoWriteBox(const QString& name, SwitchCaptions captions = {});
    [[nodiscard]] AutoWriteBox* autoWriteBox() const { return autoWrite_; }
    [[nodiscard]] bool autoWriteOn() const { return autoWrite_ && autoWrite_->isChecked(); }

    // A text that should hold a number and does not: the window's conversion box.
    void conversionError(const QString& text);
    [[nodiscard]] DeviceWindow& window() const { return window_; }

    // Held by the panel's Read and Write handlers while they run.
    bool& readBusy() { return readBusy_; }
    bool& writeBusy() { return writeBusy_; }

private:
    DeviceWindow& window_;
    std::function<std::uint8_t()> address_;
    std::unique_ptr<RegisterAccess> access_;
    AutoWriteBox* autoWrite_ = nullptr;
    bool readBusy_ = false;
    bool writeBusy_ = false;
};

// A window's panels side by side from the left, each at the top: build(i)
// makes panel i of count.
void placeSideBySide(QWidget* window, int count, const std::function<QWidget*(int)>& build);

} // namespace tw

#pragma once
// The one implementation behind the register-bank chip windows (the I/O
// expanders and their kind): built from a BankTable, it lays out the groups,
// keeps fields and bits in step, and runs the reads and writes.
#include <QPushButton>
#include <deque>
#include <map>
#include <memory>

#include "devices/common/register_bank.h"
#include "widgets/device_window.h"

class QFrame;

namespace tw {

class HexField;
class RegisterBinding;

class RegisterBankWindow : public DeviceWindow {
    Q_OBJECT
public:
    RegisterBankWindow(AppContext& context, const BankTable& desc, QWidget* parent = nullptr);
    ~RegisterBankWindow() override;

    void applyLaunchVariant(const QString& menuItem) override;
    [[nodiscard]] QString simulatedChip() const override;

    void btnReadAllClick();
    void btnWriteAllClick();
    // A group's Read and Write buttons (index into the desc's groups).
    void groupReadClick(int group);
    void groupWriteClick(int group);

    [[nodiscard]] HexField* field(int registerNumber) const;
    [[nodiscard]] BitColumn* bits(int registerNumber) const;

private:
    struct Group;
    struct Register;

    void buildLayout();
    QWidget* buildGroup(int index);
    [[nodiscard]] std::uint8_t firstRegister(int group) const;
    // Shows a value read from the chip in its field (and so its bits).
    void show(int registerNumber, std::uint8_t value);
    // The bytes of a group's fields, or nothing after the conversion error box.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> groupValues(int group);
    void autoWrite(int registerNumber, std::uint8_t value);

    const BankTable& table_;
    std::map<int, std::unique_ptr<Register>> registers_;
    QFrame* pnlAll_ = nullptr;
    std::deque<bool> readBusy_, writeBusy_;
    bool allBusy_ = false;
};

}  // namespace tw

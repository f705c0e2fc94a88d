#pragma once
// TfrmMemory: the PCF8570 256-byte static RAM. Being RAM it needs no pages and no
// write-cycle wait, so Write All is one transaction of all 256 bytes.
#include <QComboBox>

#include "memory/memory256_window.h"

namespace tw {

class TfrmMemory : public Memory256Window {
    Q_OBJECT
public:
    explicit TfrmMemory(AppContext& context);

    void FormCreate() override;
    void FormActivate() override;
    QString simulatedChip() const override { return QStringLiteral("PCF8570"); }

    void btnWriteAllClick() override;
    void mnuOpenClick();
    void mnuSaveAsClick();

protected:
    std::uint8_t memoryAddress() const override;
};

}  // namespace tw

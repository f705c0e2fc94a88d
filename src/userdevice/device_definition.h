#pragma once
// The User Definable Device's definition as the window holds it: a stored name,
// the number of defined registers, and for all 256 registers the cell text, the
// description and the cell's paint. Registers above MaxRegister are undefined:
// empty, painted blue, "Undefined Register". Widget-free; the grid is a view of it.
#include <QObject>
#include <QString>
#include <array>
#include <vector>

#include "formats/definition_file.h"

namespace tw {

// How a cell is painted: by the banding of a definition (blocks of 16 registers
// alternate between the info colour and white), blue for an undefined register,
// the window colour after a recent file, or not at all.
enum class CellPaint { None, InfoBand, WhiteBand, Undefined, Window };

class DeviceDefinition : public QObject {
    Q_OBJECT
public:
    static constexpr int kRegisters = kDefinitionRegisters;

    // As a new window has it: 256 registers "FF", "Undefined Register", no paint, name "?".
    explicit DeviceDefinition(QObject* parent = nullptr);

    [[nodiscard]] int maxRegister() const { return maxRegister_; }
    [[nodiscard]] bool isDefined(int r) const { return r >= 0 && r <= maxRegister_; }
    [[nodiscard]] static bool isRegister(int r) { return r >= 0 && r < kRegisters; }
    [[nodiscard]] QString value(int r) const { return isRegister(r) ? values_[idx(r)] : QString(); }
    [[nodiscard]] QString description(int r) const { return isRegister(r) ? descriptions_[idx(r)] : QString(); }
    [[nodiscard]] CellPaint paint(int r) const { return isRegister(r) ? paints_[idx(r)] : CellPaint::None; }
    [[nodiscard]] const QString& storedName() const { return storedName_; }
    [[nodiscard]] static CellPaint bandOf(int r) { return (r / 16) % 2 == 0 ? CellPaint::InfoBand : CellPaint::WhiteBand; }

    // Registers outside 0..255 are ignored.
    void setValue(int r, const QString& text);
    void setDescription(int r, const QString& text);
    void setStoredName(const QString& name) { storedName_ = name; }
    void setMaxRegister(int maxRegister);

    // A whole definition: registers 0..maxRegister take the texts given (a
    // missing one "FF" and "Undefined Register") and the paint; the others are
    // emptied, blue and undefined. maxRegister is limited to 0..255.
    void apply(int maxRegister, const std::vector<QString>& values, const std::vector<QString>& descriptions,
               CellPaint definedPaint);
    // Every register "FF", "Undefined Register", unpainted; MaxRegister 255. The
    // stored name stays.
    void reset();
    // Registers 0..MaxRegister with the address and the stored name, for the files.
    [[nodiscard]] DefinitionData data(const QString& addressText) const;

signals:
    // Texts or paints of registers first..last changed.
    void cellsChanged(int first, int last);
    void maxRegisterChanged(int maxRegister);

private:
    [[nodiscard]] static std::size_t idx(int r) { return static_cast<std::size_t>(r); }

    int maxRegister_ = kRegisters - 1;
    std::array<QString, kRegisters> values_;
    std::array<QString, kRegisters> descriptions_;
    std::array<CellPaint, kRegisters> paints_;
    QString storedName_ = QStringLiteral("?");
};

}  // namespace tw

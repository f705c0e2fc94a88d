/*
 * Holds the texts, descriptions and paints of all registers in fixed arrays and tells views when
 * they change. setValue, apply and reset emit cellsChanged, and a changed MaxRegister emits
 * maxRegisterChanged. Descriptions and the stored name change without a signal. data() hands back
 * only registers 0..MaxRegister.
 */
#include "userdevice/device_definition.h"

#include <algorithm>

namespace tw {

DeviceDefinition::DeviceDefinition(QObject* parent) : QObject(parent)
{
    values_.fill(QStringLiteral("FF"));
    descriptions_.fill(kUndefinedRegister);
    paints_.fill(CellPaint::None);
}

void DeviceDefinition::setValue(int r, const QString& text)
{
    // Unchanged text returns before signalling, so reads that fetch the same byte cause no
    // repaint.
    if (!isRegister(r) || values_[idx(r)] == text)
        return;
    values_[idx(r)] = text;
    emit cellsChanged(r, r);
}

void DeviceDefinition::setDescription(int r, const QString& text)
{
    if (isRegister(r))
        descriptions_[idx(r)] = text;
}

void DeviceDefinition::setMaxRegister(int maxRegister)
{
    // For example, 300 becomes 255 and -5 becomes 0. A clamped value equal to the current one
    // emits nothing.
    maxRegister = std::clamp(maxRegister, 0, kRegisters - 1);
    if (maxRegister == maxRegister_)
        return;
    maxRegister_ = maxRegister;
    emit maxRegisterChanged(maxRegister_);
}

void DeviceDefinition::apply(int maxRegister, const std::vector<QString>& values,
                             const std::vector<QString>& descriptions, CellPaint definedPaint)
{
    maxRegister = std::clamp(maxRegister, 0, kRegisters - 1);
    for (int r = 0; r < kRegisters; ++r) {
        const auto i = idx(r);
        if (r <= maxRegister) {
            // The vector index equals the register number. Vectors shorter than maxRegister+1
            // leave the remaining defined registers at "FF".
            values_[i] = i < values.size() ? values[i] : QStringLiteral("FF");
            descriptions_[i] = i < descriptions.size() ? descriptions[i] : kUndefinedRegister;
            // Either band paint passed in means banding, recomputed per block of 16: register 5
            // gets InfoBand and register 20 WhiteBand. Other paints apply as given.
            paints_[i] = definedPaint == CellPaint::InfoBand || definedPaint == CellPaint::WhiteBand ? bandOf(r)
                                                                                                   : definedPaint;
        } else {
            values_[i].clear();
            descriptions_[i] = kUndefinedRegister;
            paints_[i] = CellPaint::Undefined;
        }
    }
    // MaxRegister is set before the full cellsChanged. The grid clamps that range to its current
    // rows, so the rows must already match for every shown cell to repaint.
    setMaxRegister(maxRegister);
    emit cellsChanged(0, kRegisters - 1);
}

void DeviceDefinition::reset()
{
    values_.fill(QStringLiteral("FF"));
    descriptions_.fill(kUndefinedRegister);
    paints_.fill(CellPaint::None);
    setMaxRegister(kRegisters - 1);
    emit cellsChanged(0, kRegisters - 1);
}

DefinitionData DeviceDefinition::data(const QString& addressText) const
{
    DefinitionData d;
    d.address = addressText;
    d.maxRegister = maxRegister_;
    d.name = storedName_;
    // maxRegister_ is clamped to 0..255, so +1 stays inside the arrays.
    d.values.assign(values_.begin(), values_.begin() + maxRegister_ + 1);
    d.descriptions.assign(descriptions_.begin(), descriptions_.begin() + maxRegister_ + 1);
    return d;
}

}  // namespace tw

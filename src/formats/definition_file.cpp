/*
 * Reads and writes a device definition kept in a profile file. The file has a Device Data section
 * with the address, name and MaxRegister, plus Register Data and Register Description sections
 * keyed by register number. readDefinition fills DefinitionData with defaults for anything missing
 * and reports a MaxRegister that is negative or too large; writeDefinition stores the data back.
 * registerTextExport and registerPrintLines turn the same data into an export profile with hex
 * keys and into printable lines.
 */
#include "formats/definition_file.h"

#include <algorithm>

namespace tw {

namespace {

const QString kDeviceData = QStringLiteral("Device Data");
const QString kRegisterData = QStringLiteral("Register Data");
const QString kRegisterDescription = QStringLiteral("Register Description");

// At least two uppercase hex digits: 10 gives 0A, and 255 gives FF.
QString hexByte(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// Qt's conversion stops at a NUL character and would take "3<NUL>x" for 3; a
// text with one is no number.
qlonglong decimalNumber(const QString& text, bool& ok)
{
    const qlonglong n = text.toLongLong(&ok, 10);
    if (text.contains(QChar(u'\0')))
        ok = false;
    return ok ? n : 0;
}

// The keys of a register section are the register numbers in decimal ("0",
// "12"), and the first key of a number holds its text; every other key is
// passed over. One pass over the section, however many registers there are.
void registerEntries(const ProfileFile& file, const QString& section, std::vector<QString>& texts)
{
    // The first entry for a number wins; a later duplicate key is ignored.
    std::vector<bool> taken(texts.size(), false);
    for (const auto& [name, value] : file.entries(section)) {
        bool ok = false;
        const int r = name.toInt(&ok, 10);
        // Only the plain decimal form is taken: 07 parses as 7 but differs from the text 7, so it
        // is skipped, as are numbers past the end of texts.
        if (!ok || r < 0 || static_cast<std::size_t>(r) >= texts.size() || name != QString::number(r)
            || taken[static_cast<std::size_t>(r)])
            continue;
        taken[static_cast<std::size_t>(r)] = true;
        texts[static_cast<std::size_t>(r)] = value;
    }
}

}  // namespace

DefinitionRead readDefinition(const ProfileFile& file)
{
    DefinitionRead read;
    DefinitionData& d = read.data;
    // Missing keys fall back to 00 and Unknown Device.
    d.address = file.value(kDeviceData, QStringLiteral("Address"), QStringLiteral("00"));
    d.name = file.value(kDeviceData, QStringLiteral("Name"), QStringLiteral("Unknown Device"));

    const auto maxText = file.value(kDeviceData, QStringLiteral("MaxRegister"));
    // Used when MaxRegister is absent or not a number.
    d.maxRegister = kDefinitionRegisters - 1;
    if (maxText) {
        // The untrimmed text is kept for the caller, even when it does not parse.
        read.maxRegisterText = *maxText;
        bool ok = false;
        // Trimmed first, so " 12 " reads as 12.
        const qlonglong n = decimalNumber(maxText->trimmed(), ok);
        if (ok && n < 0) {
            read.problem = DefinitionRead::Problem::MaxRegisterNegative;
            // Returns early, with values and descriptions left empty.
            return read;
        }
        if (ok && n >= kDefinitionRegisters)
            read.problem = DefinitionRead::Problem::MaxRegisterLimited;
        if (ok)
            d.maxRegister = static_cast<int>(std::min<qlonglong>(n, kDefinitionRegisters - 1));
    }
    // Every register starts as FF with kUndefinedRegister, so a register missing from a section
    // keeps these texts.
    d.values.assign(static_cast<std::size_t>(d.maxRegister) + 1, QStringLiteral("FF"));
    d.descriptions.assign(static_cast<std::size_t>(d.maxRegister) + 1, kUndefinedRegister);
    registerEntries(file, kRegisterData, d.values);
    registerEntries(file, kRegisterDescription, d.descriptions);
    return read;
}

void writeDefinition(ProfileFile& file, const DefinitionData& d, DefinitionWrite how)
{
    file.setValue(kDeviceData, QStringLiteral("Address"), d.address);
    file.setValue(kDeviceData, QStringLiteral("MaxRegister"), QString::number(d.maxRegister));
    file.setValue(kDeviceData, QStringLiteral("Name"), d.name);
    // Save As clears Register Data first, so values of registers above the new MaxRegister do not
    // stay in the file.
    if (how == DefinitionWrite::SaveAs)
        file.removeSection(kRegisterData);
    // Also bounded by the shorter vector, so short data is never read past its end; empty vectors
    // give -1 and no registers.
    const int last = std::min({d.maxRegister, static_cast<int>(d.values.size()) - 1,
                               static_cast<int>(d.descriptions.size()) - 1});
    for (int r = 0; r <= last; ++r) {
        const QString key = QString::number(r);
        file.setValue(kRegisterData, key, d.values[static_cast<std::size_t>(r)]);
        file.setValue(kRegisterDescription, key, d.descriptions[static_cast<std::size_t>(r)]);
    }
}

ProfileFile registerTextExport(const DefinitionData& d)
{
    ProfileFile file;
    file.setValue(kDeviceData, QStringLiteral("Address"), d.address);
    file.setValue(kDeviceData, QStringLiteral("MaxRegister"), QString::number(d.maxRegister));
    const int last = std::min(d.maxRegister, static_cast<int>(std::min(d.values.size(), d.descriptions.size())) - 1);
    // Keys here are hex (register 10 is 0A), and each value carries its description after two
    // spaces and a semicolon.
    for (int r = 0; r <= last; ++r)
        file.setValue(kRegisterData, hexByte(r),
                      d.values[static_cast<std::size_t>(r)] + QStringLiteral("  ;") + d.descriptions[static_cast<std::size_t>(r)]);
    return file;
}

QStringList registerPrintLines(const QString& deviceName, const DefinitionData& d)
{
    QStringList lines{
        QStringLiteral("Device Name is: ") + deviceName,
        QStringLiteral("Device Address is: 0x") + d.address,
        QStringLiteral("Register  Value  Register Description"),
    };
    const int last = std::min(d.maxRegister, static_cast<int>(std::min(d.values.size(), d.descriptions.size())) - 1);
    // Register 10 with value 3C gives a line with 0x0A, then 3C, then ;description.
    for (int r = 0; r <= last; ++r)
        lines << QStringLiteral("  0x") + hexByte(r) + QStringLiteral("     ") + d.values[static_cast<std::size_t>(r)]
                     + QStringLiteral("    ;") + d.descriptions[static_cast<std::size_t>(r)];
    return lines;
}

}  // namespace tw

#pragma once
// The User Definable Device's files: the definition file (.def) that keeps a
// register map with its values and descriptions, the register list exported as
// text, and the lines of the printed register list. Everything works on a
// ProfileFile, so a file edited by hand keeps whatever the program does not write.
#include <QString>
#include <QStringList>
#include <vector>

#include "formats/profile_file.h"

namespace tw {

inline constexpr int kDefinitionRegisters = 256;
inline const QString kUndefinedRegister = QStringLiteral("Undefined Register");

// A definition as a file holds it: registers 0 to maxRegister.
struct DefinitionData {
    QString address = QStringLiteral("00");  // as the file gives it; written as two hex digits
    int maxRegister = kDefinitionRegisters - 1;
    QString name = QStringLiteral("Unknown Device");
    std::vector<QString> values;        // maxRegister + 1 texts, as the cells show them
    std::vector<QString> descriptions;  // maxRegister + 1 texts
};

struct DefinitionRead {
    enum class Problem {
        None,
        MaxRegisterLimited,   // above 255: read as 255
        MaxRegisterNegative,  // below 0: the file is refused
    };
    Problem problem = Problem::None;
    QString maxRegisterText;  // as the file wrote it, for the message
    DefinitionData data;
};

// Missing keys read as their defaults; a MaxRegister that is no decimal integer
// reads as 255. Values and descriptions are taken as written.
[[nodiscard]] DefinitionRead readDefinition(const ProfileFile& file);

// Writes "Device Data" (Address, MaxRegister, Name), then each register's value
// and description. Save As deletes the "Register Data" section first; Save keeps
// the entries above the new MaxRegister, which are never read.
enum class DefinitionWrite { Save, SaveAs };
void writeDefinition(ProfileFile& file, const DefinitionData& definition, DefinitionWrite how);

// The register list as text: "Device Data" with Address and MaxRegister, and
// "Register Data" with the keys "00", "01", ... holding "value  ;description".
[[nodiscard]] ProfileFile registerTextExport(const DefinitionData& definition);

// The printed register list, a line each: a heading of three lines, then
// "  0x05     3C    ;Control" per register.
[[nodiscard]] QStringList registerPrintLines(const QString& deviceName, const DefinitionData& definition);

}  // namespace tw

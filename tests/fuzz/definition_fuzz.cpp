// The User Definable Device's definition file (.def, an INI file as Windows
// reads it): opened, shown, exported as text and printed, then saved over itself
// both ways and opened again.
#include "formats/definition_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const tw::ProfileFile file = tw::ProfileFile::fromBytes(tw::fuzz::Input(data, size).rest());
    const tw::DefinitionRead read = tw::readDefinition(file);
    if (read.problem == tw::DefinitionRead::Problem::MaxRegisterNegative)
        return 0;
    const tw::DefinitionData& definition = read.data;
    TW_FUZZ_CHECK(definition.maxRegister >= 0 && definition.maxRegister < tw::kDefinitionRegisters);
    TW_FUZZ_CHECK(definition.values.size() == static_cast<std::size_t>(definition.maxRegister) + 1);
    TW_FUZZ_CHECK(definition.descriptions.size() == definition.values.size());

    // Saving, the text export and the printed list treat every register alike
    // whatever their number; small maps keep the runs fast enough to go deep.
    if (definition.maxRegister >= 16)
        return 0;
    (void)tw::registerTextExport(definition).toBytes();
    (void)tw::registerPrintLines(definition.name, definition);
    for (const tw::DefinitionWrite how : {tw::DefinitionWrite::Save, tw::DefinitionWrite::SaveAs}) {
        tw::ProfileFile saved = file;
        tw::writeDefinition(saved, definition, how);
        const tw::ProfileFile::Bytes bytes = saved.toBytes();
        if (!bytes.ok())
            continue;  // a character the file's code page has no byte for: the save is refused
        const tw::DefinitionRead again = tw::readDefinition(tw::ProfileFile::fromBytes(bytes.bytes));
        TW_FUZZ_CHECK(again.problem != tw::DefinitionRead::Problem::MaxRegisterNegative);
        TW_FUZZ_CHECK(again.data.maxRegister == definition.maxRegister);
    }
    return 0;
}

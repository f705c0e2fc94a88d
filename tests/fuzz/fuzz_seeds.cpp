// Writes the seed corpus of every fuzz target: valid files made by the
// program's own writers, and the damaged files the readers' unit tests hold.
//   fuzz_seeds OUTDIR   ->  OUTDIR/TARGET/NAME for every target
// Targets that read a choice first (a device size, editing keys) get it as
// their first bytes, as their LLVMFuzzerTestOneInput takes it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <string>
#include <vector>

#include "bus/sim/board.h"
#include "formats/definition_file.h"
#include "formats/expert_file.h"
#include "formats/intel_hex.h"
#include "formats/memory_files.h"
#include "formats/saa1064_file.h"
#include "formats/universal_record.h"
#include "memory/eeprom_geometry.h"
#include "tools/universal/universal_body.h"

namespace {

// The folder from the command line; each target gets a subfolder under it.
QString outDir;
// Set by any failed write; main still runs every group, then returns 1.
bool failed = false;

// Writes bytes to OUTDIR/target/name; a folder mkpath can't make shows up as a failed open, and a
// short write is flagged the same way.
void seed(const char* target, const QString& name, const QByteArray& bytes)
{
    const QString folder = outDir + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(file.fileName()));
        failed = true;
    }
}

// Damaged files, each under the name of the case it stands for.
void seeds(const char* target, std::initializer_list<std::pair<const char*, QByteArray>> cases)
{
    for (const auto& [name, bytes] : cases)
        seed(target, QString::fromLatin1(name), bytes);
}

// The first min(n, erasedFrom) bytes are i*7+3 cut to a byte, the rest 0xFF: pattern(4, 2) gives
// 03 0A FF FF, and i = 37 gives 262, cut to 6.
std::vector<std::uint8_t> pattern(int n, int erasedFrom)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n), 0xFF);
    for (int i = 0; i < std::min(n, erasedFrom); ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

// The byte that makes a target pick the EEPROM of that size.
QByteArray sizePick(int bytes)
{
    // Returns the matching index, since pickEepromBytes maps a byte i below the size count to
    // sizes[i].
    const auto sizes = tw::eepromSizes();
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i].bytes == bytes)
            return QByteArray(1, static_cast<char>(i));
    // A size the program doesn't offer falls back to byte 0, which picks the first size.
    return QByteArray(1, '\0');
}

// The reverse of Input::lines: UTF-8, one entry a line.
QByteArray lines(const QStringList& list)
{
    return list.join(QLatin1Char('\n')).toUtf8();
}

void memoryImages()
{
    for (int size : {16, 256, 2048, 8192}) {
        const auto image = pattern(size, size / 2);
        const QString name = QString::number(size);
        // intel_hex, bin and mem_large call pickEepromBytes, so their seeds start with the size
        // byte; the mem_small, PCA9500 and PCF8570 seeds take none.
        seed("intel_hex", name, sizePick(size) + tw::writeIntelHex(image));
        seed("bin", name, sizePick(size) + tw::writeBinFile(image));
        // Images up to 2048 bytes go to the small layout, bigger ones to the large.
        if (size <= 2048)
            seed("mem_small", name, tw::writeSmallMemFile({0xA2, 16, 10, image}));
        else
            seed("mem_large", name, sizePick(size) + tw::writeLargeMemFile({0xA4, 5, 32, image}));
    }
    seed("mem_pca9500", QStringLiteral("written"), tw::writePca9500MemFile({0xB0, 5, pattern(256, 100), 0x30, 0x5A}));
    seed("mem_pcf8570", QStringLiteral("written"), tw::writePcf8570MemFile({0xAE, pattern(256, 200)}));

    const QByteArray small = sizePick(256);
    // Cases sit behind the 256-byte pick unless they need another device: 16 to overflow it, 512
    // and 65536 for the base-address records.
    seeds("intel_hex", {
        {"data-byte-changed", small + ":020010001234A8\n:02002000123598\n"},
        {"checksum-changed", small + ":020010001234A9\n"},
        {"end-record-damaged", small + ":020010001234A8\n:00000001FE\n"},
        {"no-colon", small + ":00000001FF\nx:00000001FF\n"},
        {"count-not-hex", small + ":1G00000000\n"},
        {"address-not-hex", small + ":0200Z00012347A\n"},
        {"type-not-hex", small + ":02000X0012347A\n"},
        {"data-not-hex", small + ":020000001Z347A\n"},
        {"shorter-than-count", small + ":10000000000102\n"},
        {"colon-only", small + ":"},
        {"address-record-short", small + ":0100000004FB\n:0100000401FA\n"},
        {"beyond-device", sizePick(16) + ":04000E00A1A2A3A464\n:01000000AA55\n"},
        {"other-record-types", small + ":020000040000FA\r\n:0400000300001234B3\r\n:0400000512345678E3\r\n"
                                       ":02000200AA55FD\r\n:00000001FF\r\n"},
        {"segment-base", sizePick(512) + ":020000020010EC\n:0100000042BD\n"},
        {"linear-base-too-high", sizePick(65536) + ":020000040001F9\n:0100000042BD\n"},
    });
    const QByteArray smallFile = tw::writeSmallMemFile({0xA0, 8, 10, pattern(16, 16)});
    // header-only keeps just the 24-byte header ahead of the data.
    seeds("mem_small", {{"truncated", smallFile.left(smallFile.size() - 1)}, {"header-only", smallFile.left(24)}});
    // Its first 22 bytes plus four zeros give a 26-byte file with no data, read in the 64 KB
    // window where a size of 0 means 64 KB.
    const QByteArray largeFile = tw::writeLargeMemFile({0xA0, 5, 64, pattern(4096, 4096)});
    // bigger-than-device puts an 8192-byte image before a 4096-byte window.
    seeds("mem_large", {{"truncated", sizePick(4096) + largeFile.left(largeFile.size() - 1)},
                        {"bigger-than-device", sizePick(4096) + tw::writeLargeMemFile({0xA0, 5, 8, pattern(8192, 10)})},
                        {"size-zero-in-64k", sizePick(65536) + largeFile.left(22) + QByteArray(4, '\0')}});
    // Each PCA9500 case changes one thing in a default file: byte 1 set to 'Q', byte 22 zeroed, or
    // the file cut to 283 of its 284 bytes.
    QByteArray renamed = tw::writePca9500MemFile({});
    renamed[1] = 'Q';
    QByteArray wrongSize = tw::writePca9500MemFile({});
    wrongSize[22] = 0;
    seeds("mem_pca9500", {{"other-header", renamed}, {"size-not-256", wrongSize},
                          {"truncated", tw::writePca9500MemFile({}).left(283)}});
    // 279 bytes, one short of the 280-byte layout.
    seeds("mem_pcf8570", {{"truncated", tw::writePcf8570MemFile({}).left(279)}});
    // empty is the pick byte alone; longer-than-device puts 40 bytes before a 16-byte device, so
    // bin_fuzz must count the excess as beyond it.
    seeds("bin", {{"empty", sizePick(16)}, {"longer-than-device", sizePick(16) + QByteArray(40, '\x5A')}});
}

void universalFiles()
{
    tw::universal::UniversalData data;
    // Addresses 40 to 48 in hex (g = 3 gives 0x46, "46"), R on odd groups and W on even, and the
    // initial body only in group 4.
    for (int g = 0; g < 5; ++g)
        data.messages[static_cast<std::size_t>(g)] = {QStringLiteral("%1").arg(0x40 + 2 * g, 2, 16).toUpper(),
                                                      g % 2 ? QStringLiteral("R ") : QStringLiteral("W "),
                                                      g == 4 ? tw::universal::initialBody() : QStringLiteral("12S A0R FFP")};
    data.sequence = QStringLiteral("5421");
    const QByteArray record = tw::universal::writeRecord(data);
    seed("universal_record", QStringLiteral("written"), record);
    seed("universal_record", QStringLiteral("default"), tw::universal::writeRecord({}));
    // The older record built by hand: zeros, the 9-byte name, then five 43-byte groups, each
    // string a count byte followed by that many characters.
    QByteArray old(tw::universal::kOldRecordSize, '\0');
    old.replace(0, 9, "Universal");
    for (int g = 0; g < 5; ++g) {
        // The count is its own literal so the hex escape stops at 02 instead of swallowing the A4;
        // the \x05 and \x03 literals are split the same way.
        old.replace(9 + 43 * g, 3, "\x02" "A4");
        old.replace(9 + 43 * g + 4, 3, "\x02R ");
        old.replace(9 + 43 * g + 8, 6, "\x05" "0102P");
    }
    // 9 + 43 * 5 = 224, so the sequence string follows the fifth group.
    old.replace(224, 4, "\x03" "123");
    // Each copy of the written record gets one byte overwritten for the case its name gives.
    QByteArray longBody = record;
    longBody[17] = char(47);
    QByteArray longSequence = record;
    longSequence[284] = char(12);
    // other-magic swaps the nine-byte name for another; magic-only is nine bytes and nothing more.
    seeds("universal_record", {{"older-record", old}, {"other-magic", QByteArray("Universe3") + record.mid(9)},
                               {"truncated", record.left(299)}, {"magic-only", QByteArray("Univers02")},
                               {"body-longer-than-field", longBody}, {"sequence-longer-than-field", longSequence}});

    // Editing keys first (count, then key and cell), then the body.
    const QByteArray noKeys(1, '\0');
    seed("universal_body", QStringLiteral("initial"), noKeys + tw::universal::initialBody().toUtf8());
    seed("universal_body", QStringLiteral("write-triplet"), noKeys + QByteArray("0001S A0W FF12P"));
    seed("universal_body", QStringLiteral("read-triplet"), noKeys + QByteArray("12S A1R FFFFP"));
    // Count 4, then four key-and-cell pairs: 9 bytes, given explicitly since the literal holds
    // zero bytes.
    seed("universal_body", QStringLiteral("keys"), QByteArray("\x04\x02\x01\x03\x03\x00\x05\x01\x00", 9)
                                                      + tw::universal::initialBody().toUtf8());
}

void expertFiles()
{
    // Fills a MessageFields from its arguments in this order: address, R/W, data, stop, delay,
    // notes.
    auto row = [](const char* address, const char* rw, const char* data, const char* stop, const char* delay,
                  const char* notes) {
        return tw::expert::MessageFields{QString::fromUtf8(address), QString::fromUtf8(rw), QString::fromUtf8(data),
                                         QString::fromUtf8(stop), QString::fromUtf8(delay), QString::fromUtf8(notes)};
    };
    const std::vector<tw::expert::MessageFields> messages{
        row("A0", "Write", "00,12,TH,34", "Yes", "10", "first test"),
        row("A0", "Write", "00,ST,A1,PL,PH,TL", "No", "0", ""),
        row("A1", "Read", "XX,XX,PL", "Yes", "2147483", "notes, with a comma"),
        row("", "", "", "", "", "only a note"),
    };
    seed("expert_file", QStringLiteral("written"),
         tw::expert::encodeLines(tw::expert::expertFileLines(messages, QStringLiteral("01,03,02"))));
    seeds("expert_file", {
        {"other-header", QByteArray("expert mode data file\r\nA0,Write,Yes,1,00\r\n")},
        {"older-header-and-comments", QByteArray("Pellworth Data File\nA0,Write,Yes,10,00,12,TH,34,Comments: first\n\n"
                                                 "// a comment of the file's own\nA0,Read,No\nSequence:03,01\n"
                                                 "42,Write,Yes,7,FF,Comments: x,Comments: y\n")},
        {"latin1", QByteArray("Tarnwick Data File\r\nA0,Write,Yes,1,00,Comments: caf\xE9\r\n")},
        {"bom", QByteArray("\xEF\xBB\xBFTarnwick Data File\r\nA0,Write,Yes,1,00\r\n")},
    });
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const auto& m = messages[i];
        // expert_tokens reads one field a line as address, R/W, stop, delay, data, sequence, which
        // is not the lambda's order.
        seed("expert_tokens", QString::number(i), lines({m.address, m.rw, m.stop, m.delay, m.data, QStringLiteral("01,02")}));
    }
    // delay-too-long carries 2147484, one more than the third row's 2147483.
    seeds("expert_tokens", {
        {"data-badly-shaped", QByteArray("A0\nWrite\nYes\n1\n00,,12\n01")},
        {"delay-too-long", QByteArray("A0\nWrite\nYes\n2147484\n00\n")},
        {"sequence-not-digits", QByteArray("A0\nRead\nNo\n\nXX\n01,X2")},
    });
}

void definitionFiles()
{
    tw::DefinitionData d;
    d.address = QStringLiteral("A4");
    // Four values and four descriptions: the maxRegister + 1 entries that definition_fuzz checks
    // for.
    d.maxRegister = 3;
    d.name = QStringLiteral("Fan controller");
    d.values = {QStringLiteral("XX"), QStringLiteral("7"), QString(), QStringLiteral("3C")};
    d.descriptions = {QStringLiteral("Mode=fast"), QStringLiteral("Limit; hot"), QString(), QStringLiteral("x = y ; z")};
    tw::ProfileFile file;
    tw::writeDefinition(file, d, tw::DefinitionWrite::SaveAs);
    seed("definition", QStringLiteral("written"), file.toBytes().bytes);
    seed("definition", QStringLiteral("text-export"), tw::registerTextExport(d).toBytes().bytes);
    // negative hits MaxRegisterNegative, where definition_fuzz stops; nul-in-max-register's length
    // 35 is 14 + 6 + 13 text bytes, the zero and \x9F, given since the zero would end a plain
    // literal.
    seeds("definition", {
        {"defaults", QByteArray("[Device Data]\r\nMaxRegister=3\r\n")},
        {"no-ini", QByteArray("just some text\r\n")},
        {"above-255", QByteArray("[Device Data]\r\nMaxRegister=300\r\n")},
        {"negative", QByteArray("[Device Data]\r\nMaxRegister=-1\r\n")},
        {"not-a-number", QByteArray("[device data]\nmaxregister = \"abc\"\n[Register Data]\n0=1\n")},
        {"windows-1252", QByteArray("[Device Data]\r\nName=Caf\xE9 \x80\r\nMaxRegister=0\r\n")},
        {"nul-in-max-register", QByteArray("[Device Data]\n\xEF\xBB\xBF[]\nMaxRegister=3\0\x9F", 35)},
        {"bom-line-in-1252", QByteArray("[Device Data]\nName=\x9F\n\xEF\xBB\xBF[]\nMaxRegister=3\n")},
    });
}

void otherFiles()
{
    // The truncated case keeps 20 bytes, one short of the 21-byte record.
    seed("saa1064", QStringLiteral("written"), tw::saa1064::writeRecord({0x76, {0x47, 0x3F, 0x06, 0x5B, 0x4F}}));
    // other-header is 15 characters and six zeros, 21 bytes, so its length is right and only the
    // header differs.
    seeds("saa1064", {{"truncated", tw::saa1064::writeRecord({}).left(20)},
                      {"other-header", QByteArray("SAA1064datafilX") + QByteArray(6, '\0')}});

    QStringList board;
    // Each chip as MODEL@AA, the address two zero-padded hex digits and the whole entry
    // upper-cased: 0xa0 gives @A0.
    for (const tw::sim::ChipPlacement& chip : tw::sim::defaultBoard().chips)
        board << QStringLiteral("%1@%2").arg(QString::fromStdString(chip.model)).arg(chip.address, 2, 16, QLatin1Char('0')).toUpper();
    seed("sim_board", QStringLiteral("default"), lines(board));
    QStringList catalog;
    for (const tw::sim::ChipModel& model : tw::sim::chipCatalog())
        catalog << QString::fromStdString(model.name) + QStringLiteral("@40");
    seed("sim_board", QStringLiteral("catalog"), lines(catalog));
    // The catalog changes with the program, so its dictionary is written here too.
    QFile dictionary(outDir + QStringLiteral("/sim_board.dict"));
    // A libFuzzer dictionary beside the target folders: each model name quoted on its own line,
    // then "@"; failing to open it fails the run.
    if (dictionary.open(QIODevice::WriteOnly)) {
        for (const tw::sim::ChipModel& model : tw::sim::chipCatalog())
            dictionary.write("\"" + QByteArray::fromStdString(model.name) + "\"\n");
        dictionary.write("\"@\"\n");
    } else {
        failed = true;
    }
    seeds("sim_board", {{"overlap", QByteArray("24C16@A0\n24C02@A2")}, {"unknown-and-odd", QByteArray("NOPE@40\nPCF8574@41\nPCF8574@1FF")}});

    // lpt_ports_fuzz reads only the first ten lines; the hand-edited case uses seven.
    seeds("lpt_ports", {{"stored", QByteArray("0378\n03BC\n0278\nBC00")},
                        {"hand-edited", QByteArray("0001\n03BD\n\n12345\n 3bc \n-4\n0x3BC")}});

    seeds("cli_transfer", {{"write-then-read", QByteArray("w2@0xA0\n0x00\n0x10\nr4")},
                           {"fills", QByteArray("w8@0x40\n0x00+\nw4\n0xFF-\nw3@0x42\n0x55=\nr1@0x44")},
                           {"bad", QByteArray("w3@0xA1\n0x00\nr\nx1")}});
}

}  // namespace

int main(int argc, char** argv)
{
    // Anything but exactly one argument prints the usage and exits with 2 before writing anything.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    // The groups run in turn, sharing outDir and failed; one failing doesn't stop the rest.
    memoryImages();
    universalFiles();
    expertFiles();
    definitionFiles();
    otherFiles();
    return failed ? 1 : 0;
}

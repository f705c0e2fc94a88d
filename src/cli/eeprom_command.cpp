// tarnwick-cli eeprom read|write|verify: a serial EEPROM against an image file,
// with the EEPROM windows' transfers (sequential read, page writes with the
// write-cycle wait or acknowledge polling) and their file formats.
#include <QFileInfo>
#include <algorithm>

#include "bus/bus_delay.h"
#include "cli/ack_poll.h"
#include "cli/commands.h"
#include "cli/eeprom_image.h"
#include "cli/terminal_progress.h"
#include "formats/file_io.h"
#include "memory/eeprom_geometry.h"
#include "memory/eeprom_transfer.h"
#include "memory/memory_cells.h"

namespace tw::cli {

namespace {

// A safe write time for every 24Cxx part (the older ones take up to 10 ms).
constexpr int kDefaultWriteTimeMs = 10;
// The default for --ack-timeout; it bounds how long acknowledge polling waits after each page.
constexpr int kDefaultAckTimeoutMs = 50;

// The page buffer of the 24Cxx part of each size, as the simulated board's
// models have them: the largest page a write may fill without wrapping.
int partPageBytes(int bytes)
{
    // Each threshold is the largest size of its page class. For example, 256 bytes gives 8, 8192
    // gives 32, 32768 gives 64 and anything larger, such as 65536, gives 128.
    if (bytes <= 16)
        return 1;
    if (bytes <= 256)
        return 8;
    if (bytes <= 2048)
        return 16;
    if (bytes <= 8192)
        return 32;
    return bytes <= 32768 ? 64 : 128;
}

// The order must match the actions list in parseJob, whose index is cast to this enum.
enum class Action { Read, Write, Verify };

// Everything the transfer needs, checked once before any bus traffic; target carries the base
// address, size, word-address width and block count.
struct Job {
    Action action;
    QString path;
    const EepromSize* size;
    ImageFormat format;
    EepromTarget target;
    int pageSize;
    int writeTimeMs;
    bool ackPoll;
    int ackTimeoutMs;
};

// Checks the command line; on a usage error returns nothing and exitCode holds 2.
std::optional<Job> parseJob(const Invocation& call, int& exitCode)
{
    const QCommandLineParser& p = call.parser;
    auto usage = [&](const QString& text) {
        exitCode = call.usage(text);
        return std::nullopt;
    };
    if (call.positional.size() != 2)
        return usage(QStringLiteral("expected read, write or verify and a FILE"));
    // read, write and verify sit at indexes 0, 1 and 2, which become Action::Read, Write and
    // Verify.
    static const QStringList actions{QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("verify")};
    const auto action = actions.indexOf(call.positional[0]);
    if (action < 0)
        return usage(QStringLiteral("'%1' is not read, write or verify").arg(call.positional[0]));
    if (!p.isSet(QStringLiteral("size")))
        return usage(QStringLiteral("--size is required (%1)").arg(eepromSizeNames()));
    const EepromSize* size = parseEepromSize(p.value(QStringLiteral("size")));
    if (!size)
        return usage(QStringLiteral("'%1' is not an EEPROM size (%2)").arg(p.value(QStringLiteral("size")), eepromSizeNames()));
    QString why;
    const auto base = parseSlaveAddress(p.value(QStringLiteral("address")), &why);
    if (!base)
        return usage(why);
    // Only the base addresses listed for this size are accepted; any other address is a usage
    // error that lists the allowed ones.
    const auto offered = std::span(size->baseAddresses).first(static_cast<std::size_t>(size->baseAddressCount));
    if (std::find(offered.begin(), offered.end(), *base) == offered.end())
        return usage(QStringLiteral("the %1 cannot sit at %2 (%3)")
                         .arg(eepromPartName(size->bytes), hexText(*base), size->addressTexts().join(QStringLiteral(", "))));
    const QString path = call.positional[1];
    // --format wins over the extension; without it a path like "dump.txt" has no format and is
    // refused.
    const auto format = p.isSet(QStringLiteral("format")) ? formatNamed(p.value(QStringLiteral("format")))
                                                          : formatOfPath(path);
    if (!format)
        return usage(p.isSet(QStringLiteral("format"))
                         ? QStringLiteral("'%1' is not a format (hex, bin or mem)").arg(p.value(QStringLiteral("format")))
                         : QStringLiteral("cannot tell the format of '%1' from its name: give --format hex, bin or mem")
                               .arg(path));
    // An unset option yields its fallback without a range check; a set value is parsed against max
    // and then checked against min, and a failure records the usage status in exitCode itself.
    auto number = [&](const char* name, long fallback, long min, long max) -> std::optional<long> {
        const QString option = QLatin1String(name);
        if (!p.isSet(option))
            return fallback;
        const auto value = parseNumber(p.value(option), max);
        if (!value || *value < min) {
            exitCode = call.usage(
                QStringLiteral("--%1 takes a number from %2 to %3").arg(option).arg(min).arg(max));
            return std::nullopt;
        }
        return value;
    };
    const auto pageSize = number("page-size", partPageBytes(size->bytes), 1, 256);
    const auto writeTime = number("write-time", kDefaultWriteTimeMs, 0, 1000);
    const auto ackTimeout = number("ack-timeout", kDefaultAckTimeoutMs, 1, 10000);
    // The lambda has already reported the error and set exitCode, so this only stops.
    if (!pageSize || !writeTime || !ackTimeout)
        return std::nullopt;
    // A page must never straddle a block. For example, 256-byte blocks with --page-size 24 fail
    // here, while 8 or 16 pass.
    if (size->blockBytes() % *pageSize != 0)
        return usage(QStringLiteral("--page-size %1 does not divide the %2's %3-byte blocks")
                         .arg(*pageSize)
                         .arg(eepromPartName(size->bytes))
                         .arg(size->blockBytes()));
    return Job{static_cast<Action>(action),
               path,
               size,
               *format,
               {*base, size->bytes, size->wordAddressBytes, size->blocks},
               static_cast<int>(*pageSize),
               static_cast<int>(*writeTime),
               p.isSet(QStringLiteral("ack-poll")),
               static_cast<int>(*ackTimeout)};
}

// The whole device read into image; the bus code of a failure or 0.
StatusCode readDevice(EepromTransfers& transfers, const Job& job, const Io& io, std::vector<std::uint8_t>& image)
{
    // The buffer starts device-sized and erased before the read fills it, so it always has the
    // same length as an image from imageFromFile.
    image.assign(static_cast<std::size_t>(job.size->bytes), 0xFF);
    // The progress bar ends its line when it goes out of scope as this function returns, before
    // any message the caller prints.
    TerminalProgress progress(io.err, io.errIsTerminal, QStringLiteral("Reading"));
    TransferWatch watch;
    watch.progress = [&progress](int done, int total) { progress.update(done, total); };
    return transfers.readAll(job.target, image, {}, watch).code;
}

int compare(const Invocation& call, const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& read)
{
    // Both vectors hold the whole device, so read is never shorter than expected. The first
    // differing byte is the one reported.
    const auto [at, _] = std::mismatch(expected.begin(), expected.end(), read.begin());
    if (at == expected.end())
        return 0;
    const auto address = static_cast<int>(at - expected.begin());
    // The mismatch holds the address, the byte read and the expected byte as hex text.
    const VerifyMismatch mismatch{address, read[static_cast<std::size_t>(address)], hexCellText(*at)};
    // Newlines in the mismatch text become ", " so the failure stays on one line of standard
    // error.
    return call.fail(Status::VerifyError, statusMessage(Status::VerifyError, true) + QStringLiteral(": ")
                                              + verifyMismatchText(mismatch).replace(QLatin1Char('\n'), QStringLiteral(", ")));
}

}  // namespace

QList<QCommandLineOption> eepromOptions()
{
    return {
        {QStringLiteral("size"), QStringLiteral("The part: 24C00 ... 24C512, or its size in bytes (required)."),
         QStringLiteral("PART")},
        {QStringLiteral("address"), QStringLiteral("Its write address (default 0xA0)."), QStringLiteral("ADDRESS"),
         QStringLiteral("0xA0")},
        {QStringLiteral("format"), QStringLiteral("hex, bin or mem; default: by the file's extension."),
         QStringLiteral("FORMAT")},
        {QStringLiteral("page-size"),
         QStringLiteral("Bytes per page write (default: the part's page, 8 for a 24C02, 64 for a 24C256)."),
         QStringLiteral("BYTES")},
        {QStringLiteral("write-time"),
         QStringLiteral("Milliseconds to wait after each page (default %1).").arg(kDefaultWriteTimeMs),
         QStringLiteral("MS")},
        {QStringLiteral("ack-poll"),
         QStringLiteral("After each page, poll the chip until it acknowledges instead of waiting the write time.")},
        {QStringLiteral("ack-timeout"),
         QStringLiteral("How long --ack-poll waits for the chip at most (default %1 ms).").arg(kDefaultAckTimeoutMs),
         QStringLiteral("MS")},
        {QStringLiteral("no-verify"), QStringLiteral("write: do not read the EEPROM back afterwards.")},
        {{QStringLiteral("f"), QStringLiteral("force")}, QStringLiteral("read: overwrite an existing FILE.")},
    };
}

int runEeprom(const Invocation& call)
{
    int exit = 0;
    // parseJob reports its own usage errors and leaves their status in exit.
    const auto job = parseJob(call, exit);
    if (!job)
        return exit;
    const QString part = eepromPartName(job->size->bytes);

    std::vector<std::uint8_t> image;
    if (job->action == Action::Read) {
        // An existing file stops a read before the bus is opened, unless --force is given.
        if (QFileInfo::exists(job->path) && !call.parser.isSet(QStringLiteral("force")))
            return call.fail(kUsageExit, QStringLiteral("'%1' exists; give --force to overwrite it").arg(job->path));
    } else {
        // Write and verify load and check the file before the bus is opened, so an unusable file
        // never causes bus traffic.
        QString error;
        const auto file = readWholeFile(job->path, &error);
        if (!file)
            return call.fail(kUsageExit, QStringLiteral("cannot read '%1': %2").arg(job->path, error));
        auto loaded = imageFromFile(*file, job->format, *job->size, error);
        if (!loaded)
            return call.fail(kUsageExit, QStringLiteral("'%1': %2").arg(job->path, error));
        image = std::move(*loaded);
    }

    const auto bus = call.openBus(exit);
    if (!bus)
        return exit;
    bus->plugIn(part, job->target.base);
    I2CAdapter& adapter = bus->adapter();
    SpinDelay spin;
    // The timeout and the write time below are scaled from milliseconds to microseconds by the
    // factor of 1000.
    AckPollDelay poll(adapter, spin, job->target.base, job->ackTimeoutMs * 1000);
    // With --ack-poll, the delay after each page polls the chip; otherwise it is a plain spin for
    // the write time.
    EepromTransfers transfers(adapter, job->ackPoll ? static_cast<BusDelay&>(poll) : spin);

    if (job->action == Action::Write) {
        TransferEnd end;
        {
            TerminalProgress progress(call.io.err, call.io.errIsTerminal, QStringLiteral("Writing"));
            TransferWatch watch;
            watch.progress = [&progress](int done, int total) { progress.update(done, total); };
            end = transfers.writePages(job->target, job->pageSize, image, job->writeTimeMs * 1000, {}, watch);
        }
        if (end.code != Status::Ok) {
            // The extra note is added only when the poll delay reports that it timed out.
            const QString extra = poll.timedOut() ? QStringLiteral(" (the chip did not answer within %1 ms of a page)")
                                                        .arg(job->ackTimeoutMs)
                                                  : QString();
            return call.fail(end.code, statusMessage(end.code, adapter.AdapterPresent()) + extra);
        }
        // With --no-verify, a write ends here. Otherwise it falls through to read the device back,
        // the same path verify takes.
        if (call.parser.isSet(QStringLiteral("no-verify"))) {
            call.io.err << "Wrote " << image.size() << " bytes to the " << part << " at " << hexText(job->target.base) << '\n';
            return 0;
        }
    }
    // Every action that reaches here reads the whole device: read to save it, write and verify to
    // compare it.
    std::vector<std::uint8_t> read;
    if (const StatusCode code = readDevice(transfers, *job, call.io, read); code != Status::Ok)
        return call.fail(code, statusMessage(code, adapter.AdapterPresent()));
    if (job->action == Action::Read) {
        // These settings matter only to the .mem format, which stores them in the file.
        const MemSettings settings{job->target.base, job->pageSize, job->writeTimeMs};
        const FileResult saved = saveWholeFile(job->path, fileFromImage(read, job->format, *job->size, settings));
        if (!saved.ok)
            return call.fail(kUsageExit, QStringLiteral("cannot write '%1': %2").arg(job->path, saved.error));
        call.io.err << "Read " << read.size() << " bytes from the " << part << " at " << hexText(job->target.base)
                    << " into " << job->path << '\n';
        return 0;
    }
    // compare returns 0 when all bytes agree, or the verify failure's status after reporting it.
    if (const int failed = compare(call, image, read); failed != 0)
        return failed;
    call.io.err << (job->action == Action::Write ? "Wrote and verified " : "Verified ") << read.size()
                << " bytes of the " << part << " at " << hexText(job->target.base) << '\n';
    return 0;
}

}  // namespace tw::cli

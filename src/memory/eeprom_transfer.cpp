/*
 * Runs the EEPROM bus transfers over a Transaction that wraps the adapter. Each method chains
 * start, slave address, word address and data with &&, so the first failing step skips the rest,
 * and then calls stop, whose code becomes the result unless an earlier error was recorded.
 * slaveFor and putWordAddress split an address between the slave byte and the word-address bytes
 * according to wordAddressBytes. readAll either drives a byte-by-byte sequential read through
 * I2CGetByte or hands off to readAllInPieces, and writePages walks blocks and pages with a delay
 * after each page. firstMismatch and the two text builders turn results into the messages shown to
 * the user.
 */
#include "memory/eeprom_transfer.h"

#include <algorithm>

#include "bus/transaction.h"
#include "memory/eeprom_geometry.h"
#include "memory/memory_cells.h"

namespace tw {

namespace {

// The word address bytes that follow the slave address.
bool putWordAddress(Transaction& t, const EepromTarget& target, int address)
{
    // Two-byte parts get the full address, high byte first, so 0x1A05 goes out as 0x1A and then
    // 0x05. One-byte parts get only the low byte (0x1A05 % 256 = 0x05), and the block travels in
    // the slave address.
    if (target.wordAddressBytes == 2)
        return t.put(static_cast<std::uint8_t>(address >> 8)) && t.put(static_cast<std::uint8_t>(address));
    return t.put(static_cast<std::uint8_t>(address % 256));
}

// Upper-case hex digits, as the grid shows a byte.
constexpr char kDigits[] = "0123456789ABCDEF";

}  // namespace

std::uint8_t EepromTarget::slaveFor(int address) const
{
    // Any word-address width other than one byte keeps the base slave address for every address.
    if (wordAddressBytes != 1)
        return base;
    // Each 256-byte block steps the slave address by 2, leaving bit 0 free for the read flag: base
    // 0xA0 and address 0x3A5 give block 3 and slave 0xA6.
    return static_cast<std::uint8_t>(base + 2 * (address / 256));
}

StatusCode EepromTransfers::readByte(const EepromTarget& target, int address, std::uint8_t& value)
{
    Transaction t(adapter_);
    const std::uint8_t slave = target.slaveFor(address);
    std::uint8_t byte = 0;
    (void)(t.start() && t.address(slave) && putWordAddress(t, target, address) && t.start()
           && t.address(static_cast<std::uint8_t>(slave | 1)) && t.read({&byte, 1}));
    // stop runs even when a step of the chain failed, and the byte is handed out only when its
    // code is Ok; otherwise value is left untouched.
    const StatusCode code = t.stop();
    if (code == Status::Ok)
        value = byte;
    return code;
}

StatusCode EepromTransfers::writeByte(const EepromTarget& target, int address, std::uint8_t value)
{
    Transaction t(adapter_);
    (void)(t.start() && t.address(target.slaveFor(address)) && putWordAddress(t, target, address) && t.put(value));
    return t.stop();
}

TransferEnd EepromTransfers::readAll(const EepromTarget& target, std::span<std::uint8_t> out,
                                     const std::function<void(int, std::uint8_t)>& onByte, const TransferWatch& watch)
{
    // Adapters that move whole messages take the piecewise path instead of the per-byte loop
    // below.
    if (adapter_.movesMessages())
        return readAllInPieces(target, out, onByte, watch);
    Transaction t(adapter_);
    // The read starts at address 0 at the base slave address and lets the part's counter carry on
    // across blocks, so slaveFor is not consulted.
    const bool addressed = t.start() && t.address(target.base) && putWordAddress(t, target, 0) && t.start()
        && t.address(static_cast<std::uint8_t>(target.base | 1));
    // The bytes are read here rather than by the transaction, because a cancel
    // decides which byte is the last one, taken with the master's NACK.
    StatusCode code = Status::Ok;
    std::optional<int> cancelledAt;
    const int total = static_cast<int>(out.size());
    for (int i = 0; addressed && i < total; ++i) {
        // A cancel is taken only before a byte that is not already the last one, so a one-byte
        // read or the final byte never counts as cancelled.
        const bool cancel = i + 1 < total && watch.cancelRequested();
        const bool last = cancel || i + 1 == total;
        std::uint8_t status = 0;
        // The first argument is 1 for the last byte and 0 otherwise, and the returned status must
        // be Nack or Ack to match, or the read ends with ReadAckCorrupted.
        const std::uint8_t byte = adapter_.I2CGetByte(last ? 1 : 0, status);
        if (status != (last ? Nack : Ack)) {
            code = Status::ReadAckCorrupted;
            break;
        }
        // Only a byte with the right acknowledge is stored, passed to onByte and counted in
        // progress.
        out[static_cast<std::size_t>(i)] = byte;
        if (onByte)
            onByte(i, byte);
        watch.advance(i + 1, total);
        if (cancel)
            cancelledAt = i + 1;
        if (last)
            break;
    }
    const StatusCode stopped = t.stop();
    // A bus error from the loop takes precedence over stop's code. When addressing failed, the
    // loop never ran and stop's code is the only report.
    return {code != Status::Ok ? code : stopped, cancelledAt};
}

TransferEnd EepromTransfers::readAllInPieces(const EepromTarget& target, std::span<std::uint8_t> out,
                                             const std::function<void(int, std::uint8_t)>& onByte,
                                             const TransferWatch& watch)
{
    // Each piece is a random read of its own, word address and all, so the
    // part's address counter never has to be trusted across a STOP. A device
    // that fits one message gives the very transaction the byte-level path does.
    const int total = static_cast<int>(out.size());
    const int longest = static_cast<int>(kMessageBytesMax);
    // If the limit were 32, a 100-byte device would be read as pieces of 32, 32, 32 and 4 bytes
    // starting at 0, 32, 64 and 96.
    for (int start = 0; start < total; start += longest) {
        // No cancel is checked before the first piece. A cancel between pieces returns status Ok
        // with start as the first address not read.
        if (start > 0 && watch.cancelRequested())
            return {Status::Ok, start};
        const int count = std::min(longest, total - start);
        // Each piece addresses the block of its own first byte, so on one-byte parts a piece may
        // begin in any block.
        const std::uint8_t slave = target.slaveFor(start);
        Transaction t(adapter_);
        (void)(t.start() && t.address(slave) && putWordAddress(t, target, start) && t.start()
               && t.address(static_cast<std::uint8_t>(slave | 1))
               && t.read(out.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(count)),
                         [&onByte, start](int i, std::uint8_t byte) {
                             // The piece's index i is shifted by start, so onByte sees device
                             // addresses.
                             if (onByte)
                                 onByte(start + i, byte);
                         }));
        // A failed piece ends the read with no cancel address, and the pieces already read stay in
        // out.
        if (const StatusCode code = t.stop(); code != Status::Ok)
            return {code, std::nullopt};
        watch.advance(start + count, total);
    }
    return {};
}

TransferEnd EepromTransfers::writePages(const EepromTarget& target, int pageSize, std::span<const std::uint8_t> data,
                                        std::int32_t delayMicros, const std::function<void(const PageDone&)>& afterPage,
                                        const TransferWatch& watch)
{
    // Zero or negative page sizes return success before the division below could use them.
    if (pageSize <= 0)
        return {};
    // Integer division: 512 bytes in 2 blocks with 16-byte pages gives 256 / 16 = 16 pages per
    // block, and progress counts to 2 × 16 × 16 = 512.
    const int pagesPerBlock = target.blockBytes() / pageSize;
    const int total = target.blocks * pagesPerBlock * pageSize;
    int page = 0;
    for (int block = 0; block < target.blocks; ++block) {
        for (int k = 0; k < pagesPerBlock; ++k, ++page) {
            // For example, block 2, page 3, with 16-byte pages starts at 2 × 256 + 3 × 16 = 560.
            const int start = block * target.blockBytes() + k * pageSize;
            // The check runs before each page, after the previous page's wait, so the address
            // returned is the first page not written.
            if (watch.cancelRequested())
                return {Status::Ok, start};
            StatusCode code = Status::Ok;
            {
                // The transaction lives in its own scope, so it has ended before the callback and
                // the wait.
                Transaction t(adapter_);
                (void)(t.start() && t.address(target.slaveFor(start)) && putWordAddress(t, target, start));
                // The loop ends as soon as the transaction stops being ok, so a failed put sends
                // no further data.
                for (int i = 0; i < pageSize && t.ok(); ++i)
                    t.put(data[static_cast<std::size_t>(start + i)]);
                code = t.stop();
            }
            if (code != Status::Ok)
                return {code, std::nullopt};
            if (afterPage)
                afterPage({page, block, (k + 1) * pageSize % 256});
            // Progress counts whole pages across blocks: with 16-byte pages, page 5 reports 96
            // bytes done.
            watch.advance((page + 1) * pageSize, total);
            // The wait follows every page, the last one included.
            delay_.I2CDelay(delayMicros);
        }
    }
    return {};
}

std::optional<VerifyMismatch> firstMismatch(const MemoryCells& cells, std::span<const std::uint8_t> read)
{
    // Only the addresses that both the cells and the read cover are compared.
    const int count = std::min(cells.size(), static_cast<int>(read.size()));
    for (int a = 0; a < count; ++a) {
        const std::uint8_t byte = read[static_cast<std::size_t>(a)];
        const QString& text = cells.hexText(a);
        // The comparison is character by character with the byte's two upper-case digits. 0x3C
        // must read exactly "3C", so "3c" or "03C" fail.
        if (text.size() != 2 || text[0] != QLatin1Char(kDigits[byte >> 4])
            || text[1] != QLatin1Char(kDigits[byte & 0x0F]))
            return VerifyMismatch{a, byte, cells.hexText(a)};
    }
    return std::nullopt;
}

QString verifyMismatchText(const VerifyMismatch& mismatch)
{
    return QStringLiteral("Device failed Verify at Address 0x%1\nRead value=0x%2\nCorrect value=0x%3")
        .arg(hexAddressText(mismatch.address, 2), hexCellText(mismatch.read), mismatch.cellText);
}

QString transferCancelledText(TransferKind kind, int address, int digits)
{
    // Any kind other than Read or Write is named Verify.
    const char* what = kind == TransferKind::Read ? "Read" : kind == TransferKind::Write ? "Write" : "Verify";
    return QStringLiteral("%1 cancelled at 0x%2").arg(QLatin1String(what), hexAddressText(address, digits));
}

}  // namespace tw

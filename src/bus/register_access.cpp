/*
 * Every register shape runs through chain(). chain() opens one Transaction on the adapter and lets
 * a body add its operations. It takes the code from the STOP and hands it to finish(), which runs
 * the write hook and makes the single report. Shapes without an address parameter ask the address
 * source once, before the transaction. Reads go through readInto, so the caller's buffer is
 * written only on success.
 */
#include "bus/register_access.h"

#include <algorithm>

namespace tw {

RegisterAccess::RegisterAccess(I2CAdapter& adapter, Reporter report, AddressSource address, AccessOptions options)
    : adapter_(adapter), report_(std::move(report)), address_(std::move(address)), options_(options)
{
}

StatusCode RegisterAccess::chain(Kind kind, const std::function<void(Transaction&)>& body,
                                 const std::function<void(StatusCode)>& beforeReport)
{
    if (options_.hourglass && busyCursor)
        busyCursor(true);
    StatusCode code = Status::Ok;
    {
        // The inner scope ends the Transaction's lifetime before the cursor goes off and before
        // beforeReport or the report run.
        Transaction t(adapter_, TxOptions{options_.strictNack});
        body(t);
        // stop() yields one code for the whole chain, so a refusal anywhere in the body shows up
        // as the result of the call.
        code = t.stop();
    }
    if (options_.hourglass && busyCursor)
        busyCursor(false);
    if (beforeReport)
        beforeReport(code);
    return finish(kind, code);
}

StatusCode RegisterAccess::finish(Kind kind, StatusCode code)
{
    // Reads never run onWriteFailed, whatever their code, and an empty hook is skipped.
    if (kind == Kind::Write && code != Status::Ok && onWriteFailed)
        onWriteFailed();
    if (report_)
        report_(code);
    return code;
}

StatusCode RegisterAccess::WriteByteAt(std::uint8_t a, std::uint8_t r, std::uint8_t d)
{
    // A one-element array lets writeRegister take the single byte as a span of length 1.
    const std::uint8_t data[] = {d};
    return chain(Kind::Write, [&](Transaction& t) { t.writeRegister(a, r, data); });
}

StatusCode RegisterAccess::WriteWord(std::uint8_t r, std::uint8_t d0, std::uint8_t d1)
{
    // The address is fetched once, before the chain starts, so the source is not asked while the
    // bus is busy.
    const std::uint8_t a = address();
    const std::uint8_t data[] = {d0, d1};
    return chain(Kind::Write, [&](Transaction& t) { t.writeRegister(a, r, data); });
}

StatusCode RegisterAccess::WriteOneByteAt(std::uint8_t a, std::uint8_t d)
{
    const std::uint8_t data[] = {d};
    // Goes through writeDirect, so the byte follows the slave address with no register pointer.
    return WriteDirectAt(a, data);
}

StatusCode RegisterAccess::WriteDirectAt(std::uint8_t a, std::span<const std::uint8_t> data)
{
    return chain(Kind::Write, [&](Transaction& t) { t.writeDirect(a, data); });
}

StatusCode RegisterAccess::ReadDirectAt(std::uint8_t a, std::span<std::uint8_t> out)
{
    return readInto(out, [&](Transaction& t, std::span<std::uint8_t> bytes) { t.readDirect(a, bytes); });
}

StatusCode RegisterAccess::ReadByteAt(std::uint8_t a, std::uint8_t r, std::uint8_t& value)
{
    // A local byte keeps value untouched on failure: a failed read with failedReadGivesFF off
    // leaves value as it was, and with it on gives 0xFF.
    std::uint8_t byte = 0;
    const StatusCode code = chain(Kind::Read, [&](Transaction& t) { t.readRegister(a, r, {&byte, 1}); });
    if (code == Status::Ok)
        value = byte;
    else if (options_.failedReadGivesFF)
        value = 0xFF;
    return code;
}

StatusCode RegisterAccess::ReadWord(std::uint8_t r, std::array<std::uint8_t, 2>& value)
{
    // The array converts to a two-byte span, so a word read is ReadBytes with two bytes.
    return ReadBytes(r, value);
}

StatusCode RegisterAccess::ReadBytes(std::uint8_t r, std::span<std::uint8_t> out)
{
    const std::uint8_t a = address();
    return readInto(out, [&](Transaction& t, std::span<std::uint8_t> bytes) { t.readRegister(a, r, bytes); });
}

StatusCode RegisterAccess::readInto(std::span<std::uint8_t> out,
                                    const std::function<void(Transaction&, std::span<std::uint8_t>)>& body)
{
    // A scratch buffer of the same size takes the bytes. If the chain fails partway, out still
    // holds what it held before the call.
    std::vector<std::uint8_t> bytes(out.size());
    const StatusCode code = chain(Kind::Read, [&](Transaction& t) { body(t, bytes); });
    // The caller's data changes only after a read that succeeded.
    if (code == Status::Ok)
        std::copy(bytes.begin(), bytes.end(), out.begin());
    return code;
}

}  // namespace tw

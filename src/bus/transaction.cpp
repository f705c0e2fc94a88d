/*
 * Runs a chain of start, address, put and read calls against an adapter in one of two modes. With
 * byte-level adapters each call goes straight to the adapter; the first failure code sticks and
 * makes every later call return false. With adapters that move whole messages, the calls only
 * collect messages in pending_, with reads as sized placeholders, and stop() sends them in one
 * transfer and copies the results into the callers' spans, which must stay valid until then. The
 * destructor calls stop. Each free function below builds one transaction, runs one helper and
 * returns stop's code.
 */
#include "bus/transaction.h"

namespace tw {

Transaction::Transaction(I2CAdapter& adapter, TxOptions options)
    : adapter_(adapter), options_(options), messages_(adapter.movesMessages())
{
}

Transaction::~Transaction()
{
    (void)stop();
}

bool Transaction::refused(std::uint8_t answer) const
{
    // Under strictNack only 0x80 counts as refused; otherwise anything but 0x00 does, so an answer
    // of 0x01 is refused by default and accepted under strictNack.
    return options_.strictNack ? answer == Nack : answer != Ack;
}

void Transaction::fail(StatusCode code)
{
    // The first failure wins; later codes, and any fail(Ok), change nothing.
    if (code_ == Status::Ok)
        code_ = code;
}

bool Transaction::collect(std::uint8_t byte, bool isAddress)
{
    // The first byte after a START, or the very first byte of the chain, opens a new message whose
    // address it becomes; later bytes are appended to that message.
    if (afterStart_ || pending_.empty()) {
        pending_.push_back({byte, {}});
        afterStart_ = false;
        return true;
    }
    if (isAddress || pending_.back().isRead()) {
        // An address without a START before it, or a byte written into a read:
        // no message says that.
        fail(Status::NotAsMessages);
        return false;
    }
    pending_.back().bytes.push_back(byte);
    return true;
}

bool Transaction::start()
{
    if (!ok())
        return false;
    if (messages_) {
        // Nothing is sent yet; the flag only makes the next byte open a new message.
        afterStart_ = true;
        return true;
    }
    const StatusCode code = adapter_.I2CStart();
    if (code != Status::Ok)
        fail(code);
    return ok();
}

bool Transaction::address(std::uint8_t a)
{
    if (!ok())
        return false;
    if (messages_)
        return collect(a, true);
    if (refused(adapter_.I2CPutByte(a)))
        fail(Status::AddressNack);
    return ok();
}

bool Transaction::put(std::uint8_t byte)
{
    if (!ok())
        return false;
    if (messages_)
        return collect(byte, false);
    if (refused(adapter_.I2CPutByte(byte)))
        fail(Status::DataNack);
    return ok();
}

bool Transaction::read(std::span<std::uint8_t> out, const std::function<void(int, std::uint8_t)>& onByte)
{
    if (messages_) {
        if (!ok())
            return false;
        // One read per read address: its length is known before the START.
        if (pending_.empty() || afterStart_ || !pending_.back().isRead() || !pending_.back().bytes.empty()) {
            fail(Status::NotAsMessages);
            return false;
        }
        pending_.back().bytes.resize(out.size());
        reads_.push_back({pending_.size() - 1, out, onByte});
        return true;
    }
    // Every byte but the last is acknowledged and the last gets NACK. When the adapter reports a
    // different answer, the byte stays in out but onByte is not called for it. With three bytes:
    // ACK, ACK, NACK.
    for (std::size_t i = 0; i < out.size() && ok(); ++i) {
        const bool last = i + 1 == out.size();
        std::uint8_t status = 0;
        out[i] = adapter_.I2CGetByte(last ? 1 : 0, status);
        if (status != (last ? Nack : Ack)) {
            fail(Status::ReadAckCorrupted);
            break;
        }
        if (onByte)
            onByte(static_cast<int>(i), out[i]);
    }
    return ok();
}

void Transaction::deliverReads(const TransferResult& result)
{
    // reads_ is in message order. Reads before result.message finished, the one at result.message
    // got result.bytes bytes, and later ones are left untouched.
    for (const PendingRead& read : reads_) {
        if (read.message > result.message)
            break;
        const std::vector<std::uint8_t>& bytes = pending_[read.message].bytes;
        const bool complete = read.message < result.message;
        const std::size_t got = complete ? bytes.size() : result.bytes;
        // As in the byte-level path: a byte whose acknowledge was wrong is kept
        // but not handed on.
        const std::size_t handed = complete || result.code != Status::ReadAckCorrupted ? got : got - (got > 0);
        for (std::size_t i = 0; i < got && i < read.out.size(); ++i) {
            read.out[i] = bytes[i];
            if (read.onByte && i < handed)
                read.onByte(static_cast<int>(i), bytes[i]);
        }
    }
}

bool Transaction::writeRegister(std::uint8_t a, std::uint8_t r, std::span<const std::uint8_t> data)
{
    (void)(start() && address(a) && put(r));
    // Once the chain has failed, these puts do nothing.
    for (std::uint8_t byte : data)
        put(byte);
    return ok();
}

bool Transaction::readRegister(std::uint8_t a, std::uint8_t r, std::span<std::uint8_t> out,
                               const std::function<void(int, std::uint8_t)>& onByte)
{
    // The register write and the read are joined by a repeated START with no STOP between them.
    return start() && address(a) && put(r) && start() && address(static_cast<std::uint8_t>(a | 1))
           && read(out, onByte);
}

bool Transaction::writeDirect(std::uint8_t a, std::span<const std::uint8_t> data)
{
    (void)(start() && address(a));
    for (std::uint8_t byte : data)
        put(byte);
    return ok();
}

bool Transaction::readDirect(std::uint8_t a, std::span<std::uint8_t> out)
{
    return start() && address(static_cast<std::uint8_t>(a | 1)) && read(out);
}

StatusCode Transaction::stop()
{
    // A second call, such as the destructor's after an explicit stop, only returns the stored
    // code.
    if (stopped_)
        return code_;
    stopped_ = true;
    if (!messages_) {
        adapter_.I2CStop();
        return code_;
    }
    // A chain that cannot be written as messages sends nothing at all.
    if (ok() && !pending_.empty()) {
        const TransferResult result = adapter_.transfer(pending_, options_);
        fail(result.code);
        deliverReads(result);
    }
    return code_;
}

StatusCode WriteByte(I2CAdapter& bus, std::uint8_t a, std::uint8_t r, std::uint8_t d, TxOptions options)
{
    Transaction t(bus, options);
    const std::uint8_t data[] = {d};
    (void)t.writeRegister(a, r, data);
    return t.stop();
}

StatusCode WriteWord(I2CAdapter& bus, std::uint8_t a, std::uint8_t r, std::uint8_t d0, std::uint8_t d1,
                     TxOptions options)
{
    Transaction t(bus, options);
    const std::uint8_t data[] = {d0, d1};
    (void)t.writeRegister(a, r, data);
    return t.stop();
}

StatusCode WriteOneByte(I2CAdapter& bus, std::uint8_t a, std::uint8_t d, TxOptions options)
{
    // The same as WriteDirect with a single data byte.
    const std::uint8_t data[] = {d};
    return WriteDirect(bus, a, data, options);
}

StatusCode WriteDirect(I2CAdapter& bus, std::uint8_t a, std::span<const std::uint8_t> data, TxOptions options)
{
    Transaction t(bus, options);
    (void)t.writeDirect(a, data);
    return t.stop();
}

StatusCode ReadDirect(I2CAdapter& bus, std::uint8_t a, std::span<std::uint8_t> out, TxOptions options)
{
    Transaction t(bus, options);
    (void)t.readDirect(a, out);
    return t.stop();
}

StatusCode ReadBytes(I2CAdapter& bus, std::uint8_t a, std::uint8_t r, std::span<std::uint8_t> out, TxOptions options)
{
    Transaction t(bus, options);
    (void)t.readRegister(a, r, out);
    return t.stop();
}

}  // namespace tw

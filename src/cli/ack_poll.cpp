#include "cli/ack_poll.h"

#include "bus/transaction.h"

namespace tw::cli {

void AckPollDelay::I2CDelay(std::int32_t micros)
{
    for (std::int32_t waited = 0;; waited += kPollStepMicros) {
        ++polls_;
        // START, the address, STOP: on an adapter that moves whole messages,
        // a write message with no bytes.
        Transaction poll(adapter_);
        (void)(poll.start() && poll.address(slave_));
        const StatusCode code = poll.stop();
        if (code == Status::TransferNotSupported) {
            // A bridge that cannot send a message without bytes: the fixed wait.
            wait_.I2CDelay(micros);
            return;
        }
        // A bus that cannot START is no busy chip: the next transaction reports it.
        if (code != Status::AddressNack)
            return;
        if (waited >= timeoutMicros_) {
            timedOut_ = true;
            return;
        }
        wait_.I2CDelay(kPollStepMicros);
        waitedMicros_ += kPollStepMicros;
    }
}

}  // namespace tw::cli

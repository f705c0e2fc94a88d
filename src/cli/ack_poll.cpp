#include "cli/ack_poll.h"

namespace tw::cli {

void AckPollDelay::I2CDelay(std::int32_t /*micros*/)
{
    for (std::int32_t waited = 0;; waited += kPollStepMicros) {
        ++polls_;
        const bool started = adapter_.I2CStart() == Status::Ok;
        const bool answered = started && adapter_.I2CPutByte(slave_) == Ack;
        adapter_.I2CStop();
        // A bus that cannot START is no busy chip: the next transaction reports it.
        if (answered || !started)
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

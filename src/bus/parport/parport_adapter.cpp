#include "bus/parport/parport_adapter.h"

#include "bus/parport/line_probe.h"

namespace tw::parport {

ParportAdapter::ParportAdapter(ParportSystem system, std::shared_ptr<Timebase> time, BusTiming timing)
    : system_(std::move(system)),
      time_(time ? std::move(time) : std::make_shared<SteadyTimebase>()),
      timing_(timing),
      mapping_(&defaultPinMapping())
{
}

ParportAdapter::~ParportAdapter() = default;

bool ParportAdapter::selectPinMapping(std::string_view name)
{
    const PinMapping* mapping = findPinMapping(name);
    if (mapping == nullptr)
        return false;
    mapping_ = mapping;
    master_.reset();
    for (OpenPort& port : ports_)
        port.lines = std::make_unique<ParportLines>(*port.registers, *mapping_);
    bind();
    return true;
}

StatusCode ParportAdapter::OpenPortDriver()
{
    master_.reset();
    current_ = nullptr;
    ports_.clear();
    const std::vector<int> numbers = parportDevices(system_.devRoot);
    if (numbers.empty())
        return Status::DriverFileNotFound;
    for (const int n : numbers) {
        PortOpenResult opened = system_.openPort(parportDevice(system_.devRoot, n));
        if (!opened.port)
            continue;
        auto lines = std::make_unique<ParportLines>(*opened.port, *mapping_);
        ports_.push_back({n, std::move(opened.port), std::move(lines)});
    }
    if (ports_.empty())
        return Status::DriverNotRunning;
    bind();
    return Status::Ok;
}

ParportAdapter::OpenPort* ParportAdapter::portAt(std::uint16_t base)
{
    const auto number = parportForBase(system_.procRoot, base);
    if (!number)
        return nullptr;
    for (OpenPort& port : ports_)
        if (port.number == *number)
            return &port;
    return nullptr;
}

void ParportAdapter::bind()
{
    master_.reset();
    current_ = portAt(PortBase());
    if (current_ == nullptr)
        return;
    master_ = std::make_unique<BitBangMaster>(*current_->lines, *time_, timing_);
    master_->setFrequencyKHz(FrequencyKHz());
}

void ParportAdapter::portChanged()
{
    bind();
}

void ParportAdapter::frequencyChanged()
{
    if (master_)
        master_->setFrequencyKHz(FrequencyKHz());
}

bool ParportAdapter::DetectAdapter(std::uint16_t portBase)
{
    OpenPort* port = portAt(portBase);
    if (port == nullptr)
        return false;
    if (port == current_ && master_->inTransaction())
        return true;  // it answered the START of the transaction under way
    return probeLines(*port->lines, *time_).adapterPresent();
}

bool ParportAdapter::AdapterPresent()
{
    return DetectAdapter(PortBase());
}

StatusCode ParportAdapter::I2CStart()
{
    if (!master_)
        return Status::HardwareNotDetected;
    const StatusCode code = master_->start();
    // Lines that do not follow the master: a broken adapter if it answers the
    // probe, none at all if it does not (an unplugged port's inputs float high).
    if (code != Status::AdapterNotFunctioning || current_->lines->faulted())
        return code;
    return probeLines(*current_->lines, *time_).adapterPresent() ? code : Status::HardwareNotDetected;
}

void ParportAdapter::I2CStop()
{
    if (master_)
        master_->stop();
}

std::uint8_t ParportAdapter::I2CPutByte(std::uint8_t byte)
{
    return master_ ? master_->putByte(byte) : Nack;
}

std::uint8_t ParportAdapter::I2CGetByte(std::uint8_t last, std::uint8_t& ackStatus)
{
    ackStatus = last ? Nack : Ack;
    return master_ ? master_->getByte(last == 0) : 0xFF;
}

void ParportAdapter::SetTriggerOut(std::uint8_t level)
{
    if (current_)
        current_->lines->setTriggerOut(level != 0);
}

void ParportAdapter::pulseTrigger(bool high)
{
    if (!current_)
        return;
    const Nanos begin = time_->now();
    current_->lines->setTriggerOut(high);
    time_->waitUntil(begin + kTriggerPulseWidth);
    current_->lines->setTriggerOut(!high);
}

void ParportAdapter::PulseTriggerLow()
{
    pulseTrigger(false);
}

void ParportAdapter::PulseTriggerHigh()
{
    pulseTrigger(true);
}

std::uint8_t ParportAdapter::GetTriggerIn()
{
    if (!current_)
        return 0;
    return current_->lines->triggerInHigh() ? 0 : 1;
}

std::array<std::uint16_t, 3> ParportAdapter::LptBase() const
{
    return lptBases(system_.procRoot);
}

}  // namespace tw::parport

#include "bus/parport/parport_adapter.h"

#include <cerrno>
#include <system_error>

#include "bus/parport/line_probe.h"

namespace tw::parport {

namespace {

// What the user reads after "Device Driver not running:" for a port another
// driver holds.
std::string heldPortText(int n, const std::string& holder)
{
    const std::string port = "parport" + std::to_string(n);
    std::string fix;
    if (holder.rfind("ppdev", 0) == 0) {
        fix = "close the other program using /dev/" + port;
    } else {
        // Drivers name their devices after their module, some with a number (plip0).
        fix = "sudo rmmod " + holder.substr(0, holder.find_last_not_of("0123456789") + 1);
    }
    return port + " held by " + holder + " (" + fix + ")";
}

std::string openFailureText(const std::filesystem::path& device, int error)
{
    if (error == EACCES || error == EPERM)
        return "no access to " + device.string() + " (sudo usermod -aG lp $USER, then log in again)";
    return device.string() + ": " + std::generic_category().message(error);
}

}  // namespace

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
    // Our own claims go first, so the kernel no longer names us as a holder.
    master_.reset();
    current_ = nullptr;
    ports_.clear();
    lastErrorDetail_.clear();
    const std::vector<int> numbers = parportDevices(system_.devRoot);
    if (numbers.empty())
        return Status::DriverFileNotFound;
    std::string refusals;
    const auto refuse = [&refusals](const std::string& why) {
        refusals += (refusals.empty() ? "" : "; ") + why;
    };
    for (const int n : numbers) {
        // The claim sleeps for as long as another driver holds the port, and lp
        // keeps a port it printed on while its device stays open. O_NONBLOCK does
        // not shorten that (ppdev heeds it for read and write only), and a claim
        // given up on from another thread would stay asleep in the kernel, under
        // the one lock ppdev serves all its ports with. So the kernel is asked
        // first who holds the port; a holder taking it in the microseconds
        // between that look and the claim is the one wait left.
        if (const auto holder = parportHolder(system_.procRoot, n)) {
            refuse(heldPortText(n, *holder));
            continue;
        }
        const std::filesystem::path device = parportDevice(system_.devRoot, n);
        PortOpenResult opened = system_.openPort(device);
        if (!opened.port) {
            refuse(openFailureText(device, opened.error));
            continue;
        }
        auto lines = std::make_unique<ParportLines>(*opened.port, *mapping_);
        ports_.push_back({n, std::move(opened.port), std::move(lines)});
    }
    if (ports_.empty()) {
        lastErrorDetail_ = refusals;
        return Status::DriverNotRunning;
    }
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

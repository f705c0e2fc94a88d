/*
 * Parses and checks parallel-port addresses and keeps the list of ports offered: the adapter's own
 * LPT bases first, then ports added by hand. BusOptions tries a port or a kernel device on the
 * adapter and reports the outcome in the status panels. It also keeps the detected flag, the
 * checked port and the clock set on the adapter. LPTCheck starts from nothing after an adapter
 * change; selectPort and SetI2CFrequency then change port and clock.
 */
#include "shell/bus_options.h"

#include "bus/i2c_adapter.h"
#include "services/status_model.h"
#include "services/status_table.h"

namespace tw {

namespace {
const QString kBlack = QStringLiteral("clBlack");
}

QString portHex(std::uint16_t base)
{
    // Four upper-case hex digits with leading zeros, so 0x3bc becomes 03BC.
    return QStringLiteral("%1").arg(base, 4, 16, QLatin1Char('0')).toUpper();
}

std::uint16_t parsePortAddress(const QString& text)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 16);
    // Returns 0 for anything that does not parse, is longer than four characters or is above FFFF;
    // callers that need a reason call portAddressProblem first.
    return ok && value <= 0xFFFF && text.trimmed().size() <= 4 ? static_cast<std::uint16_t>(value) : 0;
}

std::optional<QString> portAddressProblem(const QString& text)
{
    const QString typed = text.trimmed().toUpper();
    if (typed.isEmpty())
        return QStringLiteral("Type the port's base address as up to four hex digits, such as 03BC.");
    bool ok = false;
    const uint value = typed.toUInt(&ok, 16);
    // The checks run from the broadest to the narrowest, and the first one that fails supplies the
    // message.
    if (!ok || typed.size() > 4)
        return QStringLiteral("%1 is not a port address: up to four hex digits, such as 03BC.").arg(typed);
    const QString shown = portHex(static_cast<std::uint16_t>(value));
    if (value == 0)
        return QStringLiteral("0000 is not a port address: ports lie from 0100 to FFFC.");
    if (value < 0x100)
        return QStringLiteral("%1 belongs to the system board, not to a port: ports lie from 0100 to FFFC.").arg(shown);
    // The upper bound FFFC follows from four digits plus this test, since FFFD to FFFF are not
    // multiples of 4. For 0379 the message suggests 0378, the value with its two low bits cleared.
    if (value % 4 != 0)
        return QStringLiteral("%1 is not a port's base address: a base is a multiple of 4, such as %2.")
            .arg(shown, portHex(static_cast<std::uint16_t>(value & ~3u)));
    return std::nullopt;
}

std::optional<std::uint16_t> storedPortAddress(const QString& entry)
{
    // Stored entries go through the same checks as typed ones, so an edited setting cannot yield
    // port 0 or an unaligned base.
    if (portAddressProblem(entry))
        return std::nullopt;
    return parsePortAddress(entry);
}

BusOptions::BusOptions(I2CAdapter& adapter, StatusModel& status) : adapter_(adapter), status_(status)
{
    loadPorts();
}

void BusOptions::loadPorts()
{
    const auto bases = adapter_.LptBase();
    std::vector<Port> ports;
    for (std::size_t i = 0; i < bases.size(); ++i)
        ports.push_back({QStringLiteral("LPT%1").arg(i + 1), bases[i]});
    // Entries from index 3 on are taken as added ports and kept after the refreshed LPT bases.
    for (std::size_t i = 3; i < ports_.size(); ++i)
        ports.push_back(ports_[i]);
    ports_ = std::move(ports);
}

int BusOptions::addPort(std::uint16_t base)
{
    // Duplicates are looked for only among added ports, so a base equal to one of the LPT bases is
    // still appended; the returned index is where the port was found or placed.
    for (std::size_t i = 3; i < ports_.size(); ++i)
        if (ports_[i].base == base)
            return static_cast<int>(i);
    ports_.push_back({QStringLiteral("0x") + portHex(base), base});
    return static_cast<int>(ports_.size()) - 1;
}

QString BusOptions::portCaption(int index) const
{
    const Port& port = ports_.at(static_cast<std::size_t>(index));
    // The first three show the LPT name and address, such as LPT1: 0x0378; added ports show their
    // 0x name after the Added port prefix.
    if (index < 3)
        return port.name + QStringLiteral(": 0x") + portHex(port.base);
    return QStringLiteral("Added port: ") + port.name;
}

bool BusOptions::selectPort(int index)
{
    const Port& port = ports_.at(static_cast<std::size_t>(index));
    // The base is set on the adapter before detection runs on it, and after a successful detect
    // the stored frequency is applied to the adapter again.
    adapter_.setPortBase(port.base);
    detected_ = adapter_.DetectAdapter(port.base);
    if (detected_) {
        status_.setPanel(StatusModel::FrequencyPanel, panelMarkup(kBlack, QStringLiteral("Calibration Complete")));
        SetI2CFrequency(frequencyKHz_);
        status_.setPanel(StatusModel::StatusPanel,
                         panelMarkup(QStringLiteral("clGreen"), QStringLiteral("Hardware detected at ") + port.name));
        status_.setPanel(StatusModel::PortPanel, panelMarkup(kBlack, port.name));
        checked_ = index;
    } else {
        status_.setPanel(StatusModel::StatusPanel,
                         panelMarkup(QStringLiteral("clRed"), QStringLiteral("Hardware not detected at ") + port.name));
        status_.setPanel(StatusModel::PortPanel, panelMarkup(kBlack, QString()));
        // A failed check leaves no port checked and empties the port panel.
        checked_ = -1;
    }
    return detected_;
}

void BusOptions::LPTCheck()
{
    // A check after switching adapters starts from nothing, as at program start:
    // no port checked and no frequency shown until a port answers.
    detected_ = false;
    checked_ = -1;
    if (const std::string device = adapter_.deviceName(); !device.empty()) {
        checkDevice(QString::fromStdString(device));
        return;
    }
    // The first three ports are tried in order, skipping zero bases, and the loop stops at the
    // first one that answers.
    for (int i = 0; i < 3 && !detected_; ++i)
        if (ports_[static_cast<std::size_t>(i)].base != 0)
            selectPort(i);
    if (!detected_) {
        status_.setPanel(StatusModel::StatusPanel,
                         panelMarkup(QStringLiteral("clRed"), QStringLiteral("Hardware Not Detected")));
        status_.setPanel(StatusModel::PortPanel, panelMarkup(kBlack, QString()));
        status_.setPanel(StatusModel::FrequencyPanel, QString());  // as before the first check
    }
}

void BusOptions::checkDevice(const QString& device)
{
    // No port to try and no clock to set: the device opens or it does not, and
    // the kernel's driver runs the bus at its own clock.
    detected_ = adapter_.AdapterPresent();
    if (detected_) {
        status_.setPanel(StatusModel::StatusPanel,
                         panelMarkup(QStringLiteral("clGreen"), QStringLiteral("Hardware detected at ") + device));
        status_.setPanel(StatusModel::PortPanel, panelMarkup(kBlack, device));
        status_.setPanel(StatusModel::FrequencyPanel, panelMarkup(kBlack, QStringLiteral("Kernel clock")));
        return;
    }
    QString text = QStringLiteral("Hardware not detected at ") + device;
    // The adapter's error detail, when it has one, follows a colon.
    if (const std::string detail = adapter_.lastErrorDetail(); !detail.empty())
        text += QStringLiteral(": ") + QString::fromStdString(detail);
    status_.setPanel(StatusModel::StatusPanel, panelMarkup(QStringLiteral("clRed"), text));
    status_.setPanel(StatusModel::PortPanel, panelMarkup(kBlack, QString()));
    status_.setPanel(StatusModel::FrequencyPanel, QString());
}

void BusOptions::SetI2CFrequency(int kHz)
{
    // The clamp runs before the zero test, so 400 with a maximum of 100 gives 100, and 0 gives the
    // 30 kHz default.
    if (kHz > maxFrequencyKHz_)
        kHz = maxFrequencyKHz_;
    if (kHz == 0)
        kHz = 30;
    status_.setPanel(StatusModel::FrequencyPanel, panelMarkup(kBlack, QStringLiteral("%1 kHz").arg(kHz)));
    frequencyKHz_ = kHz;
    adapter_.setFrequencyKHz(kHz);
}

void BusOptions::calibrate()
{
    status_.setPanel(StatusModel::StatusPanel, panelMarkup(QStringLiteral("clRed"), QStringLiteral("Calibration complete")));
}

}  // namespace tw

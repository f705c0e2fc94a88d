#pragma once
// Port selection and the I²C clock: which parallel port the adapter works on,
// the start-up port check and the frequency limit. Widget-free; the frame shows
// the state on its Options menu.
#include <QString>
#include <optional>
#include <cstdint>
#include <vector>

namespace tw {

class I2CAdapter;
class StatusModel;

class BusOptions {
public:
    BusOptions(I2CAdapter& adapter, StatusModel& status);

    struct Port {
        QString name;        // "LPT1".."LPT3", or "0x03BC" for a port the user added
        std::uint16_t base;  // 0: absent
    };

    // Reads LPT1..LPT3 from the adapter; added ports follow them.
    void loadPorts();
    [[nodiscard]] const std::vector<Port>& ports() const { return ports_; }
    // Adds a port by its address (once); returns its index in ports().
    int addPort(std::uint16_t base);
    // "LPT1: 0x0378"
    [[nodiscard]] QString portCaption(int index) const;

    // A port item clicked (index 0 is LPT1): detect the adapter there and report.
    bool selectPort(int index);
    // Tries LPT1, LPT2, LPT3 in turn until the adapter answers; an adapter that
    // drives a device of its own (a kernel bus) is checked by opening it instead.
    void LPTCheck();
    void SetI2CFrequency(int kHz);
    // Reports the calibration message; the delay clock needs no calibration.
    void calibrate();

    [[nodiscard]] int checkedPort() const { return checked_; }  // -1: none
    [[nodiscard]] bool AdapterDetected() const { return detected_; }
    [[nodiscard]] int FrequencyKHz() const { return frequencyKHz_; }
    [[nodiscard]] int MaxFrequencyKHz() const { return maxFrequencyKHz_; }
    void setMaxFrequencyKHz(int kHz) { maxFrequencyKHz_ = kHz; }

private:
    void checkDevice(const QString& device);

    I2CAdapter& adapter_;
    StatusModel& status_;
    std::vector<Port> ports_;
    int checked_ = -1;
    bool detected_ = false;
    int frequencyKHz_ = 0;
    int maxFrequencyKHz_ = 100;
};

// Parses a port address typed as up to four hex digits; 0 when it is not one.
[[nodiscard]] std::uint16_t parsePortAddress(const QString& text);
// Why a typed text cannot be a parallel port's base address, or nothing when it
// can be one: four hex digits at most, 0100 to FFFC (below lie the system
// board's own devices), a multiple of 4 (a port's registers start there).
[[nodiscard]] std::optional<QString> portAddressProblem(const QString& text);
// A port address read back from the settings, where a hand edit may have put
// anything: only what a typed address may be.
[[nodiscard]] std::optional<std::uint16_t> storedPortAddress(const QString& entry);
// Four upper-case hex digits.
[[nodiscard]] QString portHex(std::uint16_t base);

}  // namespace tw

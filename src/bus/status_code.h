#pragma once
// The one-byte result of every bus transaction. 0 is success; the frame turns the
// others into coloured texts (see shell/status_table.h).
#include <cstdint>

namespace tw {

using StatusCode = std::uint8_t;

namespace Status {
inline constexpr StatusCode Ok = 0;
inline constexpr StatusCode AddressNack = 1;
inline constexpr StatusCode DataNack = 2;
inline constexpr StatusCode ReadAckCorrupted = 3;
inline constexpr StatusCode SclSdaStuckLow = 4;
inline constexpr StatusCode SdaStuckLow = 8;
inline constexpr StatusCode WriteVerifyOk = 64;
inline constexpr StatusCode VerifyOk = 65;
inline constexpr StatusCode ExpertFileInvalid = 72;
inline constexpr StatusCode DriverFileNotFound = 112;
inline constexpr StatusCode DriverNotRunning = 114;
inline constexpr StatusCode RegistryError = 117;
inline constexpr StatusCode SclStuckLow = 128;
inline constexpr StatusCode VerifyError = 153;
inline constexpr StatusCode AdapterNotFunctioning = 254;
inline constexpr StatusCode HardwareNotDetected = 255;
}  // namespace Status

// I2CPutByte's answer: the slave pulled SDA low on the ninth clock, or it did not.
inline constexpr std::uint8_t Ack = 0x00;
inline constexpr std::uint8_t Nack = 0x80;

}  // namespace tw

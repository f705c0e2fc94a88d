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
// Adapters that move whole messages (Linux i2c-dev) and what their kernel tells.
inline constexpr StatusCode NackUnplaced = 20;       // refused; the driver does not say which byte
inline constexpr StatusCode BusTimeout = 21;
inline constexpr StatusCode ArbitrationLost = 22;
inline constexpr StatusCode BusBusy = 23;
inline constexpr StatusCode PermissionDenied = 24;
inline constexpr StatusCode NotAsMessages = 25;      // a sequence decided byte by byte
inline constexpr StatusCode TransferNotSupported = 26;
inline constexpr StatusCode BusError = 27;
inline constexpr StatusCode SpdWriteNotConfirmed = 28;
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

#pragma once
// What every fuzz target needs: the input as the bytes a reader is given, a few
// leading bytes taken as choices (a device size, say), and a check that stops
// the run loudly when a reader breaks a promise its header makes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "memory/eeprom_geometry.h"

namespace tw::fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // The next byte, or 0 when the input is used up.
    std::uint8_t takeByte()
    {
        if (size_ == 0)
            return 0;
        --size_;
        return *data_++;
    }
    // One of the choices, picked by the next byte.
    template <typename T, std::size_t N>
    const T& pick(const T (&choices)[N])
    {
        return choices[takeByte() % N];
    }
    // What is left, as the reader would find it in a file.
    [[nodiscard]] QByteArray rest() const
    {
        return QByteArray(reinterpret_cast<const char*>(data_), static_cast<qsizetype>(size_));
    }
    // What is left as text lines, the way the settings or a command line hand
    // them over: UTF-8, one entry a line.
    [[nodiscard]] QStringList lines() const { return QString::fromUtf8(rest()).split(QLatin1Char('\n')); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// The size of one of the EEPROMs the program offers, picked by the next byte:
// the readers of memory images fill a device of that size.
inline int pickEepromBytes(Input& input)
{
    const auto sizes = eepromSizes();
    return sizes[input.takeByte() % sizes.size()].bytes;
}

[[noreturn]] inline void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, what);
    std::abort();
}

}  // namespace tw::fuzz

#define TW_FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::tw::fuzz::fail(#condition, __FILE__, __LINE__))

#include "devices/lm75a/temperature.h"

#include <QLocale>
#include <algorithm>

namespace tw {

int lm75TempCount(std::uint16_t raw)
{
    return static_cast<std::int16_t>(raw & 0xFFE0) / 32;
}

int lm75LimitCount(std::uint16_t raw)
{
    return static_cast<std::int16_t>(raw & 0xFF80) / 128;
}

std::uint16_t lm75LimitRaw(int count)
{
    return static_cast<std::uint16_t>(count * 128);
}

std::array<std::uint8_t, 2> lm75LimitBytes(int count)
{
    const std::uint16_t raw = lm75LimitRaw(count);
    return {static_cast<std::uint8_t>(raw >> 8), static_cast<std::uint8_t>(raw & 0xFF)};
}

namespace {

// Counts of a power-of-two step are exact in any number of decimals, so the
// text is built from the integer parts: no rounding and never a "-0".
QString fixedText(int count, int stepsPerDegree, int decimals)
{
    const bool negative = count < 0;
    const int magnitude = negative ? -count : count;
    int fraction = magnitude % stepsPerDegree;
    for (int d = 0; d < decimals; ++d)
        fraction *= 10;
    fraction /= stepsPerDegree;
    const QLocale locale;
    QString text = locale.toString(magnitude / stepsPerDegree) + locale.decimalPoint()
                   + QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
    if (negative)
        text.prepend(locale.negativeSign());
    return text + QStringLiteral("°C");
}

}  // namespace

QString lm75TempText(int count)
{
    return fixedText(count, 8, 3);
}

QString lm75LimitText(int count)
{
    return fixedText(count, 2, 1);
}

QString hexWordText(std::uint16_t raw)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(raw, 4, 16, QLatin1Char('0')).toUpper();
}

QString hexByteText(std::uint8_t value)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

int chartSample(int tempCount)
{
    // Whole degrees of 0.125 °C steps, halves to the even neighbour.
    const int floorDiv = tempCount >= 0 ? tempCount / 8 : -((-tempCount + 7) / 8);
    const int rest = tempCount - floorDiv * 8;
    int degrees = floorDiv;
    if (rest > 4 || (rest == 4 && (floorDiv & 1)))
        ++degrees;
    return std::clamp(degrees, 0, 100);
}

}  // namespace tw

#include "devices/leds/led_texts.h"

#include <QLocale>
#include <algorithm>

namespace tw {

namespace {

constexpr int kPeriodDecimals = 3;
constexpr int kPeriodDigits = 5;
constexpr int kFrequencyDigits = 6;
constexpr int kDutyDecimals = 2;
constexpr int kDutyDigits = 5;

std::int64_t pow10(int exponent)
{
    std::int64_t value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

// numerator / denominator >= 10^exponent, for positive numbers.
bool atLeastPowerOfTen(std::int64_t numerator, std::int64_t denominator, int exponent)
{
    return exponent >= 0 ? numerator >= denominator * pow10(exponent) : numerator * pow10(-exponent) >= denominator;
}

// The power of ten of the leading digit of a positive ratio.
int leadingExponent(std::int64_t numerator, std::int64_t denominator)
{
    int exponent = 0;
    if (atLeastPowerOfTen(numerator, denominator, 0)) {
        while (atLeastPowerOfTen(numerator, denominator, exponent + 1))
            ++exponent;
    } else {
        while (!atLeastPowerOfTen(numerator, denominator, exponent))
            --exponent;
    }
    return exponent;
}

}  // namespace

QString roundedText(std::int64_t numerator, std::int64_t denominator, int decimals, int significant)
{
    const bool negative = (numerator < 0) != (denominator < 0);
    numerator = numerator < 0 ? -numerator : numerator;
    denominator = denominator < 0 ? -denominator : denominator;

    // The power of ten of the last digit kept: the last decimal, or the last
    // significant digit when that one comes first.
    int last = -decimals;
    if (numerator != 0)
        last = std::max(last, leadingExponent(numerator, denominator) - significant + 1);

    // The value in units of 10^last, a half rounded up (away from zero, as the
    // sign is put back afterwards).
    std::int64_t n = numerator;
    std::int64_t d = denominator;
    if (last >= 0)
        d *= pow10(last);
    else
        n *= pow10(-last);
    const std::int64_t units = (2 * n + d) / (2 * d);

    // The same value in units of the last decimal shown.
    const std::int64_t shown = units * pow10(last + decimals);
    const std::int64_t scale = pow10(decimals);
    QString text = QString::number(shown / scale);
    if (decimals > 0)
        text += QLocale().decimalPoint() + QStringLiteral("%1").arg(shown % scale, decimals, 10, QLatin1Char('0'));
    if (negative && shown != 0)
        text.prepend(QLocale().negativeSign());
    return text;
}

QString periodText(int divider, int position)
{
    return roundedText(position + 1, divider, kPeriodDecimals, kPeriodDigits) + QStringLiteral(" sec");
}

QString frequencyText(int divider, int position, int decimals)
{
    return roundedText(divider, position + 1, decimals, kFrequencyDigits) + QStringLiteral(" Hz");
}

QString dutyText(int position, bool inverted)
{
    const int share = inverted ? 256 - position : position;
    return roundedText(100 * share, 256, kDutyDecimals, kDutyDigits) + QStringLiteral(" %");
}

}  // namespace tw

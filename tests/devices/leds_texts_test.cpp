// The period, frequency and duty texts of the LED dimmer and blinker windows,
// and the exact rounding under them.
#include "devices/leds/led_texts.h"

#include <QLocale>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>

#include "support/gtest_rows.h"
#include <ostream>

using namespace tw;

namespace {

// The returned pointer is kept only so the environment is registered during static initialization,
// before RUN_ALL_TESTS starts any suite; Google Test takes ownership of the object.
const auto* const kLocale = ::testing::AddGlobalTestEnvironment(new test::CLocaleEnvironment);

// One table row. The text is built lazily inside the test body, so it is computed under whatever
// locale holds when the test runs, not when the suites are instantiated.
struct TextRow {
    const char* name;
    std::function<QString()> text;
    const char* expected;
};
// Lets Google Test print a row by its name in test listings and failure messages instead of
// dumping the struct's bytes.
void PrintTo(const TextRow& row, std::ostream* out)
{
    *out << row.name;
}

// Passed as the name generator to each INSTANTIATE_TEST_SUITE_P below.
const test::RowName rowName;

TextRow period(const char* name, int divider, int position, const char* expected)
{
    // The arguments are captured by value, so the lambda stays valid after the builder returns.
    // Divider 152 at position 157 gives 158 / 152 = 1.0395 seconds, which the table expects as
    // 1.039 sec.
    return {name, [=] { return periodText(divider, position); }, expected};
}
TextRow frequency(const char* name, int divider, int position, int decimals, const char* expected)
{
    // The frequency is divider / (position + 1). Divider 40 at position 2 gives 13.3333..., which
    // five decimals would write as 13.33333, but the six-significant-digit cut makes it 13.33330.
    return {name, [=] { return frequencyText(divider, position, decimals); }, expected};
}
TextRow duty(const char* name, int position, bool inverted, const char* expected)
{
    // Duty is position / 256, and inverted it is (256 - position) / 256. At 8 that is 3.125 %,
    // rounded half up to 3.13, or 96.875 %, shown as 96.88.
    return {name, [=] { return dutyText(position, inverted); }, expected};
}

// Every row of the four suites runs through the one test below.
class LedText : public ::testing::TestWithParam<TextRow> {};

TEST_P(LedText, ShowsTheRoundedValue)
{
    // Both sides are compared as std::string, so the check and its failure message need no QString
    // printer.
    EXPECT_EQ(GetParam().text().toStdString(), GetParam().expected);
}

// The dimmers: one blink lasts (p + 1) / 152 seconds.
INSTANTIATE_TEST_SUITE_P(Dimmer, LedText,
    ::testing::Values(period("period at 0", 152, 0, "0.007 sec"),
                      frequency("frequency at 0", 152, 0, 3, "152.000 Hz"),
                      period("period at 255", 152, 255, "1.684 sec"),
                      frequency("frequency at 255", 152, 255, 3, "0.594 Hz"),
                      period("period at 157", 152, 157, "1.039 sec"),
                      frequency("frequency at 157", 152, 157, 3, "0.962 Hz"),
                      period("period at 1", 152, 1, "0.013 sec"),
                      frequency("frequency at 1", 152, 1, 3, "76.000 Hz"),
                      duty("duty at 0", 0, false, "0.00 %"),
                      duty("duty at 8, the half rounds up", 8, false, "3.13 %"),
                      duty("duty at 128", 128, false, "50.00 %"),
                      duty("duty at 255", 255, false, "99.61 %")),
    rowName);

// The blinkers as a divider of 40 would make them: these are the figures the
// rounding rule was worked out on, the six-significant-digit cut at p = 2 among them.
INSTANTIATE_TEST_SUITE_P(DividerForty, LedText,
    ::testing::Values(period("period at 255", 40, 255, "6.400 sec"),
                      frequency("frequency at 255, five decimals", 40, 255, 5, "0.15625 Hz"),
                      frequency("frequency at 255, three decimals", 40, 255, 3, "0.156 Hz"),
                      period("period at 0", 40, 0, "0.025 sec"),
                      frequency("frequency at 0, five decimals", 40, 0, 5, "40.00000 Hz"),
                      frequency("frequency at 0, three decimals", 40, 0, 3, "40.000 Hz"),
                      period("period at 2", 40, 2, "0.075 sec"),
                      frequency("frequency at 2, six significant digits", 40, 2, 5, "13.33330 Hz"),
                      frequency("frequency at 2, three decimals", 40, 2, 3, "13.333 Hz"),
                      period("period at 127", 40, 127, "3.200 sec"),
                      frequency("frequency at 127, the half rounds up", 40, 127, 3, "0.313 Hz"),
                      duty("duty at 8", 8, false, "3.13 %"),
                      duty("inverted duty at 8", 8, true, "96.88 %"),
                      duty("duty at 0", 0, false, "0.00 %"),
                      duty("inverted duty at 0", 0, true, "100.00 %"),
                      duty("inverted duty at 128", 128, true, "50.00 %"),
                      duty("inverted duty at 255", 255, true, "0.39 %")),
    rowName);

// The blinkers' own dividers: 38 in the PCA9550 and PCA9551, 44 in the PCA9552
// and PCA9553.
INSTANTIATE_TEST_SUITE_P(ChipDividers, LedText,
    ::testing::Values(period("PCA9551 period at 255", 38, 255, "6.737 sec"),
                      frequency("PCA9550 frequency at 255", 38, 255, 5, "0.14844 Hz"),
                      frequency("PCA9551 frequency at 255", 38, 255, 3, "0.148 Hz"),
                      period("PCA9552 period at 255", 44, 255, "5.818 sec"),
                      frequency("PCA9553 frequency at 255, the half rounds up", 44, 255, 5, "0.17188 Hz"),
                      frequency("PCA9552 frequency at 255", 44, 255, 3, "0.172 Hz"),
                      period("PCA9550 period at 0", 38, 0, "0.026 sec"),
                      frequency("PCA9550 frequency at 0", 38, 0, 5, "38.00000 Hz"),
                      period("PCA9553 period at 0", 44, 0, "0.023 sec"),
                      frequency("PCA9553 frequency at 0", 44, 0, 5, "44.00000 Hz"),
                      frequency("PCA9550 frequency at 2, six significant digits", 38, 2, 5, "12.66670 Hz"),
                      frequency("PCA9551 frequency at 2", 38, 2, 3, "12.667 Hz"),
                      frequency("PCA9553 frequency at 2, six significant digits", 44, 2, 5, "14.66670 Hz"),
                      frequency("PCA9552 frequency at 2", 44, 2, 3, "14.667 Hz")),
    rowName);

// The rounding itself, beyond the windows' ranges.
INSTANTIATE_TEST_SUITE_P(Rounding, LedText,
    ::testing::Values(TextRow{"a negative half rounds away from zero", [] { return roundedText(-1, 8, 2, 5); }, "-0.13"},
                      TextRow{"a negative that rounds to zero has no sign", [] { return roundedText(-1, 1000, 2, 5); },
                              "0.00"},
                      TextRow{"zero", [] { return roundedText(0, 7, 3, 5); }, "0.000"},
                      TextRow{"no decimals, no separator", [] { return roundedText(7, 2, 0, 5); }, "4"},
                      TextRow{"significant digits cut before the decimals",
                              [] { return roundedText(123456789, 1000, 3, 5); }, "123460.000"},
                      TextRow{"the cut carries into a new digit", [] { return roundedText(9999995, 100, 3, 6); },
                              "100000.000"}),
    rowName);

// A plain TEST rather than a table row, because it changes the process-wide default locale and has
// to put it back.
TEST(LedTextLocale, UsesTheUsersDecimalSeparator)
{
    // QLocale::setDefault affects every later default-constructed QLocale in the process, so the
    // German separator holds for all the calls below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 1 / 152 seconds, with a comma as the decimal separator.
    EXPECT_EQ(periodText(152, 0).toStdString(), "0,007 sec");
    // 40 / 3 Hz with the six-significant-digit cut, as in the DividerForty suite.
    EXPECT_EQ(frequencyText(40, 2, 5).toStdString(), "13,33330 Hz");
    // Inverted duty at 8: (256 - 8) / 256 = 96.875 %.
    EXPECT_EQ(dutyText(8, true).toStdString(), "96,88 %");
    // No thousands separator, whatever the locale writes.
    EXPECT_EQ(roundedText(123456, 1, 1, 7).toStdString(), "123456,0");
    // This runs even when a check fails, because the checks above are EXPECTs, not ASSERTs; no
    // failure skips the reset and leaves later tests in German.
    QLocale::setDefault(QLocale::c());
}

}  // namespace

// The command line's own syntax: numbers, addresses, part names, adapters,
// ports and the transfer message list.
#include <gtest/gtest.h>

#include "cli/cli_args.h"
#include "cli/transfer_syntax.h"
#include "memory/eeprom_geometry.h"

namespace tw::cli {
namespace {

// parseNumber takes hex only with a 0x or 0X prefix and otherwise reads decimal, so a leading zero
// is still decimal. It returns nothing for bare hex digits, a prefix without digits, an empty
// string, a sign, an exponent, leading space, or a value above the given maximum (256 and 0x100
// against 255).
TEST(CliArgs, NumbersAreHexWithPrefixOrDecimal)
{
    EXPECT_EQ(parseNumber(QStringLiteral("0xA0"), 255), 0xA0);
    EXPECT_EQ(parseNumber(QStringLiteral("0Xa0"), 255), 0xA0);
    EXPECT_EQ(parseNumber(QStringLiteral("160"), 255), 160);
    EXPECT_EQ(parseNumber(QStringLiteral("010"), 255), 10);  // never octal
    for (const char* bad : {"A0", "0x", "", "-1", "256", "0x100", "1e3", " 5"})
        EXPECT_FALSE(parseNumber(QString::fromLatin1(bad), 255)) << bad;
}

// Only even, write addresses are accepted. For an odd one, `why` names the matching write address
// (0xA1 gives 0xA0). Values above 0xFF are not slave addresses at all.
TEST(CliArgs, SlaveAddressMustBeTheWriteAddress)
{
    QString why;
    EXPECT_EQ(parseSlaveAddress(QStringLiteral("0xA0"), &why), 0xA0);
    EXPECT_FALSE(parseSlaveAddress(QStringLiteral("0xA1"), &why));
    EXPECT_EQ(why, QStringLiteral("'0xA1' is a read address; give the write address 0xA0"));
    EXPECT_FALSE(parseSlaveAddress(QStringLiteral("0x1A0"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("not a slave address")));
}

// Either a part name, matched without regard to case, or a byte count equal to a known part's size
// works; 24C03 and 1000 match nothing and give nullptr. eepromSizeNames lists the names
// comma-separated, smallest part first.
TEST(CliArgs, EepromSizeByPartNameOrBytes)
{
    ASSERT_NE(parseEepromSize(QStringLiteral("24C256")), nullptr);
    EXPECT_EQ(parseEepromSize(QStringLiteral("24c256"))->bytes, 32768);
    EXPECT_EQ(parseEepromSize(QStringLiteral("24C00"))->bytes, 16);
    EXPECT_EQ(parseEepromSize(QStringLiteral("2048"))->bytes, 2048);
    EXPECT_EQ(parseEepromSize(QStringLiteral("24C03")), nullptr);
    EXPECT_EQ(parseEepromSize(QStringLiteral("1000")), nullptr);
    EXPECT_TRUE(eepromSizeNames().startsWith(QStringLiteral("24C00, 24C01, 24C02")));
}

// "parport" takes an optional ":wiring", which stays empty when none is given; an unknown wiring
// gets a message listing the known ones. "i2cdev" needs ":N" with plain decimal digits, no sign.
// parsePort maps lptN to a zero-based index, so lpt2 gives 1.
TEST(CliArgs, AdapterAndPort)
{
    QString why;
    EXPECT_EQ(parseAdapter(QStringLiteral("sim"), &why)->kind, AdapterArg::Kind::Simulated);
    const auto parport = parseAdapter(QStringLiteral("parport"), &why);
    ASSERT_TRUE(parport);
    EXPECT_EQ(parport->kind, AdapterArg::Kind::Parport);
    EXPECT_TRUE(parport->wiring.isEmpty());
    EXPECT_FALSE(parseAdapter(QStringLiteral("parport:nonesuch"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("wirings:"))) << why.toStdString();
    EXPECT_FALSE(parseAdapter(QStringLiteral("usb"), &why));
    const auto kernel = parseAdapter(QStringLiteral("i2cdev:12"), &why);
    ASSERT_TRUE(kernel);
    EXPECT_EQ(kernel->kind, AdapterArg::Kind::I2cDev);
    EXPECT_EQ(kernel->bus, 12);
    for (const char* text : {"i2cdev", "i2cdev:", "i2cdev:-1", "i2cdev:x", "i2cdev:+1"}) {
        EXPECT_FALSE(parseAdapter(QString::fromLatin1(text), &why)) << text;
        EXPECT_TRUE(why.contains(QStringLiteral("i2cdev:N"))) << why.toStdString();
    }

    EXPECT_EQ(parsePort(QStringLiteral("lpt2"), &why)->lptIndex, 1);
    EXPECT_EQ(parsePort(QStringLiteral("0x3BC"), &why)->base, 0x3BC);
    EXPECT_FALSE(parsePort(QStringLiteral("LPT4"), &why));
    EXPECT_FALSE(parsePort(QStringLiteral("0"), &why));
}

struct TransferCase {
    const char* name;
    const char* args;
    // Each message is {is a read, write address, length, data bytes}.
    std::vector<TransferMessage> messages;  // empty: refused
    const char* error = "";
};

void PrintTo(const TransferCase& c, std::ostream* os) { *os << c.name; }

class TransferSyntax : public testing::TestWithParam<TransferCase> {};

TEST_P(TransferSyntax, Parses)
{
    const TransferCase& c = GetParam();
    // Splits on spaces and drops empty pieces, as a shell would hand the words over.
    const auto parsed = parseTransfer(QString::fromLatin1(c.args).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    EXPECT_EQ(parsed.messages, c.messages);
    if (c.messages.empty())
        EXPECT_EQ(parsed.error.toStdString(), c.error);
    else
        EXPECT_TRUE(parsed.ok()) << parsed.error.toStdString();
}

// A message without "@ADDRESS" keeps the previous message's address. A fill suffix fills the rest
// of the length from that value: "+" counts up and wraps (0xFE, 0xFF, 0x00, 0x01), "-" counts
// down, "=" repeats. In FillDown, 0x01 is given outright and "1-" fills the last two bytes with 1
// and 0. An upper-case W is accepted as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransferSyntax,
    testing::Values(
        TransferCase{"WriteThenRead", "w2@0xA0 0x00 0x10 r4",
                     {{false, 0xA0, 2, {0x00, 0x10}}, {true, 0xA0, 4, {}}}},
        TransferCase{"SecondAddress", "w1@0x40 3 r1@0x42", {{false, 0x40, 1, {3}}, {true, 0x42, 1, {}}}},
        TransferCase{"AddressOnly", "w0@0x90", {{false, 0x90, 0, {}}}},
        TransferCase{"FillUp", "w4@0xA0 0xFE+", {{false, 0xA0, 4, {0xFE, 0xFF, 0x00, 0x01}}}},
        TransferCase{"FillDown", "w3@0xA0 0x01 1-", {{false, 0xA0, 3, {0x01, 0x01, 0x00}}}},
        TransferCase{"FillSame", "W3@0xA0 0x55=", {{false, 0xA0, 3, {0x55, 0x55, 0x55}}}},
        TransferCase{"NoAddress", "r4", {}, "'r4': the first message needs an address, as in r4@0xA0"},
        TransferCase{"ReadAddress", "r1@0xA1", {}, "'r1@0xA1': '0xA1' is a read address; give the write address 0xA0"},
        TransferCase{"TooFewBytes", "w2@0xA0 0x00", {}, "'w2@0xA0' expects 2 bytes, 1 given"},
        TransferCase{"NotAByte", "w1@0xA0 0x100", {}, "'0x100' is not a byte (0x00 to 0xFF, or 0 to 255)"},
        TransferCase{"MessageForByte", "w2@0xA0 0x00 r4", {}, "'r4' is not a byte (0x00 to 0xFF, or 0 to 255)"},
        TransferCase{"EmptyRead", "r0@0xA0", {}, "'r0@0xA0': a read takes at least one byte"},
        TransferCase{"NotAMessage", "x2@0xA0", {},
                     "'x2@0xA0' is not a message: expected rLENGTH[@ADDRESS] or wLENGTH[@ADDRESS]"},
        TransferCase{"Nothing", "", {}, "no messages given"}),
    [](const testing::TestParamInfo<TransferCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::cli

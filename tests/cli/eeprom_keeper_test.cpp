// The simulated EEPROMs keep their contents from one run to the next, through
// files in a folder of their own; everything else starts at power-on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bus/sim/eeprom_keeper.h"
#include "bus/sim/io_expander.h"
#include "bus/sim/serial_eeprom.h"
#include "bus/sim/simulated_adapter.h"
#include "bus/transaction.h"

namespace tw::sim {
namespace {

SerialEeprom* eepromAt(SimulatedAdapter& adapter, std::uint8_t address)
{
    return dynamic_cast<SerialEeprom*>(adapter.bus().chipAt(address));
}

class Keeper : public testing::Test {
protected:
    // A run of the program: a board whose keeper uses the test's folder.
    struct Run {
        explicit Run(const QString& folder) : keeper(folder)
        {
            adapter.setPortBase(0x378);
            keeper.attach(adapter);
        }
        SimulatedAdapter adapter;
        EepromKeeper keeper;
    };
    QTemporaryDir folder;
};

TEST_F(Keeper, ContentsWrittenInOneRunAreThereInTheNext)
{
    {
        Run first(folder.path());
        ASSERT_TRUE(first.adapter.plugInForWindow("24C256", 0xA2));
        eepromAt(first.adapter, 0xA2)->memory()[0x7FFF] = 0x42;
        eepromAt(first.adapter, 0xA0)->memory()[0] = 0x17;  // the default board's 24C02
        // A register chip changed as well: it is no EEPROM and is not kept.
        ASSERT_EQ(WriteByte(first.adapter, 0x40, 0x01, 0x5A), Status::Ok);
        ASSERT_TRUE(first.keeper.save(first.adapter));
    }
    Run second(folder.path());
    EXPECT_EQ(eepromAt(second.adapter, 0xA0)->memory()[0], 0x17);
    // A part plugged in later gets its contents when it is made.
    ASSERT_TRUE(second.adapter.plugInForWindow("24C256", 0xA2));
    EXPECT_EQ(eepromAt(second.adapter, 0xA2)->memory()[0x7FFF], 0x42);
    std::uint8_t output = 0;
    ASSERT_EQ(ReadBytes(second.adapter, 0x40, 0x01, {&output, 1}), Status::Ok);
    EXPECT_EQ(output, 0xFF);  // the PCA9554's output register at power-on
}

TEST_F(Keeper, OnlyChangedPartsAreWrittenAndAnImageOfAnotherSizeIsIgnored)
{
    Run run(folder.path());
    ASSERT_TRUE(run.keeper.save(run.adapter));
    EXPECT_FALSE(QFile::exists(run.keeper.fileFor("24C02", 0xA0)));  // erased: nothing to keep

    QFile wrong(run.keeper.fileFor("24C02", 0xA0));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    ASSERT_TRUE(wrong.open(QIODevice::WriteOnly));
    wrong.write(QByteArray(100, 0x00));
    wrong.close();
    Run next(folder.path());
    EXPECT_EQ(eepromAt(next.adapter, 0xA0)->memory()[0], 0xFF);
}

TEST_F(Keeper, PowerOnForgetsTheKeptContents)
{
    Run run(folder.path());
    eepromAt(run.adapter, 0xA0)->memory()[3] = 0x33;
    ASSERT_TRUE(run.keeper.save(run.adapter));
    run.adapter.powerOn();
    EXPECT_EQ(eepromAt(run.adapter, 0xA0)->memory()[3], 0xFF);
    EXPECT_FALSE(QFile::exists(run.keeper.fileFor("24C02", 0xA0)));
    Run next(folder.path());
    EXPECT_EQ(eepromAt(next.adapter, 0xA0)->memory()[3], 0xFF);
}

}  // namespace
}  // namespace tw::sim

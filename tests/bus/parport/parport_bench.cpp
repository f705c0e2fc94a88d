/*
 * Builds the bench's pieces. A temporary tree stands in for the kernel's port table and device
 * nodes. An opener hands the adapter the fake port, wrapped in BorrowedPort, but only for
 * parport0. The constructor ties simulated time to the bus and gives the EEPROM that clock. It
 * then lists parport0 at 0x378, selects the mapping, opens the adapter and sets the base and 100
 * kHz. Helpers add a fault driver on the lines and count SCL pulses in the bus trace.
 */
#include "parport_bench.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "bus/sim/board.h"

namespace tw::parport::test {

TempFolder::TempFolder()
{
    // mkdtemp overwrites the XXXXXX in place, so it needs the string's writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-parport-XXXXXX").string();
    // The errno from mkdtemp is carried in the thrown error.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps the destructor from throwing.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

FakeSystemTree::FakeSystemTree()
{
    std::filesystem::create_directories(proc());
    std::filesystem::create_directories(dev());
}

void FakeSystemTree::addPort(int n, std::uint16_t base, bool withNode)
{
    const std::string name = "parport" + std::to_string(n);
    if (base != 0) {
        std::filesystem::create_directories(proc() / name);
        // The uint16_t is written in decimal, so 0x378 appears as "888\t-1".
        std::ofstream(proc() / name / "base-addr") << base << "\t-1\n";
    }
    if (withNode)
        std::ofstream(dev() / name).flush();
}

void FakeSystemTree::setHolder(int n, std::string_view holder)
{
    const auto devices = proc() / ("parport" + std::to_string(n)) / "devices";
    std::filesystem::create_directories(devices);
    // The devices folder is created first, because the stream cannot create it.
    std::ofstream(devices / "active") << holder << "\n";
}

ParportSystem FakeSystemTree::system(decltype(ParportSystem::openPort) open) const
{
    return {proc(), dev(), std::move(open)};
}

namespace {
std::unique_ptr<sim::SimChip> make24C02()
{
    const sim::ChipModel* model = sim::findChipModel("24C02");
    return model->make(0xA0);
}
}  // namespace

// Members are built in header order (tree, time, bus, port, eeprom, fault, adapter), so port gets
// a bus and time that already exist.
ParportBench::ParportBench(std::string_view mapping, BoardWiring wiring)
    : port(bus, *time, wiring),
      eeprom(bus, make24C02()),
      fault(bus.addDriver()),
      adapter(tree.system([this](const std::filesystem::path& device) -> PortOpenResult {
                  // Any other device gets ENOENT. BorrowedPort lets the adapter own its wrapper
                  // while the fake port stays a bench member.
                  if (device.filename() != "parport0")
                      return {nullptr, ENOENT};
                  return {std::make_unique<BorrowedPort>(port), 0};
              }),
              time)
{
    // Every advance of simulated time is passed to the bus as well.
    time->onAdvance = [this](Nanos now) { bus.timePassed(now); };
    // The lambda keeps a raw pointer, which stays valid because the bench owns time.
    eeprom.chip().setClock([clock = time.get()] { return clock->micros(); });
    bus.attach(eeprom);
    // parport0 must be listed before OpenPortDriver runs.
    tree.addPort(0, kBenchPortBase);
    EXPECT_TRUE(adapter.selectPinMapping(mapping)) << mapping;
    EXPECT_EQ(adapter.OpenPortDriver(), Status::Ok);
    adapter.setPortBase(kBenchPortBase);
    adapter.setFrequencyKHz(100);
}

void ParportBench::holdLow(bool sda, bool scl)
{
    // The fault has its own driver, so letting go here never releases pulls made by the port's
    // board.
    bus.pull(fault, Line::Sda, sda);
    bus.pull(fault, Line::Scl, scl);
}

sim::SerialEeprom& ParportBench::eepromChip()
{
    // The reference dynamic_cast throws std::bad_cast if the chip is not a SerialEeprom.
    return dynamic_cast<sim::SerialEeprom&>(eeprom.chip());
}

int ParportBench::sclPulses() const
{
    int pulses = 0;
    const auto& trace = bus.trace();
    // Only low-to-high edges are counted, so a trace that ends with SCL low does not count its
    // last half-pulse.
    for (std::size_t i = 1; i < trace.size(); ++i)
        pulses += (!trace[i - 1].levels.scl && trace[i].levels.scl) ? 1 : 0;
    return pulses;
}

}  // namespace tw::parport::test

/*
 * Converts a PinBus trace to a two-signal VCD and back, and measures SCL periods. writeVcd makes
 * times relative to the first entry and prints only the lines that changed at each stamp. readVcd
 * rebuilds one LineChange per stamp, so a trace written and read back starts at time 0. sclPeriods
 * works on either form.
 */
#include "vcd.h"

#include <fstream>
#include <map>
#include <string>

namespace tw::parport::test {

void writeVcd(const std::filesystem::path& file, const std::vector<LineChange>& trace, Nanos tail)
{
    std::ofstream out(file);
    out << "$timescale 1 ns $end\n"
           "$scope module i2c $end\n"
           "$var wire 1 ! SCL $end\n"
           "$var wire 1 \" SDA $end\n"
           "$upscope $end\n"
           "$enddefinitions $end\n";
    if (trace.empty())
        return;
    const Nanos origin = trace.front().time;
    LineLevels last = trace.front().levels;
    // Bools print as 0 and 1, the VCD values, for the identifiers ! (SCL) and the double quote
    // (SDA).
    out << "#0\n" << last.scl << "!\n" << last.sda << "\"\n";
    for (std::size_t i = 1; i < trace.size(); ++i) {
        const LineChange& change = trace[i];
        out << '#' << (change.time - origin).count() << '\n';
        if (change.levels.scl != last.scl)
            out << change.levels.scl << "!\n";
        if (change.levels.sda != last.sda)
            out << change.levels.sda << "\"\n";
        last = change.levels;
    }
    // With entries at 1000 and 5700 ns and a 50 µs tail, the stamps are #0, #4700 and #54700, the
    // last one without values.
    out << '#' << (trace.back().time - origin + tail).count() << '\n';
}

std::vector<LineChange> readVcd(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::map<std::string, std::string> names;  // identifier -> signal name
    std::vector<LineChange> trace;
    LineLevels levels;
    std::string token;
    while (in >> token) {
        if (token == "$var") {
            std::string type, width, id, name;
            in >> type >> width >> id >> name;
            names[id] = name;
        } else if (token.front() == '#') {
            trace.push_back({Nanos(std::stoll(token.substr(1))), levels});
        } else if ((token.front() == '0' || token.front() == '1') && token.size() > 1) {
            const std::string& name = names[token.substr(1)];
            (name == "SCL" ? levels.scl : levels.sda) = token.front() == '1';
            if (!trace.empty())
                trace.back().levels = levels;
        }
    }
    return trace;
}

std::vector<Nanos> sclPeriods(const std::vector<LineChange>& trace)
{
    std::vector<Nanos> periods;
    bool haveRise = false;
    Nanos lastRise{};
    for (std::size_t i = 1; i < trace.size(); ++i) {
        // Only low-to-high SCL steps count. Rises at 0, 10000 and 20000 ns give two periods of
        // 10000 ns, and fewer than two rises give none.
        if (trace[i - 1].levels.scl || !trace[i].levels.scl)
            continue;
        if (haveRise)
            periods.push_back(trace[i].time - lastRise);
        lastRise = trace[i].time;
        haveRise = true;
    }
    return periods;
}

}  // namespace tw::parport::test

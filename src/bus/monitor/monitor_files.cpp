/*
 * Turns recorded transactions into two saved forms: tab-separated text lines and a VCD waveform.
 * Both exporters read only the given rows of the log, in the order given. For the waveform, the
 * private Wire class replays each transaction's events as SCL and SDA edges on a nanosecond clock.
 * It writes a timestamp and a level only when a line actually moves. transactionsAsVcd places each
 * transaction relative to the one before and feeds its events to Wire in turn.
 */
#include "bus/monitor/monitor_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace tw {

std::string utcTimeText(std::int64_t micros)
{
    using namespace std::chrono;
    const sys_time<microseconds> when{microseconds(micros)};
    // floor rather than a cast, so a time before 1970 still yields the day's start and a
    // non-negative time of day.
    const auto day = floor<days>(when);
    const year_month_day date{day};
    const hh_mm_ss<microseconds> time{when - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%06lldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<long long>(time.subseconds().count()));
    return text;
}

std::string transactionsAsText(const TransactionLog& log, std::span<const std::size_t> rows)
{
    std::string text = "# time (UTC)\tadapter\ttransaction\tstatus\tmicroseconds\n";
    for (const std::size_t row : rows) {
        const RecordedTransaction& t = log.at(row);
        text += utcTimeText(t.startUs);
        text += '\t';
        // Both at() calls throw std::out_of_range for a row outside the log or an adapter index
        // never registered.
        text += log.adapterNames().at(t.adapter);
        text += '\t';
        text += t.transcript();
        text += '\t';
        text += hexByte(t.status);
        text += '\t';
        text += std::to_string(t.durationUs);
        text += '\n';
    }
    return text;
}

namespace {

// SCL and SDA over time, in nanoseconds; a change is written only when a line moves.
class Wire {
public:
    // The period is one full SCL clock in nanoseconds.
    explicit Wire(std::int64_t periodNs) : period_(periodNs) {}

    [[nodiscard]] std::int64_t now() const { return now_; }
    [[nodiscard]] std::int64_t period() const { return period_; }
    void wait(std::int64_t ns) { now_ += ns; }
    // Never goes back in time, so a transaction placed too early starts where the previous one
    // ended.
    void moveTo(std::int64_t ns) { now_ = std::max(now_, ns); }
    void scl(bool level) { set(0, level); }
    void sda(bool level) { set(1, level); }
    [[nodiscard]] bool sclLevel() const { return level_[0]; }

    void start()
    {
        // From idle, or after a byte with SCL low: release SDA, raise SCL, then SDA falls.
        if (!sclLevel()) {
            sda(true);
            wait(period_ / 4);
            scl(true);
            wait(period_ / 4);
        }
        sda(false);
        wait(period_ / 2);
        scl(false);
    }
    // One clock per bit: a quarter, a quarter, then half a period with SCL high. At 100 kHz that
    // is 2500 + 2500 + 5000 = 10000 ns, so a byte with its acknowledge takes 90000 ns.
    void bit(bool level)
    {
        wait(period_ / 4);
        sda(level);
        wait(period_ / 4);
        scl(true);
        wait(period_ / 2);
        scl(false);
    }
    void byte(std::uint8_t value, bool ack)
    {
        for (int i = 7; i >= 0; --i)
            bit(((value >> i) & 1) != 0);
        // An acknowledge is SDA held low, hence the inversion.
        bit(!ack);
    }
    void stop()
    {
        if (sclLevel())  // a STOP without a START before it: nothing to close
            return;
        // SDA is pulled low first so that its rise while SCL is high is a STOP, whatever the last
        // bit left on it.
        wait(period_ / 4);
        sda(false);
        wait(period_ / 4);
        scl(true);
        wait(period_ / 4);
        sda(true);
        wait(period_ / 4);
    }

    [[nodiscard]] const std::string& text() const { return text_; }

private:
    void set(int line, bool level)
    {
        if (level_[line] == level)
            return;
        level_[line] = level;
        // written_ starts at 0 because the header already wrote "#0".
        if (written_ != now_) {
            text_ += '#' + std::to_string(now_) + '\n';
            written_ = now_;
        }
        text_ += level ? '1' : '0';
        // '!' and '"' are the identifiers the header declares for SCL and SDA.
        text_ += line == 0 ? '!' : '"';
        text_ += '\n';
    }

    std::int64_t period_;
    std::int64_t now_ = 0;
    std::int64_t written_ = 0;
    bool level_[2] = {true, true};
    std::string text_;
};

}  // namespace

std::string transactionsAsVcd(const TransactionLog& log, std::span<const std::size_t> rows, int frequencyKHz)
{
    // A frequency of zero or less is treated as 1 kHz to avoid dividing by zero; the header still
    // shows the value given.
    const std::int64_t period = 1'000'000 / std::max(1, frequencyKHz);  // ns
    std::string text;
    text += "$comment Tarnwick bus monitor, SCL at " + std::to_string(frequencyKHz) + " kHz";
    if (!rows.empty())
        text += ", first transaction at " + utcTimeText(log.at(rows.front()).startUs);
    text += " $end\n";
    text += "$timescale 1 ns $end\n";
    text += "$scope module i2c $end\n";
    text += "$var wire 1 ! SCL $end\n";
    text += "$var wire 1 \" SDA $end\n";
    text += "$upscope $end\n";
    text += "$enddefinitions $end\n";
    text += "#0\n1!\n1\"\n";

    Wire wire(period);
    const std::int64_t idle = 2 * period;
    const std::int64_t longestIdle = 100 * period;
    std::int64_t previousStartUs = 0;
    std::int64_t previousStartNs = 0;
    bool first = true;
    for (const std::size_t row : rows) {
        const RecordedTransaction& t = log.at(row);
        // Where it happened after the one before began, but not before that one
        // ended, nor longer after it than the longest idle time.
        std::int64_t at = idle;
        if (!first) {
            // The real gap in µs is turned into ns and added to where the previous transaction was
            // placed. At 100 kHz, with the previous placed at 20000 and 1000 µs earlier, happened
            // is 1020000; with wire.now() at 300000 the clamp range is 320000 to 1300000, so
            // 1020000 stays.
            const std::int64_t happened = previousStartNs + (t.startUs - previousStartUs) * 1000;
            at = std::clamp(happened, wire.now() + idle, wire.now() + longestIdle);
        }
        wire.moveTo(at);
        first = false;
        previousStartUs = t.startUs;
        // The placed time, not the real one, so the next gap is measured from where this
        // transaction landed.
        previousStartNs = at;
        for (const BusEvent& e : t.events()) {
            switch (e.kind) {
            case BusEvent::Kind::Start:
            case BusEvent::Kind::RepeatedStart:
                if (e.code == 0)
                    wire.start();
                break;
            case BusEvent::Kind::Write:
            case BusEvent::Kind::Read:
                // Bytes go out only inside a started transaction (SCL held low).
                if (!wire.sclLevel())
                    wire.byte(e.value, e.ack);
                break;
            case BusEvent::Kind::Stop:
                wire.stop();
                break;
            }
        }
    }
    // A trailing idle and a final timestamp give the last levels a visible length.
    wire.wait(idle);
    return text + wire.text() + '#' + std::to_string(wire.now()) + '\n';
}

}  // namespace tw

#pragma once
// What the bus monitor saves: the transactions as text, one a line in the bus
// notation, and as a VCD waveform of SCL and SDA that logic-analyser software
// opens and decodes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bus/monitor/bus_recorder.h"

namespace tw {

// "2026-12-13T07:58:01.123456Z" (UTC).
[[nodiscard]] std::string utcTimeText(std::int64_t microsSinceEpoch);

// A header line starting with "#", then one line a transaction:
// time, adapter, transcript, status (two hex digits) and duration in µs, tab-separated.
[[nodiscard]] std::string transactionsAsText(const TransactionLog& log, std::span<const std::size_t> rows);

// The transactions as SCL and SDA at the given clock: START, eight bits and the
// ninth (acknowledge) clock per byte, repeated START and STOP as the wire has them
// (data changes while SCL is low, a quarter period after its fall; SCL high for
// half a period). A START that failed puts nothing on the wire. Transactions sit
// at their recorded times, except that an idle time longer than 100 clock periods
// between two of them is shortened to that, so a long recording stays a small file.
[[nodiscard]] std::string transactionsAsVcd(const TransactionLog& log, std::span<const std::size_t> rows,
                                            int frequencyKHz);

}  // namespace tw

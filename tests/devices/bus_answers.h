#pragma once
// Table pieces of the temperature window tests: what panel 0 shows after a
// transaction, and what the scripted bus answers.
#include "panel_steps.h"

#include <vector>

namespace tw::test {

inline const QString kOk = centered("clGreen", "Transmission successful");
inline const QString kNothing = centered("clBlack", "");
inline const QString kAddressNack = centered("clRed", "Address not acknowledged");
inline const QString kDataNack = centered("clRed", "Data not acknowledged");
inline const QString kCorrupt = centered("clRed", "Read acknowledge corrupted");

inline const Script none = [](ScriptedAdapter&) {};
// Nobody acknowledges an address.
inline const Script absent = [](ScriptedAdapter& b) { b.setNobodyAnswers(true); };
// The bytes the reads get, in order.
inline Script answers(std::vector<std::uint8_t> values)
{
    return [values](ScriptedAdapter& b) { b.queueReads(values); };
}

} // namespace tw::test

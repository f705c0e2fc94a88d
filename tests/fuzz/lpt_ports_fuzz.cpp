// The added parallel ports as the settings keep them (NonstandardLPT1..10, one
// entry a line), read back into the Add Ports list and offered on the Options
// menu when the user picks one.
#include "bus/scripted_adapter.h"
#include "fuzz/fuzz_input.h"
#include "services/status_model.h"
#include "shell/bus_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tw::ScriptedAdapter adapter;
    tw::StatusModel status;
    tw::BusOptions options(adapter, status);
    for (const QString& entry : tw::fuzz::Input(data, size).lines().mid(0, 10)) {
        (void)tw::parsePortAddress(entry);
        const auto base = tw::storedPortAddress(entry);
        if (!base)
            continue;
        TW_FUZZ_CHECK(*base >= 0x100 && *base % 4 == 0);
        TW_FUZZ_CHECK(!tw::portAddressProblem(tw::portHex(*base)));
        const int index = options.addPort(*base);
        TW_FUZZ_CHECK(index >= 3 && index < static_cast<int>(options.ports().size()));
        (void)options.portCaption(index);
    }
    return 0;
}

/*
 * Fills a WindowRegistry with one factory per window class, keyed by the class name as text. Each
 * factory builds a new window of that class from the AppContext it is given, and the caller
 * receives the newly allocated window. Registering a class takes a single add line naming both the
 * type and its key.
 */
#include "devices/leds/leds.h"
#include "devices/pca8550/pca8550.h"
#include "devices/pca9544/pca9544.h"
#include "devices/pca9554/pca9554.h"
#include "devices/pca9555/pca9555.h"
#include "devices/pca9500/pca9500_window.h"
#include "devices/pcf8574/pcf8574.h"
#include "devices/pcf8593/pcf8593_window.h"
#include "devices/lm75a/lm75a_window.h"
#include "devices/ne1617/ne1617_window.h"
#include "devices/pck2001/pck2001_window.h"
#include "devices/saa1064/saa1064_window.h"
#include "memory/large_ee.h"
#include "memory/pcf8570_window.h"
#include "memory/small_ee.h"
#include "shell/launch_table.h"
#include "tools/expert/expert_window.h"
#include "tools/universal/universal_window.h"
#include "userdevice/long_i2c_window.h"

namespace tw {

namespace {
template <typename Window>
void add(WindowRegistry& registry, const char* windowClass)
{
    // The lambda captures nothing; Window is fixed by the template, so one add instantiation
    // serves each class.
    registry.add(QString::fromLatin1(windowClass), [](AppContext& context) { return new Window(context); });
}
}  // namespace

// Each window class the program has, by the name the Device menu launches it by.
// A new window adds one line here.
void registerWindows(WindowRegistry& registry)
{
    // Nothing ties the key string to the type, so each key must match the class name that the
    // Device menu launches by, letter for letter.
    add<TfrmPCA9554>(registry, "TfrmPCA9554");
    add<TfrmPCA9556>(registry, "TfrmPCA9556");
    add<TfrmPCA9555>(registry, "TfrmPCA9555");
    add<TfrmUniversal>(registry, "TfrmUniversal");
    add<TfrmMessage>(registry, "TfrmMessage");
    add<TfrmSmallEE>(registry, "TfrmSmallEE");
    add<TfrmEEPROM>(registry, "TfrmEEPROM");
    add<TfrmMemory>(registry, "TfrmMemory");
    add<TfrmPTN3500>(registry, "TfrmPTN3500");
    add<TfrmPCF8574>(registry, "TfrmPCF8574");
    add<TfrmPCF8575>(registry, "TfrmPCF8575");
    add<TfrmPCA954x>(registry, "TfrmPCA954x");
    add<TfrmPCA9543>(registry, "TfrmPCA9543");
    add<TfrmPCA8550>(registry, "TfrmPCA8550");
    add<TfrmPCK2001>(registry, "TfrmPCK2001");
    add<TfrmSAA1064>(registry, "TfrmSAA1064");
    add<TfrmLM75A>(registry, "TfrmLM75A");
    add<TfrmNE1617>(registry, "TfrmNE1617");
    add<TfrmLongI2C>(registry, "TfrmLongI2C");
    add<TfrmPCA9530>(registry, "TfrmPCA9530");
    add<TfrmPCA9533>(registry, "TfrmPCA9533");
    add<TfrmPCA9531>(registry, "TfrmPCA9531");
    add<TfrmPCA9532>(registry, "TfrmPCA9532");
    add<TfrmPCA9550>(registry, "TfrmPCA9550");
    add<TfrmPCA9553>(registry, "TfrmPCA9553");
    add<TfrmPCA9551>(registry, "TfrmPCA9551");
    add<TfrmPCA9552>(registry, "TfrmPCA9552");
    add<TfrmPCF8593>(registry, "TfrmPCF8593");
}

}  // namespace tw

#pragma once
// The Device menu as data: every item with its submenu, caption, handler name,
// window class and launch rule, and the registry of window classes that exist.
// An item whose class is not registered is shown disabled.
#include <QString>
#include <functional>
#include <map>
#include <span>

namespace tw {

class DeviceWindow;
struct AppContext;

enum class Launch { Single, NewInstance };

struct LaunchItem {
    const char* submenu;
    const char* name;     // the menu item's object name, e.g. "mnuPCA9538"
    const char* caption;  // "PCA9538  8-bit I/O Expander"
    const char* handler;  // "mnuPCA9554Click"
    const char* windowClass;
    Launch launch;
};

[[nodiscard]] std::span<const LaunchItem> launchTable();

class WindowRegistry {
public:
    using Factory = std::function<DeviceWindow*(AppContext&)>;
    void add(const QString& windowClass, Factory factory) { factories_[windowClass] = std::move(factory); }
    [[nodiscard]] bool has(const QString& windowClass) const { return factories_.count(windowClass) != 0; }
    [[nodiscard]] DeviceWindow* create(const QString& windowClass, AppContext& context) const;

private:
    std::map<QString, Factory> factories_;
};

// Registers every window class the program has; adding a window adds a line there.
void registerWindows(WindowRegistry& registry);

}  // namespace tw

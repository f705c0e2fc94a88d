/*
 * Finds ports by listing folder entries named parportN, and reads the kernel's per-port files
 * under the proc root for the base address and the holder. parportDevice builds names for both
 * roots, so /dev and proc share one naming scheme. A missing folder or an unreadable file gives an
 * empty list, a zero base or no holder, never an exception.
 */
#include "bus/parport/parport_system.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>
#include <system_error>

namespace tw::parport {

namespace {

constexpr std::string_view kPrefix = "parport";

// N of a name "parportN", nothing for any other name.
std::optional<int> parportNumber(const std::string& name)
{
    // At least one character must follow the prefix, so a bare "parport" is rejected.
    if (name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0)
        return std::nullopt;
    int n = 0;
    const char* first = name.data() + kPrefix.size();
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, n);
    // from_chars must consume the entire rest of the name, so a name like "parport0a" is rejected.
    if (error != std::errc{} || end != last)
        return std::nullopt;
    return n;
}

std::vector<int> numberedEntries(const std::filesystem::path& folder)
{
    std::vector<int> numbers;
    // The error_code overload turns a missing folder into an empty list instead of a throw.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (const auto n = parportNumber(entry.path().filename().string()))
            numbers.push_back(*n);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

std::vector<int> parportDevices(const std::filesystem::path& devRoot)
{
    return numberedEntries(devRoot);
}

std::filesystem::path parportDevice(const std::filesystem::path& devRoot, int n)
{
    return devRoot / (std::string(kPrefix) + std::to_string(n));
}

std::uint16_t parportBase(const std::filesystem::path& procRoot, int n)
{
    // "888\t1912": the base, then the ECP register base (or -1).
    std::ifstream file(parportDevice(procRoot, n) / "base-addr");
    unsigned long base = 0;
    // Only the first number in the file is read; a failed read or a value above 0xFFFF both give
    // 0.
    if (!(file >> base) || base > 0xFFFF)
        return 0;
    return static_cast<std::uint16_t>(base);
}

std::array<std::uint16_t, 3> lptBases(const std::filesystem::path& procRoot)
{
    return {parportBase(procRoot, 0), parportBase(procRoot, 1), parportBase(procRoot, 2)};
}

std::optional<std::string> parportHolder(const std::filesystem::path& procRoot, int n)
{
    // One line: the holder's name, or "none".
    std::ifstream file(parportDevice(procRoot, n) / "devices" / "active");
    std::string holder;
    if (!(file >> holder) || holder == "none")
        return std::nullopt;
    return holder;
}

std::optional<int> parportForBase(const std::filesystem::path& procRoot, std::uint16_t base)
{
    // 0 means no port, so it must never match a port whose base read failed and came back as 0.
    if (base == 0)
        return std::nullopt;
    for (const int n : numberedEntries(procRoot))
        if (parportBase(procRoot, n) == base)
            return n;
    return std::nullopt;
}

}  // namespace tw::parport

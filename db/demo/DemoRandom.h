#pragma once

#include <cstdint>
#include <random>
#include <span>

namespace kb::demo {

// Draws for the demo data. The Mersenne twister's output is fixed by the
// standard and the ranges are mapped here rather than by the library's
// distributions, so a seed gives the same hotel on every compiler.
class DemoRandom {
public:
    explicit DemoRandom(std::uint32_t seed) : engine_(seed) {}

    // A whole number from low to high, both included.
    int between(int low, int high)
    {
        const auto span = static_cast<std::uint32_t>(high - low) + 1U;
        return low + static_cast<int>(static_cast<std::uint32_t>(engine_()) % span);
    }

    bool percent(int chance) { return between(1, 100) <= chance; }

    template <typename T>
    const T& pick(std::span<const T> items)
    {
        return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }

private:
    std::mt19937 engine_;
};

} // namespace kb::demo

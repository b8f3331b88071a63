#pragma once
// checked_cast: every store of a computed value into a narrower field goes through it.
#include <cmath>
#include <concepts>
#include <limits>
#include <utility>
#include <string>
#include <type_traits>

#include "common/errors.h"

template <std::integral To, typename From>
    requires std::is_arithmetic_v<From>
constexpr To checked_cast(From value) {
    if constexpr (std::is_floating_point_v<From>) {
        if (std::isnan(value) || value < static_cast<From>(std::numeric_limits<To>::min()) ||
            value > static_cast<From>(std::numeric_limits<To>::max())) {
            throw RangeError("Range check error: " + std::to_string(value) + " does not fit");
        }
        return static_cast<To>(value);
    } else {
        if (!std::in_range<To>(value)) {
            throw RangeError("Range check error: " + std::to_string(value) + " does not fit");
        }
        return static_cast<To>(value);
    }
}

// Float fields take any finite value; an infinite or NaN result is a range error.
template <std::floating_point To, typename From>
    requires std::is_arithmetic_v<From>
constexpr To checked_cast(From value) {
    if constexpr (std::is_floating_point_v<From>) {
        if (!std::isfinite(value) || std::fabs(static_cast<long double>(value)) >
                                         static_cast<long double>(std::numeric_limits<To>::max())) {
            throw RangeError("Range check error: " + std::to_string(value) + " does not fit");
        }
    }
    return static_cast<To>(value);
}

// The chart palette: a reader must tell every star class from every other, and from the
// charts' dark background, by colour alone.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "sector/star_legend.h"

namespace {

// CIE L*a*b* of an sRGB colour (D65 white).
std::array<double, 3> Lab(ChartColour c) {
    auto linear = [](uint8_t v) {
        const double s = v / 255.0;
        return s > 0.04045 ? std::pow((s + 0.055) / 1.055, 2.4) : s / 12.92;
    };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const double x = (r * 0.4124 + g * 0.3576 + b * 0.1805) / 0.95047;
    const double y = r * 0.2126 + g * 0.7152 + b * 0.0722;
    const double z = (r * 0.0193 + g * 0.1192 + b * 0.9505) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Difference(ChartColour a, ChartColour b) {
    const auto p = Lab(a), q = Lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

}  // namespace

TEST(StarLegend, EveryClassHasAColourOfItsOwn) {
    // A difference of about 10 is plainly visible side by side; small dots need more.
    constexpr double kApart = 15.0;
    const ChartColour background{0x05, 0x05, 0x1a};
    for (int a = 0; a <= kChartStarTypes; ++a) {
        EXPECT_GT(Difference(StarTypeColour(a), background), 30.0) << StarTypeLegendName(a);
        for (int b = a + 1; b <= kChartStarTypes; ++b) {
            EXPECT_GT(Difference(StarTypeColour(a), StarTypeColour(b)), kApart)
                << StarTypeLegendName(a) << " and " << StarTypeLegendName(b);
        }
    }
}

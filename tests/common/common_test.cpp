/*
 * Pins down the edge behaviour of the shared helpers: rounding, powers, numbered flag bits,
 * narrowing casts, dice and I/O errors. Most cases sit on a limit, where a value just fits, is
 * refused with RangeError or falls back to zero. The dice tests depend on call order, because each
 * draw moves the generator or the script on.
 */
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

#include "common/bits.h"
#include "common/checked.h"
#include "common/dice.h"
#include "common/errors.h"
#include "common/math.h"

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        long double in;
        int64_t round, trunc;
    };
    // Ties go to the even side, so 2.5 gives 2 but 3.5 gives 4. Trunc drops the fraction towards
    // zero, so -3.7 gives -3.
    const Case cases[] = {{2.5L, 2, 2}, {3.5L, 4, 3}, {-2.5L, -2, -2}, {-3.7L, -4, -3}, {0.49L, 0, 0}, {7.0L, 7, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.in), c.round) << static_cast<double>(c.in);
        EXPECT_EQ(Trunc(c.in), c.trunc) << static_cast<double>(c.in);
    }
    // An int64_t ends near 9.22e18.
    EXPECT_THROW(Round(1e30L), RangeError);
}

// A double takes its own inlined path; it must round, truncate and refuse exactly as the long
// double one does, at the range edges and for values that are not numbers.
TEST(Rounding, DoublesAgreeWithLongDoubles) {
    // -0.49999999999999994 is the double next to -0.5, where adding a half before truncating would
    // wrongly reach -1. 4503599627370495.5 is 2^52 - 0.5, a tie at the top of the range where
    // doubles still hold halves. The values around 9.2e18 still fit in an int64_t.
    const double values[] = {2.5,    -2.5,    0.5,    1.5,     -0.49999999999999994, 4503599627370495.5,
                             9.2e18, -9.2e18, 9.2e18 + 2048.0, -9.2e18 - 2048.0, 1e300, std::nan(""),
                             std::numeric_limits<double>::infinity()};
    for (const double v : values) {
        const long double l = v;
        bool threw = false;
        try {
            // The long double Round sets the reference: where it throws, both double functions
            // must throw as well.
            Round(l);
        } catch (const RangeError&) {
            threw = true;
        }
        if (threw) {
            EXPECT_THROW(Round(v), RangeError) << v;
            EXPECT_THROW(Trunc(v), RangeError) << v;
        } else {
            EXPECT_EQ(Round(v), Round(l)) << v;
            EXPECT_EQ(Trunc(v), Trunc(l)) << v;
        }
    }
}

TEST(Power, ZeroForBasesNotAboveZero) {
    EXPECT_FLOAT_EQ(Power(2.0f, 3.0f), 8.0f);
    EXPECT_FLOAT_EQ(Power(0.0f, 2.0f), 0.0f);
    // std::pow would give NaN for a negative base with a fractional exponent; Power gives 0.
    EXPECT_FLOAT_EQ(Power(-8.0f, 1.0f / 3.0f), 0.0f);
}

TEST(Bits, NumberedOneToEightAcrossBytes) {
    EXPECT_EQ(BitValue(1), 1);
    EXPECT_EQ(BitValue(8), 128);
    // The message goes to standard output, so it is captured to compare its exact text and order.
    testing::internal::CaptureStdout();
    EXPECT_EQ(BitValue(9), 0);
    EXPECT_EQ(BitValue(0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error in bit value  bv=9\nError in bit value  bv=0\n");

    // Characteristic 9 is bit 1 of the second byte, 16 its bit 8, 19 bit 3 of the third.
    std::array<uint8_t, 5> set{};
    SetFlag(set, 9);
    SetFlag(set, 16);
    SetFlag(set, 19);
    EXPECT_EQ(set[1], 1 | 128);
    EXPECT_EQ(set[2], 4);
    EXPECT_TRUE(TestFlag(set, 19));
    ClearFlag(set, 16);
    EXPECT_EQ(set[1], 1);
    // Five bytes hold flags 1 to 40, so 41 is the first one past the end.
    SetFlag(set, 41);  // outside the set: ignored
    EXPECT_FALSE(TestFlag(set, 41));
    EXPECT_FALSE(TestFlag(set, 0));
}

TEST(CheckedCast, RefusesValuesThatDoNotFit) {
    EXPECT_EQ(checked_cast<uint8_t>(255), 255);
    EXPECT_THROW(checked_cast<uint8_t>(256), RangeError);
    // Must be refused, not wrapped round to 255.
    EXPECT_THROW(checked_cast<uint8_t>(-1), RangeError);
    EXPECT_THROW(checked_cast<int16_t>(40000.0), RangeError);
    EXPECT_THROW(checked_cast<int32_t>(std::nan("")), RangeError);
    // The lowest int16_t value is itself allowed, also when it comes from a float.
    EXPECT_EQ(checked_cast<int16_t>(-32768.0f), -32768);
}

TEST(Dice, RollsStayWithinTheirFacesAndRepeatWithTheSeed) {
    RandomDice a(42), b(42);
    for (int i = 0; i < 2000; ++i) {
        const uint16_t r = a.roll(6, 2);
        EXPECT_GE(r, 2);
        EXPECT_LE(r, 12);
        EXPECT_EQ(r, b.roll(6, 2));
        EXPECT_LT(a.uniform(100), 100u);
        // Keeps b in step with a, which has just made the same draw; without it the next rolls
        // would differ.
        b.uniform(100);
    }
    EXPECT_EQ(a.roll(6, 0), 0);
    // The sum could reach 200 * 65535 = 13107000, far beyond the uint16_t used for rolls above.
    EXPECT_THROW(a.roll(65535, 200), RangeError);
}

// Reference outputs of the production generator: a typo in the generator or in its mapping to
// a range changes every sector a seed makes, and this catches it.
TEST(Dice, KnownOutputsForAKnownSeed) {
    RandomDice d(7);
    std::vector<uint32_t> got;
    // The order of these loops is part of the expectation, as each draw changes the ones after it.
    for (int i = 0; i < 6; ++i) got.push_back(d.roll(6, 1));
    for (int i = 0; i < 4; ++i) got.push_back(d.roll(1000, 1));
    for (int i = 0; i < 3; ++i) got.push_back(d.roll(6, 3));
    // A bound above 2^31 checks that large results stay unsigned; the last expected value is
    // itself past that mark.
    for (int i = 0; i < 3; ++i) got.push_back(d.uniform(4000000000u));
    const std::vector<uint32_t> expected = {5,  2,  6, 6, 6, 6, 61, 105, 404, 152, 15, 13, 6,
                                            534806673u, 685705729u, 2605425145u};
    EXPECT_EQ(got, expected);
    // Seed 0 is a valid seed with its own fixed sequence.
    RandomDice zero(0);
    EXPECT_EQ(zero.roll(100, 1), 61);
    EXPECT_EQ(zero.uniform(50), 37u);
}

TEST(Dice, ScriptedDiceFailLoudly) {
    // A plain entry is one die, its faces and then its result. The first roll asks for two d6 and
    // uses up two entries, 3 + 4 = 7.
    ScriptedDice d{{6, 3}, {6, 4}, ScriptedDice::Uniform(100, 42), {10, 7}};
    EXPECT_EQ(d.roll(6, 2), 7);
    EXPECT_EQ(d.uniform(100), 42u);
    EXPECT_THROW(d.roll(6, 1), std::logic_error);  // a d10 was scripted
    // Running out of script throws as well, so an unplanned roll cannot pass unnoticed.
    ScriptedDice empty;
    EXPECT_THROW(empty.roll(6, 1), std::logic_error);
}

TEST(Errors, IoErrorCarriesTheSystemText) {
    const IoError e("open", "x.sun", ENOENT);
    // Searches for parts of the message, leaving the wording around them free.
    EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("x.sun"), std::string::npos);
}

#include <gtest/gtest.h>

#include "clock/elementname.h"
#include "clock/umschaltung.h"
#include "fakeface.h"

namespace quindelo {
namespace {

TEST(Conversions, DigitalUmschaltungWritesTwoDigitsBelowTen) {
    const struct {
        int value;
        const char* text;
    } kCases[] = {
        {0, "00"},  {5, "05"},  {7, "07"},    {9, "09"},   {10, "10"}, {24, "24"},
        {59, "59"}, {63, "63"}, {100, "100"}, {-5, "0-5"},  // below ten, so the "0" goes before the
                                                            // sign
    };
    for (const auto& c : kCases) {
        testing::FakeFace face;
        DigitalUmschaltung(face, c.value, kMin, kAkt);
        EXPECT_EQ(face.text("EdtMinAkt"), c.text) << c.value;
    }
}

TEST(Conversions, BinaerUmschaltungLightsEveryPatternOfARow) {
    testing::FakeFace face;
    for (int value = 0; value < 64; ++value) {
        BinaerUmschaltung(face, static_cast<std::uint16_t>(value), kSek, kProg);
        EXPECT_EQ(face.row(kSek, kProg), value);
    }
}

TEST(Conversions, QuotientRuleLightsWholeRowFromSixtyFour) {
    for (const int value : {64, 100, 65535}) {
        testing::FakeFace face;
        BinaerUmschaltung(face, static_cast<std::uint16_t>(value), kStd, kProg);
        EXPECT_EQ(face.row(kStd, kProg), 63) << value;
    }
}

}  // namespace
}  // namespace quindelo

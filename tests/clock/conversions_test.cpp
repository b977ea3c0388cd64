#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "clock/elementname.h"
#include "clock/umschaltung.h"
#include "fakeface.h"

namespace quindelo {
namespace {

// The lit LEDs of a row as "1" and "0", weight 32 first.
std::string pattern(const testing::FakeFace& face, const std::string& unit,
                    const std::string& panel) {
    std::string bits;
    for (const char* weight : {"32", "16", "8", "4", "2", "1"}) {
        bits += face.fill("Shp" + unit + weight + panel) == 0xFF00FF ? '1' : '0';
    }
    return bits;
}

TEST(Conversions, DigitalUmschaltungWritesTwoDigitsBelowTen) {
    const struct {
        int value;
        const char* text;
    } kCases[] = {
        {0, "00"},
        {5, "05"},
        {7, "07"},
        {9, "09"},
        {10, "10"},
        {24, "24"},
        {59, "59"},
        {63, "63"},
        {100, "100"},
        {1000, "1000"},
        // Below ten, so the "0" goes before the sign.
        {-5, "0-5"},
        {-10, "0-10"},
        {INT_MIN, "0-2147483648"},
        {INT_MAX, "2147483647"},
    };
    for (const auto& c : kCases) {
        testing::FakeFace face;
        DigitalUmschaltung(face, c.value, "Min", "Akt");
        EXPECT_EQ(face.text("EdtMinAkt"), c.text) << c.value;
    }
}

TEST(Conversions, WorkedRowsInEveryRowOfBothPanels) {
    const struct {
        int value;
        const char* lit;  // weights 32, 16, 8, 4, 2, 1
        const char* text;
    } kCases[] = {
        {0, "000000", "00"},  {5, "000101", "05"},  {24, "011000", "24"},
        {37, "100101", "37"}, {59, "111011", "59"}, {63, "111111", "63"},
    };
    for (const auto& c : kCases) {
        for (const std::string panel : {"Prog", "Akt"}) {
            for (const std::string unit : {"Std", "Min", "Sek"}) {
                testing::FakeFace face;
                BinaerUmschaltung(face, static_cast<std::uint16_t>(c.value), unit, panel);
                DigitalUmschaltung(face, c.value, unit, panel);
                EXPECT_EQ(pattern(face, unit, panel), c.lit) << c.value << " " << unit << panel;
                EXPECT_EQ(face.text("Edt" + unit + panel), c.text)
                    << c.value << " " << unit << panel;
            }
        }
    }
}

TEST(Conversions, BinaerUmschaltungTouchesOnlyItsOwnRow) {
    testing::FakeFace face;
    BinaerUmschaltung(face, 24, "Std", "Prog");
    EXPECT_EQ(pattern(face, "Std", "Prog"), "011000");  // ShpStd32Prog dark
    for (const std::string panel : {"Prog", "Akt"}) {
        for (const std::string unit : {"Std", "Min", "Sek"}) {
            if (unit != "Std" || panel != "Prog") {
                EXPECT_EQ(pattern(face, unit, panel), "000000") << unit << panel;
            }
        }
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
    const struct {
        int value;
        const char* lit;
    } kCases[] = {
        {63, "111111"},  {64, "111111"},   {65, "111111"},    {100, "111111"},   {127, "111111"},
        {128, "111111"}, {1000, "111111"}, {32768, "111111"}, {65535, "111111"},
    };
    for (const auto& c : kCases) {
        testing::FakeFace face;
        BinaerUmschaltung(face, static_cast<std::uint16_t>(c.value), "Std", "Prog");
        EXPECT_EQ(pattern(face, "Std", "Prog"), c.lit) << c.value;
    }
}

TEST(Conversions, BinaerUmschaltungWorksOnTheLowSixteenBits) {
    const struct {
        long value;
        const char* lit;
    } kCases[] = {
        {65536, "000000"},        // wraps to 0
        {65536 + 5, "000101"},    // wraps to 5
        {65536 + 64, "111111"},   // wraps to 64
        {-1, "111111"},           // wraps to 65535
        {-65536 + 37, "100101"},  // wraps to 37
    };
    for (const auto& c : kCases) {
        testing::FakeFace face;
        BinaerUmschaltung(face, static_cast<std::uint16_t>(c.value), "Min", "Akt");
        EXPECT_EQ(pattern(face, "Min", "Akt"), c.lit) << c.value;
    }
}

TEST(Conversions, SameTextWriteRaisesNoChangeEvent) {
    const struct {
        int first;
        int second;
        int wantEvents;  // after both writes
    } kCases[] = {
        {0, 0, 0},  // "00" is the initial text already
        {7, 7, 1}, {24, 24, 1}, {7, 24, 2}, {24, 0, 2},
    };
    for (const auto& c : kCases) {
        testing::Board board;
        DigitalUmschaltung(board.face, c.first, "Std", "Prog");
        const std::size_t logged = board.face.log.size();
        DigitalUmschaltung(board.face, c.second, "Std", "Prog");
        EXPECT_EQ(board.changeEvents, c.wantEvents) << c.first << " " << c.second;
        if (c.first == c.second) {
            EXPECT_EQ(board.face.log.size(), logged) << c.first;
        }
    }
}

TEST(Conversions, BinaerUmschaltungWritesEveryLedOnEveryCall) {
    const struct {
        int value;
        std::vector<std::string> log;
    } kCases[] = {
        {0,
         {"ShpMin32Akt:off", "ShpMin16Akt:off", "ShpMin8Akt:off", "ShpMin4Akt:off",
          "ShpMin2Akt:off", "ShpMin1Akt:off"}},
        {37,
         {"ShpMin32Akt:on", "ShpMin16Akt:off", "ShpMin8Akt:off", "ShpMin4Akt:on", "ShpMin2Akt:off",
          "ShpMin1Akt:on"}},
        {63,
         {"ShpMin32Akt:on", "ShpMin16Akt:on", "ShpMin8Akt:on", "ShpMin4Akt:on", "ShpMin2Akt:on",
          "ShpMin1Akt:on"}},
    };
    for (const auto& c : kCases) {
        testing::FakeFace face;
        for (int call = 0; call < 2; ++call) {
            face.log.clear();
            BinaerUmschaltung(face, static_cast<std::uint16_t>(c.value), "Min", "Akt");
            EXPECT_EQ(face.log, c.log) << c.value << " call " << call;
        }
    }
}

}  // namespace
}  // namespace quindelo

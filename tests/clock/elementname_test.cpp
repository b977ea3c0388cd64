#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "clock/elementdirectory.h"
#include "clock/elementname.h"

namespace quindelo {
namespace {

TEST(ElementName, BuildsFieldAndLedNamesFromTheirParts) {
    const struct {
        std::string built;
        std::string_view want;
    } kCases[] = {
        {digitFieldName("Std", "Prog"), "EdtStdProg"},
        {digitFieldName("Min", "Prog"), "EdtMinProg"},
        {digitFieldName("Sek", "Akt"), "EdtSekAkt"},
        {ledName("Min", 8, "Prog"), "ShpMin8Prog"},
        {ledName("Std", 32, "Akt"), "ShpStd32Akt"},
        {ledName("Sek", 1, "Prog"), "ShpSek1Prog"},
        {ledName("Std", 16, "Prog"), "ShpStd16Prog"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(c.built, c.want);
    }
}

TEST(ElementName, WeightsRunFromThirtyTwoDownToOne) {
    const int kWant[] = {32, 16, 8, 4, 2, 1};
    ASSERT_EQ(kWeights.size(), std::size(kWant));
    for (std::size_t i = 0; i < kWeights.size(); ++i) {
        EXPECT_EQ(kWeights[i], kWant[i]) << i;
    }
}

TEST(ElementName, OnlyLettersAToZMatchRegardlessOfCase) {
    const struct {
        std::string_view a;
        std::string_view b;
        bool same;
    } kCases[] = {
        {"EdtStdProg", "EdtStdProg", true},
        {"EdtStdProg", "edtstdprog", true},
        {"EdtStdProg", "EDTSTDPROG", true},
        {"ShpMin8Prog", "sHPmIN8pROG", true},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", true},
        {"", "", true},
        {"EdtStdProg", "EdtStdAkt", false},
        {"EdtStdProg", "EdtStdPro", false},
        {"EdtStdProg", "EdtStdProg ", false},
        {"ShpStd8Prog", "ShpStd16Prog", false},
        {"ShpStd1Prog", "ShpStd!Prog", false},
        // Pairs that differ only in the bit that separates "A" from "a", but
        // are no letters A to Z.
        {"\xE4", "\xC4", false},  // Windows-1252 "ä" and "Ä"
        {"ä", "Ä", false},        // UTF-8 "ä" and "Ä"
        {"Shpä", "ShpÄ", false},
        {"\xE0", "\xC0", false},  // "à" and "À"
        {"\xFF", "\xDF", false},  // "ÿ" and "ß"
        {"@", "`", false},
        {"[", "{", false},
        {"\\", "|", false},
        {"]", "}", false},
        {"^", "~", false},
        {"_", "\x7F", false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(sameElementName(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(sameElementName(c.b, c.a), c.same) << c.b << " / " << c.a;
        EXPECT_EQ(foldedElementName(c.a) == foldedElementName(c.b), c.same) << c.a << " / " << c.b;
    }
}

TEST(ElementDirectory, FindsByNameRegardlessOfLetterCase) {
    int stdProg = 0;
    int minProg = 0;
    int latinSmall = 0;
    int latinCapital = 0;
    ElementDirectory<int> directory;
    ASSERT_TRUE(directory.add("EdtStdProg", &stdProg));
    ASSERT_TRUE(directory.add("ShpMin8Prog", &minProg));
    ASSERT_TRUE(directory.add("Edt\xE4", &latinSmall));
    ASSERT_TRUE(directory.add("Edt\xC4", &latinCapital));  // not the same name as "Edt\xE4"
    EXPECT_EQ(directory.size(), 4u);

    const struct {
        std::string_view name;
        const int* want;
    } kCases[] = {
        {"EdtStdProg", &stdProg},  {"edtstdprog", &stdProg},
        {"EDTSTDPROG", &stdProg},  {"shpmin8prog", &minProg},
        {"EDT\xE4", &latinSmall},  {"edt\xC4", &latinCapital},
        {"EdtStdAkt", nullptr},    {"EdtStdProg ", nullptr},
        {"ShpMin16Prog", nullptr}, {"", nullptr},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(directory.find(c.name), c.want) << c.name;
    }
}

TEST(ElementDirectory, FirstAddedOfMatchingNamesWins) {
    const struct {
        std::string_view first;
        std::string_view second;
    } kCases[] = {
        {"EdtStdProg", "EdtStdProg"},
        {"EdtStdProg", "edtstdprog"},
        {"shpsek1akt", "ShpSek1Akt"},
    };
    for (const auto& c : kCases) {
        int first = 0;
        int second = 0;
        ElementDirectory<int> directory;
        EXPECT_TRUE(directory.add(c.first, &first));
        EXPECT_FALSE(directory.add(c.second, &second)) << c.second;
        EXPECT_EQ(directory.size(), 1u);
        EXPECT_EQ(directory.find(c.first), &first);
        EXPECT_EQ(directory.find(c.second), &first);
    }
}

}  // namespace
}  // namespace quindelo

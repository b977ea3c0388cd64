#include <gtest/gtest.h>

#include <memory>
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

// A name as a view into a buffer holding exactly its bytes and nothing after
// them, so that a read past its end is a heap overflow under ASan.
class ExactBuffer {
public:
    explicit ExactBuffer(std::string_view text)
        : bytes_(std::make_unique<char[]>(text.size())), size_(text.size()) {
        text.copy(bytes_.get(), size_);
    }
    std::string_view view() const { return {bytes_.get(), size_}; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_;
};

// Names cut from inside longer texts whose bytes around the cut differ, or
// match where the names do not: only the bytes inside each view count.
TEST(ElementName, ComparesOnlyTheBytesInsideTheView) {
    const struct {
        std::string_view a;  // the text around the name
        std::size_t aFrom;
        std::size_t aSize;
        std::string_view b;
        std::size_t bFrom;
        std::size_t bSize;
        bool same;
    } kCases[] = {
        {"EdtStdProgA", 0, 10, "EdtStdProgB", 0, 10, true},
        {"xEdtStdProgx", 1, 10, "yedtstdprogy", 1, 10, true},
        {"ShpSek1Prog16", 0, 11, "ShpSek1Prog32", 0, 11, true},
        {"EdtStdProg", 0, 9, "EdtStdProx", 0, 9, true},
        {"EdtStdProg", 0, 0, "EdtStdProg", 10, 0, true},
        {"EdtStdProgs", 0, 10, "EdtStdProgs", 0, 11, false},  // equal up to the shorter end
        {"EdtStdProg", 0, 10, "EdtStdProgProg", 0, 14, false},
        {"EdtStdAktProg", 0, 9, "EdtStdAkt", 0, 9, true},
        {"EdtStdAktProg", 0, 9, "EdtStdProg", 0, 10, false},
    };
    for (const auto& c : kCases) {
        const std::string_view a = c.a.substr(c.aFrom, c.aSize);
        const std::string_view b = c.b.substr(c.bFrom, c.bSize);
        EXPECT_EQ(sameElementName(a, b), c.same) << a << " / " << b;
        EXPECT_EQ(sameElementName(b, a), c.same) << b << " / " << a;
        EXPECT_EQ(foldedElementName(a).size(), a.size()) << a;

        const ExactBuffer exactA(a);
        const ExactBuffer exactB(b);
        EXPECT_EQ(sameElementName(exactA.view(), exactB.view()), c.same) << a << " / " << b;
        EXPECT_EQ(foldedElementName(exactA.view()), foldedElementName(a)) << a;
    }
}

// The window looks its controls up by views of names built elsewhere.
TEST(ElementDirectory, FindsByViewsCutFromLongerTexts) {
    int stdProg = 0;
    int sek1Akt = 0;
    ElementDirectory<int> directory;
    const std::string_view kAdded = "EdtStdProgShpSek1Akt";
    ASSERT_TRUE(directory.add(kAdded.substr(0, 10), &stdProg));
    ASSERT_TRUE(directory.add(kAdded.substr(10), &sek1Akt));

    const std::string_view kAsked = "edtstdprogshpsek1aktx";
    EXPECT_EQ(directory.find(kAsked.substr(0, 10)), &stdProg);
    EXPECT_EQ(directory.find(kAsked.substr(10, 10)), &sek1Akt);
    EXPECT_EQ(directory.find(kAsked.substr(0, 9)), nullptr);
    EXPECT_EQ(directory.find(kAsked.substr(10, 11)), nullptr);
    EXPECT_EQ(directory.find(ExactBuffer("SHPSEK1AKT").view()), &sek1Akt);
}

}  // namespace
}  // namespace quindelo

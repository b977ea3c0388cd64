#include "app/applicationtitle.h"

#include <gtest/gtest.h>

namespace quindelo {
namespace {

TEST(ApplicationTitle, NameAfterLastSeparatorCutAtFirstDotLowerCasedAfterFirst) {
    const struct {
        const char* path;
        const char* title;
    } kCases[] = {
        {"/usr/bin/quindelo", "quindelo"},  // the first character is left as it is
        {"C:\\Programme\\ABC.EXE", "Abc"},
        {"/opt/x.y/QUINDELO", "Quindelo"},  // a dot in a folder does not count
        {"/tmp/Quin.delo.bin", "Quin"},
        {"C:\\mixed/dir\\ZeIt.Exe", "Zeit"},
        {"quindelo", "quindelo"},
        {"/tmp/.hidden", ""},
        {"/tmp/ÄRGER", "Ärger"},  // only A to Z change case
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(applicationTitle(c.path), c.title) << c.path;
    }
}

// The ends of the range A to Z are letters too; the bytes beside them are not.
TEST(ApplicationTitle, LowersEveryLetterAToZAfterTheFirst) {
    const struct {
        const char* path;
        const char* title;
    } kCases[] = {
        {"/usr/bin/QUIZ", "Quiz"},
        {"C:\\Spiele\\BAZAAR.EXE", "Bazaar"},
        {"/usr/bin/AZ", "Az"},
        {"/usr/bin/ZA", "Za"},
        {"/usr/bin/XABCDEFGHIJKLMNOPQRSTUVWXYZ", "Xabcdefghijklmnopqrstuvwxyz"},
        {"/usr/bin/Q@[`{Z", "Q@[`{z"},  // "@" and "[" lie just outside A to Z
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(applicationTitle(c.path), c.title) << c.path;
    }
}

}  // namespace
}  // namespace quindelo

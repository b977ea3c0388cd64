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

}  // namespace
}  // namespace quindelo

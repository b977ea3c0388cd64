// The application's title, made from the program file's name.
#pragma once

#include <string>
#include <string_view>

namespace quindelo {

// The part after the last path separator ('/' or '\'), cut before its first
// ".", with every character after the first in lower case: "C:\X\ABC.EXE"
// gives "Abc".
std::string applicationTitle(std::string_view programPath);

}  // namespace quindelo

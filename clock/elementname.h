// Names of the clock face's elements: the digit fields ("Edt" + unit + panel)
// and the LEDs ("Shp" + unit + weight + panel). A name is an element's only identity.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quindelo {

inline constexpr std::string_view kStd = "Std";
inline constexpr std::string_view kMin = "Min";
inline constexpr std::string_view kSek = "Sek";
inline constexpr std::array<std::string_view, 3> kUnitCodes = {kStd, kMin, kSek};

inline constexpr std::string_view kProg = "Prog";
inline constexpr std::string_view kAkt = "Akt";
inline constexpr std::array<std::string_view, 2> kPanelCodes = {kProg, kAkt};

// Most significant first, the order in which a row is written and read.
inline constexpr std::array<int, 6> kWeights = {32, 16, 8, 4, 2, 1};

std::string digitFieldName(std::string_view unit, std::string_view panel);
std::string ledName(std::string_view unit, int weight, std::string_view panel);

// Element names match when they are equal with the letters A to Z taken
// without regard to case; every other byte must be the same.
bool sameElementName(std::string_view a, std::string_view b);

// The key under which sameElementName() names coincide.
std::string foldedElementName(std::string_view name);

}  // namespace quindelo

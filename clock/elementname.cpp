/*
 * Joins the parts of element names, such as EdtStdProg or ShpMin32Akt, and folds case for A to Z
 * by hand, so the locale has no say. Comparison and key use the same fold and so agree on which
 * names match.
 */
#include "elementname.h"

#include <string>

namespace quindelo {

namespace {

char foldAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

}  // namespace

std::string digitFieldName(std::string_view unit, std::string_view panel) {
    std::string name = "Edt";
    name.append(unit).append(panel);
    return name;
}

std::string ledName(std::string_view unit, int weight, std::string_view panel) {
    std::string name = "Shp";
    name.append(unit).append(std::to_string(weight)).append(panel);
    return name;
}

bool sameElementName(std::string_view a, std::string_view b) {
    // Folding keeps the length, so names of unequal length cannot match.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAsciiLetter(a[i]) != foldAsciiLetter(b[i])) {
            return false;
        }
    }
    return true;
}

std::string foldedElementName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        c = foldAsciiLetter(c);
    }
    return folded;
}

}  // namespace quindelo

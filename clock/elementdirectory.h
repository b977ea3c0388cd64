// Lookup of a face's elements by element name, compared as sameElementName()
// does; of two elements whose names match, the first one added wins.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "elementname.h"

namespace quindelo {

template <typename Element>
class ElementDirectory {
public:
    // Returns false, and keeps the earlier element, when the name is taken.
    bool add(std::string_view name, Element* element) {
        return byName_.emplace(foldedElementName(name), element).second;
    }

    // The element of that name, or nullptr when there is none.
    Element* find(std::string_view name) const {
        const auto it = byName_.find(foldedElementName(name));
        return it == byName_.end() ? nullptr : it->second;
    }

    std::size_t size() const { return byName_.size(); }

private:
    std::unordered_map<std::string, Element*> byName_;
};

}  // namespace quindelo

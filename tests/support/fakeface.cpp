#include "fakeface.h"

#include <iterator>
#include <stdexcept>

#include "clock/elementname.h"
#include "clock/umschaltung.h"

namespace quindelo::testing {

FakeFace::FakeFace() {
    for (const auto panel : kPanelCodes) {
        for (const auto unit : kUnitCodes) {
            fields_[digitFieldName(unit, panel)] = "00";
            for (const int weight : kWeights) {
                leds_[ledName(unit, weight, panel)] = clBlack;
            }
        }
    }
}

std::string& FakeFace::field(std::string_view name) {
    const auto it = fields_.find(name);
    if (it == fields_.end()) {
        throw std::logic_error("no digit field " + std::string(name));
    }
    return it->second;
}

const std::string& FakeFace::field(std::string_view name) const {
    return const_cast<FakeFace*>(this)->field(name);
}

std::string FakeFace::text(std::string_view name) const {
    return field(name);
}

bool FakeFace::writeText(std::string_view name, std::string_view text) {
    std::string& current = field(name);
    if (current == text) {
        return false;
    }
    current = text;
    log.push_back(std::string(name) + "=" + std::string(text));
    return true;
}

Colour FakeFace::fill(std::string_view name) const {
    const auto it = leds_.find(name);
    if (it == leds_.end()) {
        throw std::logic_error("no LED " + std::string(name));
    }
    return it->second;
}

void FakeFace::setFill(std::string_view name, Colour colour) {
    const auto it = leds_.find(name);
    if (it == leds_.end()) {
        throw std::logic_error("no LED " + std::string(name));
    }
    if (colour != clBlack && colour != clFuchsia) {
        throw std::logic_error("a colour that is neither LED colour");
    }
    it->second = colour;
    log.push_back(std::string(name) + (isLit(colour) ? ":on" : ":off"));
}

void FakeFace::showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                           std::function<void()> closed) {
    messages.push_back({kind, std::string(caption), std::string(text)});
    log.push_back("box:" + std::string(caption) + ":" + std::string(text));
    open_.push_back(std::move(closed));
    if (whileBoxOpen) {
        whileBoxOpen();
    }
    if (closing == Closing::AtOnce) {
        closeBox();
    }
}

bool FakeFace::closeBox(bool oldest) {
    if (open_.empty()) {
        return false;
    }
    const auto it = oldest ? open_.begin() : std::prev(open_.end());
    const std::function<void()> closed = std::move(*it);
    open_.erase(it);
    if (closed) {
        closed();
    }
    return true;
}

int FakeFace::row(std::string_view unit, std::string_view panel) const {
    int sum = 0;
    for (const int weight : kWeights) {
        sum += isLit(fill(ledName(unit, weight, panel))) ? weight : 0;
    }
    return sum;
}

}  // namespace quindelo::testing

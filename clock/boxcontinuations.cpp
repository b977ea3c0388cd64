/*
 * Keeps a record for each open box, holding the steps that wait for it. The box's close callback
 * finds its record by serial, removes it and runs those steps, which may open further boxes and be
 * split again. The callback captures this object, so it must still exist when a box closes.
 */
#include "boxcontinuations.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace quindelo {

BoxContinuations::BoxContinuations(MessageBoxes& boxes, Guard guard)
    : boxes_(boxes), guard_(std::move(guard)) {}

void BoxContinuations::show(MessageKind kind, std::string_view caption, std::string_view text,
                            Step then) {
    auto box = std::make_unique<OpenBox>(OpenBox{++opened_, {}});
    if (then) {
        box->then.push_back(std::move(then));
    }
    const std::uint64_t serial = box->serial;
    // Registered before the call, so that a box closing while showMessage still runs finds its
    // record.
    open_.push_back(std::move(box));
    try {
        boxes_.showMessage(kind, caption, text, [this, serial] { closed(serial); });
    } catch (...) {
        // A box that never opened holds nothing back.
        std::erase_if(open_, [serial](const auto& open) { return open->serial == serial; });
        throw;
    }
}

void BoxContinuations::inTurn(std::vector<Step> steps) {
    run(steps, false);
}

void BoxContinuations::closed(std::uint64_t serial) {
    const auto it = std::find_if(open_.begin(), open_.end(),
                                 [serial](const auto& box) { return box->serial == serial; });
    if (it == open_.end()) {
        return;  // closed twice
    }
    std::vector<Step> then = std::move((*it)->then);
    // Erased before the steps run, since they may open boxes and so change open_, which would
    // invalidate the iterator.
    open_.erase(it);
    run(then, true);
}

void BoxContinuations::run(std::vector<Step>& steps, bool guarded) {
    for (auto step = steps.begin(); step != steps.end(); ++step) {
        const std::uint64_t before = opened_;
        if (guarded) {
            guard_(*step);
        } else {
            (*step)();
        }
        // With opened_ at 4, a step opening boxes 5 and 6 leaves the rest to 6, or to 5 if 6 has
        // already closed; if both have, the loop goes on.
        if (OpenBox* box = newestOpenedAfter(before)) {
            std::vector<Step> rest(std::make_move_iterator(std::next(step)),
                                   std::make_move_iterator(steps.end()));
            if (guarded) {
                // Each of these is a handler's continuation of its own.
                std::move(rest.begin(), rest.end(), std::back_inserter(box->then));
            } else if (!rest.empty()) {
                // One handler's steps: an error in one ends the ones after it.
                box->then.push_back([this, rest = std::move(rest)]() mutable { run(rest, false); });
            }
            return;
        }
    }
}

BoxContinuations::OpenBox* BoxContinuations::newestOpenedAfter(std::uint64_t serial) {
    // Serials only grow and records are appended, so checking the last one is enough.
    if (open_.empty() || open_.back()->serial <= serial) {
        return nullptr;
    }
    return open_.back().get();
}

}  // namespace quindelo

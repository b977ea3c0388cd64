// Message boxes that do not wait, seen by the handlers as boxes that do: what
// a handler has left to do after it opened a box runs once that box is
// closed, and none of it before.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "messageboxes.h"

namespace quindelo {

class BoxContinuations {
public:
    using Step = std::function<void()>;
    // Runs a step that no handler's own guard surrounds any more: the ones
    // that follow a box.
    using Guard = std::function<void(const Step&)>;

    BoxContinuations(MessageBoxes& boxes, Guard guard);

    // Opens the box; then runs once it is closed, and after it whatever the
    // steps around this call had left to do.
    void show(MessageKind kind, std::string_view caption, std::string_view text, Step then = {});

    // Runs the steps in order. A step that opens a box holds back the steps
    // after it until that box is closed and its own continuation has run.
    void inTurn(std::vector<Step> steps);

    // Boxes opened and not yet closed.
    std::size_t openBoxes() const { return open_.size(); }

private:
    struct OpenBox {
        std::uint64_t serial;
        std::vector<Step> then;  // each run under the guard, in order
    };

    void closed(std::uint64_t serial);
    // Runs steps in order; when one of them opens a box, hands the rest to the
    // newest such box and returns.
    void run(std::vector<Step>& steps, bool guarded);
    OpenBox* newestOpenedAfter(std::uint64_t serial);

    MessageBoxes& boxes_;
    Guard guard_;
    std::uint64_t opened_ = 0;
    std::vector<std::unique_ptr<OpenBox>> open_;  // oldest first
};

}  // namespace quindelo

// _MOTIF_WM_HINTS, the X11 window property in which a window tells the window
// manager which functions (resize, move, ...) and decorations its frame
// offers. Qt always offers resizing there, even for a window of fixed size
// (6.4, 6.8 and 6.11 alike). Tests: ui_motifhints, e2e_motif_hints,
// e2e_window_manager.
#pragma once

#include <cstdint>

#include "fixedframe.h"

struct xcb_connection_t;

namespace quindelo {

// The property's five 32-bit fields.
struct MotifHints {
    // Which of the fields that follow are given.
    static constexpr std::uint32_t kHasFunctions = 1U << 0;
    static constexpr std::uint32_t kHasDecorations = 1U << 1;
    // In both masks: "every one but the bits that follow".
    static constexpr std::uint32_t kAll = 1U << 0;
    static constexpr std::uint32_t kFunctionResize = 1U << 1;
    static constexpr std::uint32_t kFunctionMove = 1U << 2;
    static constexpr std::uint32_t kFunctionMinimise = 1U << 3;
    static constexpr std::uint32_t kFunctionMaximise = 1U << 4;
    static constexpr std::uint32_t kFunctionClose = 1U << 5;
    static constexpr std::uint32_t kDecorationBorder = 1U << 1;
    static constexpr std::uint32_t kDecorationResizeHandles = 1U << 2;
    static constexpr std::uint32_t kDecorationTitle = 1U << 3;
    static constexpr std::uint32_t kDecorationMenu = 1U << 4;
    static constexpr std::uint32_t kDecorationMinimise = 1U << 5;
    static constexpr std::uint32_t kDecorationMaximise = 1U << 6;

    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
    std::uint32_t inputMode = 0;
    std::uint32_t status = 0;

    bool operator==(const MotifHints&) const = default;
};

// Qt's hints as a fixed frame wants them: both masks given bit by bit, with
// what Qt offers (everything where it gives no mask) but resizing, and but
// maximising where that is refused. Input mode and status stay as Qt has them.
MotifHints fixedFrameHints(const MotifHints& qt, FixedFrame::Maximise maximise);

// Rewrites the hints Qt has set on the window into fixedFrameHints(). Hints
// that cannot be read (none, another type, fewer fields) count as Qt's
// offering everything; a request X refuses changes nothing, and X reports the
// error on the connection as it reports any.
void restrictMotifHints(xcb_connection_t* connection, std::uint32_t window,
                        FixedFrame::Maximise maximise);

}  // namespace quindelo

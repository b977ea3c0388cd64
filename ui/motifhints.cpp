#include "motifhints.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quindelo {

namespace {

constexpr std::uint32_t kEveryFunction = 0x3eU;    // resize, move, minimise, maximise, close
constexpr std::uint32_t kEveryDecoration = 0x7eU;  // border, handles, title, menu, min, max

std::uint32_t explicitMask(bool present, std::uint32_t mask, std::uint32_t every) {
    if (!present) {
        return every;
    }
    return (mask & MotifHints::kAll) != 0 ? every & ~mask : mask;
}

xcb_atom_t motifHintsAtom(xcb_connection_t* connection) {
    static constexpr char kName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(kName), kName), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

MotifHints fixedFrameHints(const MotifHints& qt, FixedFrame::Maximise maximise) {
    MotifHints hints = qt;
    hints.functions =
        explicitMask((qt.flags & MotifHints::kHasFunctions) != 0, qt.functions, kEveryFunction) &
        ~MotifHints::kFunctionResize;
    hints.decorations = explicitMask((qt.flags & MotifHints::kHasDecorations) != 0, qt.decorations,
                                     kEveryDecoration) &
                        ~MotifHints::kDecorationResizeHandles;
    if (maximise == FixedFrame::Maximise::Refused) {
        hints.functions &= ~MotifHints::kFunctionMaximise;
        hints.decorations &= ~MotifHints::kDecorationMaximise;
    }
    hints.flags |= MotifHints::kHasFunctions | MotifHints::kHasDecorations;
    return hints;
}

void restrictMotifHints(xcb_connection_t* connection, std::uint32_t window,
                        FixedFrame::Maximise maximise) {
    const xcb_atom_t atom = motifHintsAtom(connection);
    if (atom == XCB_ATOM_NONE) {
        return;
    }
    static_assert(sizeof(MotifHints) == 5 * sizeof(std::uint32_t));
    constexpr std::uint32_t kFields = 5;
    MotifHints qt;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, atom, 0, kFields), nullptr);
    if (reply != nullptr && reply->format == 32) {
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
        std::memcpy(&qt, xcb_get_property_value(reply), std::min(length, sizeof qt));
    }
    std::free(reply);

    const MotifHints hints = fixedFrameHints(qt, maximise);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom, atom, 32, kFields, &hints);
    xcb_flush(connection);
}

}  // namespace quindelo

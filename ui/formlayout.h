// Where every control of the main window sits, at 96 dots per inch: the one
// table that the window is built from and that its geometry test reads.
#pragma once

#include <QRect>
#include <QString>
#include <variant>
#include <vector>

#include "buttonpicture.h"

class QLabel;

namespace quindelo {

class Bevel;
class BitBtn;
class DigitField;
class GroupBox;
class Led;
class TForm1;

enum class ControlKind { HeadingPanel, GroupBox, Label, DigitField, Led, Button, Bevel };

struct FontStyle {
    int pixels = 0;  // 0: the parent's font
    bool bold = false;
};

// The member of the window that holds the control once it is built.
template <typename Control>
using MemberOf = Control* TForm1::*;
using ControlMember = std::variant<MemberOf<QLabel>, MemberOf<GroupBox>, MemberOf<DigitField>,
                                   MemberOf<Led>, MemberOf<Bevel>, MemberOf<BitBtn>>;

struct ControlPlacement {
    QString name;
    QString parent;  // empty for a control placed directly on the window
    ControlKind kind;
    QRect geometry;  // relative to the parent
    QString caption;
    FontStyle font;
    QString accessibleName;  // what a screen reader calls the control, if not its caption
    ControlMember member;
    ButtonPicture picture = ButtonPicture::Close;  // for a button only
};

inline constexpr int kFormWidth = 348;
inline constexpr int kFormHeight = 395;
inline constexpr FontStyle kFormFont{11, false};

// Every control of the window, each parent before its children.
const std::vector<ControlPlacement>& formLayout();

}  // namespace quindelo

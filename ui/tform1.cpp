#include "tform1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <stdexcept>
#include <type_traits>
#include <variant>
#include <vector>

#include "bevel.h"
#include "bitbtn.h"
#include "buttonpicture.h"
#include "clock/umschaltung.h"
#include "digitfield.h"
#include "formkeyboard.h"
#include "formlayout.h"
#include "formscale.h"
#include "groupbox.h"
#include "led.h"
#include "qtcolour.h"
#include "qtstring.h"
#include "screencentre.h"
#include "ticktimer.h"

namespace quindelo {

namespace {

// Ten lines, each ended by a carriage return but the last.
const char* const kInformationText =
    "Quindelo (V2.0)\r"
    "Frei programmierbare sowie die aktuelle Systemzeit wiedergebende Quindelo.\r"
    "\r"
    "Entwickelt vom Quindelo-Projekt, 2026\r"
    "\r"
    "\r"
    "\r"
    "\r"
    "\r"
    "Kontakt: quindelo@example.org";

QWidget* createControl(const ControlPlacement& place, QWidget* parent) {
    switch (place.kind) {
        case ControlKind::HeadingPanel: {
            auto* panel = new QLabel(place.caption, parent);
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
            panel->setLineWidth(1);
            panel->setAlignment(Qt::AlignCenter);
            panel->setTextFormat(Qt::PlainText);
            QPalette palette = panel->palette();
            palette.setColor(QPalette::WindowText, toQColor(clNavy));
            panel->setPalette(palette);
            return panel;
        }
        case ControlKind::GroupBox:
            return new GroupBox(place.caption, parent);
        case ControlKind::Label: {
            auto* label = new QLabel(place.caption, parent);
            label->setTextFormat(Qt::PlainText);
            // Opaque in the parent's colour, as a classic label is.
            label->setAutoFillBackground(true);
            return label;
        }
        case ControlKind::DigitField: {
            auto* field = new DigitField(parent);
            field->write(place.caption);
            return field;
        }
        case ControlKind::Led:
            return new Led(parent);
        case ControlKind::Bevel:
            return new Bevel(parent);
        case ControlKind::Button:
            return new BitBtn(place.caption, buttonPicture(place.picture), parent);
    }
    return nullptr;
}

}  // namespace

TForm1::TForm1(const TimeSource& clock, const QString& applicationTitle, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      boxes_(this),
      events_(*this, boxes_, clock, applicationTitle.toStdString()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quindelo (V2.0)"));
    const qreal scale = formScale(screen());
    setFont(formFont(kFormFont, scale));
    setFixedSize(scaled(QSize(kFormWidth, kFormHeight), scale));

    buildControls(scale);
    // Throws when Qt refuses the timer; the controls go with the window.
    TmrZeitgeber = startTickTimer(*this, events_.firstTickDelay());
    elements_.add("TmrZeitgeber", TmrZeitgeber);
    connectEvents();

    EdtStdProg->setFocus(Qt::TabFocusReason);
    EdtStdProg->selectAll();
}

TForm1::~TForm1() {
    // The change events must not outlive the clock logic they call into.
    disconnect(qApp, nullptr, this, nullptr);
}

void TForm1::buildControls(qreal scale) {
    for (const ControlPlacement& place : formLayout()) {
        QWidget* parent = place.parent.isEmpty()
                              ? this
                              : qobject_cast<QWidget*>(elements_.find(place.parent.toStdString()));
        QWidget* control = createControl(place, parent);
        control->setObjectName(place.name);
        control->setGeometry(scaled(place.geometry, scale));
        if (place.font.pixels != 0) {
            control->setFont(formFont(place.font, scale));
        }
        if (!place.accessibleName.isEmpty()) {
            control->setAccessibleName(place.accessibleName);
        }
        if (place.kind == ControlKind::Label) {
            // Labels are sized to their text, so no font cuts them short.
            control->resize(control->sizeHint());
        }
        elements_.add(place.name.toStdString(), control);
        std::visit(
            [this, control](auto member) {
                using Control =
                    std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                this->*member = qobject_cast<Control*>(control);
                Q_ASSERT(this->*member != nullptr);
            },
            place.member);
    }
    for (DigitField* field : {EdtStdAkt, EdtMinAkt, EdtSekAkt}) {
        field->makeDisplayOnly();
    }
    // Drawn like the others, but no valid hour needs it.
    ShpStd32Prog->setEnabled(false);
    keyboard_ = std::make_unique<FormKeyboard>(
        *this,
        std::vector<QWidget*>{PnlUeberschrift, GrpBoxProgrammierbar, EdtStdProg, EdtMinProg,
                              EdtSekProg, GrpBoxSystemzeit, EdtStdAkt, EdtMinAkt, EdtSekAkt,
                              BitBtnAbbrechen, BitBtnInformation, BitBtnSchliessen},
        std::vector<BitBtn*>{BitBtnAbbrechen, BitBtnInformation, BitBtnSchliessen});
}

void TForm1::connectEvents() {
    connect(TmrZeitgeber, &QTimer::timeout, this,
            [this] { TmrZeitgeber->start(TmrZeitgeberTimer()); });
    // The program's own writes run their change event through the clock
    // logic; the fields report only what the user edits.
    onChange([this](std::string_view field) { events_.EditChange(field); });
    for (DigitField* field : {EdtStdProg, EdtMinProg, EdtSekProg}) {
        connect(field, &DigitField::changed, this, [this, field] { EditChange(field); });
    }
    connect(qApp, &QApplication::focusChanged, this, &TForm1::onFocusChanged);
    for (const ControlPlacement& place : formLayout()) {
        if (place.kind != ControlKind::Led || !place.name.endsWith(QLatin1String("Prog"))) {
            continue;
        }
        Led* shape = led(place.name.toStdString());
        connect(shape, &Led::pressed, this, [this, shape] { ShapeMouseDown(shape); });
    }
    connect(BitBtnAbbrechen, &QPushButton::clicked, this, &TForm1::BitBtnAbbrechenClick);
    connect(BitBtnInformation, &QPushButton::clicked, this, &TForm1::BitBtnInformationClick);
    connect(BitBtnSchliessen, &QPushButton::clicked, this, &TForm1::BitBtnSchliessenClick);
}

int TForm1::TmrZeitgeberTimer() {
    return events_.TmrZeitgeberTimer();
}

void TForm1::EditChange(DigitField* sender) {
    events_.EditChange(sender->objectName().toStdString());
}

void TForm1::EditExit(DigitField* sender) {
    events_.EditExit(sender->objectName().toStdString());
}

void TForm1::ShapeMouseDown(Led* sender) {
    events_.ShapeMouseDown(sender->objectName().toStdString());
}

void TForm1::DigitalUmschaltung(std::int32_t value, std::string_view unit, std::string_view panel) {
    events_.errorReport().guard([&] { quindelo::DigitalUmschaltung(*this, value, unit, panel); });
}

void TForm1::BinaerUmschaltung(std::uint16_t value, std::string_view unit, std::string_view panel) {
    events_.errorReport().guard([&] { quindelo::BinaerUmschaltung(*this, value, unit, panel); });
}

void TForm1::BitBtnAbbrechenClick() {
    events_.BitBtnAbbrechenClick();
}

void TForm1::BitBtnInformationClick() {
    events_.errorReport().guard([&] {
        events_.boxes().show(MessageKind::Information, kInformationCaption, kInformationText);
    });
}

void TForm1::BitBtnSchliessenClick() {
    close();
}

DigitField* TForm1::digitField(std::string_view name) const {
    auto* field = qobject_cast<DigitField*>(elements_.find(name));
    if (field == nullptr) {
        throw std::logic_error("no digit field " + std::string(name));
    }
    return field;
}

Led* TForm1::led(std::string_view name) const {
    auto* shape = qobject_cast<Led*>(elements_.find(name));
    if (shape == nullptr) {
        throw std::logic_error("no LED " + std::string(name));
    }
    return shape;
}

std::string TForm1::text(std::string_view field) const {
    return digitField(field)->text().toStdString();
}

bool TForm1::writeText(std::string_view field, std::string_view text) {
    DigitField* control = digitField(field);
    const QString newText = toQString(text);
    if (control->text() == newText) {
        return false;
    }
    control->write(newText);
    return true;
}

Colour TForm1::fill(std::string_view name) const {
    return led(name)->fill();
}

void TForm1::setFill(std::string_view name, Colour colour) {
    led(name)->setFill(colour);
}

void TForm1::onFocusChanged(QWidget* old, QWidget* now) {
    // Only a move to another control of this window counts as leaving: not a
    // message box opening, not another program being activated.
    if (now == nullptr || now->window() != this) {
        return;
    }
    for (DigitField* field : {EdtStdProg, EdtMinProg, EdtSekProg}) {
        if (old == field) {
            EditExit(field);
        }
    }
}

bool TForm1::focusNextPrevChild(bool next) {
    return keyboard_->moveTabFocus(next);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (!keyboard_->keyPress(*event)) {
        QWidget::keyPressEvent(event);
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!centred_) {
        centred_ = true;
        centreOnPrimaryScreen(*this);
    }
}

}  // namespace quindelo

// The main window "Quindelo (V2.0)": it owns every control under the control's
// name, serves the clock logic's face and message boxes, and turns Qt's
// events into the clock's handlers.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

#include "clock/clockevents.h"
#include "clock/clockface.h"
#include "clock/elementdirectory.h"
#include "modalmessageboxes.h"

class QLabel;
class QTimer;

namespace quindelo {

class Bevel;
class BitBtn;
class DigitField;
class FormKeyboard;
class GroupBox;
class Led;
class TimeSource;

class TForm1 : public QWidget, public ClockFace {
    Q_OBJECT

public:
    // Builds the window with all its controls and arms the timer. Throws
    // std::runtime_error when no timer can be had.
    TForm1(const TimeSource& clock, const QString& applicationTitle, QWidget* parent = nullptr);
    ~TForm1() override;

    // One tick; returns the milliseconds until the next one belongs. The
    // timer re-arms itself with that, so a tick called by hand arms nothing.
    int TmrZeitgeberTimer();
    void EditChange(DigitField* sender);
    void EditExit(DigitField* sender);
    void ShapeMouseDown(Led* sender);
    void DigitalUmschaltung(std::int32_t value, std::string_view unit, std::string_view panel);
    void BinaerUmschaltung(std::uint16_t value, std::string_view unit, std::string_view panel);
    void BitBtnAbbrechenClick();
    void BitBtnInformationClick();
    void BitBtnSchliessenClick();

    // The control of that element name (A to Z in either case), or nullptr.
    QObject* findElement(std::string_view name) const { return elements_.find(name); }

    std::string text(std::string_view field) const override;
    Colour fill(std::string_view led) const override;
    void setFill(std::string_view led, Colour colour) override;

    // Directly on the window.
    QLabel* PnlUeberschrift = nullptr;
    GroupBox* GrpBoxProgrammierbar = nullptr;
    GroupBox* GrpBoxSystemzeit = nullptr;
    QLabel* LblStd = nullptr;
    QLabel* LblMin = nullptr;
    QLabel* LblSek = nullptr;
    BitBtn* BitBtnAbbrechen = nullptr;
    BitBtn* BitBtnInformation = nullptr;
    BitBtn* BitBtnSchliessen = nullptr;
    QTimer* TmrZeitgeber = nullptr;

    // The programmable panel, in GrpBoxProgrammierbar.
    QLabel* LblDigitalProg = nullptr;
    DigitField* EdtStdProg = nullptr;
    QLabel* LblDP1Prog = nullptr;
    DigitField* EdtMinProg = nullptr;
    QLabel* LblDP2Prog = nullptr;
    DigitField* EdtSekProg = nullptr;
    QLabel* LblStdProg = nullptr;
    QLabel* LblMinProg = nullptr;
    QLabel* LblSekProg = nullptr;
    Bevel* BvlLinieProg = nullptr;
    QLabel* LblBinaerProg = nullptr;
    Led* ShpStd32Prog = nullptr;
    Led* ShpStd16Prog = nullptr;
    Led* ShpStd8Prog = nullptr;
    Led* ShpStd4Prog = nullptr;
    Led* ShpStd2Prog = nullptr;
    Led* ShpStd1Prog = nullptr;
    Led* ShpMin32Prog = nullptr;
    Led* ShpMin16Prog = nullptr;
    Led* ShpMin8Prog = nullptr;
    Led* ShpMin4Prog = nullptr;
    Led* ShpMin2Prog = nullptr;
    Led* ShpMin1Prog = nullptr;
    Led* ShpSek32Prog = nullptr;
    Led* ShpSek16Prog = nullptr;
    Led* ShpSek8Prog = nullptr;
    Led* ShpSek4Prog = nullptr;
    Led* ShpSek2Prog = nullptr;
    Led* ShpSek1Prog = nullptr;
    QLabel* Lbl32Prog = nullptr;
    QLabel* Lbl16Prog = nullptr;
    QLabel* Lbl8Prog = nullptr;
    QLabel* Lbl4Prog = nullptr;
    QLabel* Lbl2Prog = nullptr;
    QLabel* Lbl1Prog = nullptr;

    // The system-time panel, in GrpBoxSystemzeit.
    QLabel* LblDigitalAkt = nullptr;
    DigitField* EdtStdAkt = nullptr;
    QLabel* LblDP1Akt = nullptr;
    DigitField* EdtMinAkt = nullptr;
    QLabel* LblDP2Akt = nullptr;
    DigitField* EdtSekAkt = nullptr;
    QLabel* LblStdAkt = nullptr;
    QLabel* LblMinAkt = nullptr;
    QLabel* LblSekAkt = nullptr;
    Bevel* BvlLinieAkt = nullptr;
    QLabel* LblBinaerAkt = nullptr;
    Led* ShpStd32Akt = nullptr;
    Led* ShpStd16Akt = nullptr;
    Led* ShpStd8Akt = nullptr;
    Led* ShpStd4Akt = nullptr;
    Led* ShpStd2Akt = nullptr;
    Led* ShpStd1Akt = nullptr;
    Led* ShpMin32Akt = nullptr;
    Led* ShpMin16Akt = nullptr;
    Led* ShpMin8Akt = nullptr;
    Led* ShpMin4Akt = nullptr;
    Led* ShpMin2Akt = nullptr;
    Led* ShpMin1Akt = nullptr;
    Led* ShpSek32Akt = nullptr;
    Led* ShpSek16Akt = nullptr;
    Led* ShpSek8Akt = nullptr;
    Led* ShpSek4Akt = nullptr;
    Led* ShpSek2Akt = nullptr;
    Led* ShpSek1Akt = nullptr;
    QLabel* Lbl32Akt = nullptr;
    QLabel* Lbl16Akt = nullptr;
    QLabel* Lbl8Akt = nullptr;
    QLabel* Lbl4Akt = nullptr;
    QLabel* Lbl2Akt = nullptr;
    QLabel* Lbl1Akt = nullptr;

protected:
    bool writeText(std::string_view field, std::string_view text) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls(qreal scale);
    void connectEvents();
    DigitField* digitField(std::string_view name) const;
    Led* led(std::string_view name) const;
    void onFocusChanged(QWidget* old, QWidget* now);

    ModalMessageBoxes boxes_;
    ClockEvents events_;
    ElementDirectory<QObject> elements_;
    std::unique_ptr<FormKeyboard> keyboard_;
    bool centred_ = false;
};

}  // namespace quindelo

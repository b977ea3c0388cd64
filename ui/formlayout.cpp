#include "formlayout.h"

#include <array>

#include "clock/elementname.h"
#include "tform1.h"

namespace quindelo {

namespace {

struct Row {
    const char* name;
    ControlKind kind;
    QRect geometry;
    const char* caption;
    FontStyle font;
};

struct WindowRow {
    Row row;
    ControlMember member;
    ButtonPicture picture = ButtonPicture::Close;
};

// Controls placed directly on the window.
const WindowRow kWindowRows[] = {
    {{"PnlUeberschrift",
      ControlKind::HeadingPanel,
      {8, 8, 331, 49},
      "Q u i n d e l o  (V 2.0)",
      {21, true}},
     &TForm1::PnlUeberschrift},
    {{"GrpBoxProgrammierbar",
      ControlKind::GroupBox,
      {8, 80, 147, 249},
      "Frei Programmierbar",
      {12, true}},
     &TForm1::GrpBoxProgrammierbar},
    {{"GrpBoxSystemzeit",
      ControlKind::GroupBox,
      {192, 80, 147, 249},
      "Aktuelle Systemzeit",
      {12, true}},
     &TForm1::GrpBoxSystemzeit},
    {{"LblStd", ControlKind::Label, {164, 237, 16, 14}, "Std", {11, false}}, &TForm1::LblStd},
    {{"LblMin", ControlKind::Label, {164, 258, 16, 14}, "Min", {11, false}}, &TForm1::LblMin},
    {{"LblSek", ControlKind::Label, {164, 279, 18, 14}, "Sek", {11, false}}, &TForm1::LblSek},
    {{"BitBtnAbbrechen", ControlKind::Button, {8, 357, 105, 28}, "&Abbrechen", {11, false}},
     &TForm1::BitBtnAbbrechen,
     ButtonPicture::Abort},
    {{"BitBtnInformation", ControlKind::Button, {121, 357, 105, 28}, "&Information", {11, false}},
     &TForm1::BitBtnInformation,
     ButtonPicture::Help},
    {{"BitBtnSchliessen", ControlKind::Button, {234, 357, 105, 28}, "&Schließen", {11, false}},
     &TForm1::BitBtnSchliessen,
     ButtonPicture::Close},
};

// The same in both group boxes; the panel code completes each name.
struct GroupRow {
    Row row;
    std::array<ControlMember, 2> members;  // by panel, in the order of kPanelCodes
};

const GroupRow kGroupRows[] = {
    {{"LblDigital", ControlKind::Label, {11, 28, 28, 14}, "Digital", {11, false}},
     {&TForm1::LblDigitalProg, &TForm1::LblDigitalAkt}},
    {{"EdtStd", ControlKind::DigitField, {11, 54, 20, 23}, "00", {12, true}},
     {&TForm1::EdtStdProg, &TForm1::EdtStdAkt}},
    {{"LblDP1", ControlKind::Label, {34, 56, 3, 15}, ":", {}},
     {&TForm1::LblDP1Prog, &TForm1::LblDP1Akt}},
    {{"EdtMin", ControlKind::DigitField, {39, 54, 20, 23}, "00", {12, true}},
     {&TForm1::EdtMinProg, &TForm1::EdtMinAkt}},
    {{"LblDP2", ControlKind::Label, {62, 56, 3, 15}, ":", {}},
     {&TForm1::LblDP2Prog, &TForm1::LblDP2Akt}},
    {{"EdtSek", ControlKind::DigitField, {67, 54, 20, 23}, "00", {12, true}},
     {&TForm1::EdtSekProg, &TForm1::EdtSekAkt}},
    {{"LblStd", ControlKind::Label, {13, 80, 16, 14}, "Std", {11, false}},
     {&TForm1::LblStdProg, &TForm1::LblStdAkt}},
    {{"LblMin", ControlKind::Label, {41, 80, 16, 14}, "Min", {11, false}},
     {&TForm1::LblMinProg, &TForm1::LblMinAkt}},
    {{"LblSek", ControlKind::Label, {68, 80, 18, 14}, "Sek", {11, false}},
     {&TForm1::LblSekProg, &TForm1::LblSekAkt}},
    {{"BvlLinie", ControlKind::Bevel, {8, 115, 130, 1}, "", {}},
     {&TForm1::BvlLinieProg, &TForm1::BvlLinieAkt}},
    {{"LblBinaer", ControlKind::Label, {11, 130, 25, 14}, "Binär", {11, false}},
     {&TForm1::LblBinaerProg, &TForm1::LblBinaerAkt}},
    {{"Lbl32", ControlKind::Label, {15, 220, 12, 14}, "32", {11, false}},
     {&TForm1::Lbl32Prog, &TForm1::Lbl32Akt}},
    {{"Lbl16", ControlKind::Label, {37, 220, 12, 14}, "16", {11, false}},
     {&TForm1::Lbl16Prog, &TForm1::Lbl16Akt}},
    {{"Lbl8", ControlKind::Label, {61, 220, 6, 14}, "8", {11, false}},
     {&TForm1::Lbl8Prog, &TForm1::Lbl8Akt}},
    {{"Lbl4", ControlKind::Label, {82, 220, 6, 14}, "4", {11, false}},
     {&TForm1::Lbl4Prog, &TForm1::Lbl4Akt}},
    {{"Lbl2", ControlKind::Label, {102, 220, 6, 14}, "2", {11, false}},
     {&TForm1::Lbl2Prog, &TForm1::Lbl2Akt}},
    {{"Lbl1", ControlKind::Label, {124, 220, 6, 14}, "1", {11, false}},
     {&TForm1::Lbl1Prog, &TForm1::Lbl1Akt}},
};

// By panel, unit and weight, in the order of kPanelCodes, kUnitCodes and kWeights.
using LedMembers = std::array<std::array<Led * TForm1::*, 6>, 3>;
const std::array<LedMembers, 2> kLedMembers = {{
    {{
        {&TForm1::ShpStd32Prog, &TForm1::ShpStd16Prog, &TForm1::ShpStd8Prog, &TForm1::ShpStd4Prog,
         &TForm1::ShpStd2Prog, &TForm1::ShpStd1Prog},
        {&TForm1::ShpMin32Prog, &TForm1::ShpMin16Prog, &TForm1::ShpMin8Prog, &TForm1::ShpMin4Prog,
         &TForm1::ShpMin2Prog, &TForm1::ShpMin1Prog},
        {&TForm1::ShpSek32Prog, &TForm1::ShpSek16Prog, &TForm1::ShpSek8Prog, &TForm1::ShpSek4Prog,
         &TForm1::ShpSek2Prog, &TForm1::ShpSek1Prog},
    }},
    {{
        {&TForm1::ShpStd32Akt, &TForm1::ShpStd16Akt, &TForm1::ShpStd8Akt, &TForm1::ShpStd4Akt,
         &TForm1::ShpStd2Akt, &TForm1::ShpStd1Akt},
        {&TForm1::ShpMin32Akt, &TForm1::ShpMin16Akt, &TForm1::ShpMin8Akt, &TForm1::ShpMin4Akt,
         &TForm1::ShpMin2Akt, &TForm1::ShpMin1Akt},
        {&TForm1::ShpSek32Akt, &TForm1::ShpSek16Akt, &TForm1::ShpSek8Akt, &TForm1::ShpSek4Akt,
         &TForm1::ShpSek2Akt, &TForm1::ShpSek1Akt},
    }},
}};

constexpr std::array<int, 6> kLedLeft = {11, 32, 53, 74, 95, 116};  // by weight, 32 first
constexpr std::array<int, 3> kLedTop = {154, 175, 196};             // Std, Min, Sek
constexpr int kLedSide = 20;

// By unit, in the order of kUnitCodes.
const std::array<QString, 3> kUnitWords = {QStringLiteral("Stunden"), QStringLiteral("Minuten"),
                                           QStringLiteral("Sekunden")};

ControlPlacement placementOf(const Row& row, const QString& name, const QString& parent,
                             ControlMember member) {
    return {name,     parent, row.kind, row.geometry, QString::fromUtf8(row.caption),
            row.font, {},     member};
}

std::vector<ControlPlacement> buildLayout() {
    std::vector<ControlPlacement> layout;
    for (const WindowRow& window : kWindowRows) {
        const Row& row = window.row;
        ControlPlacement place = placementOf(row, QString::fromUtf8(row.name), {}, window.member);
        place.picture = window.picture;
        if (row.kind == ControlKind::HeadingPanel) {
            // Spaced out for the eye; read letter by letter it would be no title.
            place.accessibleName = QStringLiteral("Quindelo (V2.0)");
        }
        layout.push_back(place);
    }
    const std::array<const char*, 2> groups = {"GrpBoxProgrammierbar", "GrpBoxSystemzeit"};
    for (std::size_t p = 0; p < kPanelCodes.size(); ++p) {
        const std::string_view panel = kPanelCodes[p];
        const QString group = QString::fromLatin1(groups[p]);
        const QString suffix = QString::fromUtf8(panel.data(), panel.size());
        const QString panelTitle = panel == kProg ? QStringLiteral("Frei Programmierbar")
                                                  : QStringLiteral("Aktuelle Systemzeit");
        for (const GroupRow& groupRow : kGroupRows) {
            const Row& row = groupRow.row;
            ControlPlacement place =
                placementOf(row, QString::fromUtf8(row.name) + suffix, group, groupRow.members[p]);
            // The two rules sit one pixel apart.
            if (row.kind == ControlKind::Bevel && panel == kAkt) {
                place.geometry.moveLeft(9);
            }
            if (row.kind == ControlKind::DigitField) {
                for (std::size_t u = 0; u < kUnitCodes.size(); ++u) {
                    if (place.name == digitFieldName(kUnitCodes[u], panel).c_str()) {
                        place.accessibleName = kUnitWords[u] + QStringLiteral(", ") + panelTitle;
                    }
                }
            }
            layout.push_back(place);
        }
        for (std::size_t u = 0; u < kUnitCodes.size(); ++u) {
            for (std::size_t w = 0; w < kWeights.size(); ++w) {
                const std::string name = ledName(kUnitCodes[u], kWeights[w], panel);
                layout.push_back({QString::fromStdString(name),
                                  group,
                                  ControlKind::Led,
                                  {kLedLeft[w], kLedTop[u], kLedSide, kLedSide},
                                  {},
                                  {},
                                  QStringLiteral("%1 %2, %3")
                                      .arg(kUnitWords[u])
                                      .arg(kWeights[w])
                                      .arg(panelTitle),
                                  kLedMembers[p][u][w]});
            }
        }
    }
    return layout;
}

}  // namespace

const std::vector<ControlPlacement>& formLayout() {
    static const std::vector<ControlPlacement> layout = buildLayout();
    return layout;
}

}  // namespace quindelo

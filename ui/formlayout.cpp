#include "formlayout.h"

#include <array>

#include "clock/elementname.h"

namespace quindelo {

namespace {

struct Row {
    const char* name;
    ControlKind kind;
    QRect geometry;
    const char* caption;
    FontStyle font;
};

// Controls placed directly on the window.
const Row kWindowRows[] = {
    {"PnlUeberschrift",
     ControlKind::HeadingPanel,
     {8, 8, 331, 49},
     "Q u i n d e l o  (V 2.0)",
     {21, true}},
    {"GrpBoxProgrammierbar",
     ControlKind::GroupBox,
     {8, 80, 147, 249},
     "Frei Programmierbar",
     {12, true}},
    {"GrpBoxSystemzeit",
     ControlKind::GroupBox,
     {192, 80, 147, 249},
     "Aktuelle Systemzeit",
     {12, true}},
    {"LblStd", ControlKind::Label, {164, 237, 16, 14}, "Std", {11, false}},
    {"LblMin", ControlKind::Label, {164, 258, 16, 14}, "Min", {11, false}},
    {"LblSek", ControlKind::Label, {164, 279, 18, 14}, "Sek", {11, false}},
    {"BitBtnAbbrechen", ControlKind::Button, {8, 357, 105, 28}, "&Abbrechen", {11, false}},
    {"BitBtnInformation", ControlKind::Button, {121, 357, 105, 28}, "&Information", {11, false}},
    {"BitBtnSchliessen", ControlKind::Button, {234, 357, 105, 28}, "&Schließen", {11, false}},
};

// The same in both group boxes; the panel code completes each name.
const Row kGroupRows[] = {
    {"LblDigital", ControlKind::Label, {11, 28, 28, 14}, "Digital", {11, false}},
    {"EdtStd", ControlKind::DigitField, {11, 54, 20, 23}, "00", {12, true}},
    {"LblDP1", ControlKind::Label, {34, 56, 3, 15}, ":", {}},
    {"EdtMin", ControlKind::DigitField, {39, 54, 20, 23}, "00", {12, true}},
    {"LblDP2", ControlKind::Label, {62, 56, 3, 15}, ":", {}},
    {"EdtSek", ControlKind::DigitField, {67, 54, 20, 23}, "00", {12, true}},
    {"LblStd", ControlKind::Label, {13, 80, 16, 14}, "Std", {11, false}},
    {"LblMin", ControlKind::Label, {41, 80, 16, 14}, "Min", {11, false}},
    {"LblSek", ControlKind::Label, {68, 80, 18, 14}, "Sek", {11, false}},
    {"BvlLinie", ControlKind::Bevel, {8, 115, 130, 1}, "", {}},
    {"LblBinaer", ControlKind::Label, {11, 130, 25, 14}, "Binär", {11, false}},
    {"Lbl32", ControlKind::Label, {15, 220, 12, 14}, "32", {11, false}},
    {"Lbl16", ControlKind::Label, {37, 220, 12, 14}, "16", {11, false}},
    {"Lbl8", ControlKind::Label, {61, 220, 6, 14}, "8", {11, false}},
    {"Lbl4", ControlKind::Label, {82, 220, 6, 14}, "4", {11, false}},
    {"Lbl2", ControlKind::Label, {102, 220, 6, 14}, "2", {11, false}},
    {"Lbl1", ControlKind::Label, {124, 220, 6, 14}, "1", {11, false}},
};

constexpr std::array<int, 6> kLedLeft = {11, 32, 53, 74, 95, 116};  // by weight, 32 first
constexpr std::array<int, 3> kLedTop = {154, 175, 196};             // Std, Min, Sek
constexpr int kLedSide = 20;

// By unit, in the order of kUnitCodes.
const std::array<QString, 3> kUnitWords = {QStringLiteral("Stunden"), QStringLiteral("Minuten"),
                                           QStringLiteral("Sekunden")};

ControlPlacement placementOf(const Row& row, const QString& name, const QString& parent) {
    return {name, parent, row.kind, row.geometry, QString::fromUtf8(row.caption), row.font};
}

std::vector<ControlPlacement> buildLayout() {
    std::vector<ControlPlacement> layout;
    for (const Row& row : kWindowRows) {
        ControlPlacement place = placementOf(row, QString::fromUtf8(row.name), {});
        if (row.kind == ControlKind::HeadingPanel) {
            // Spaced out for the eye; read letter by letter it would be no title.
            place.accessibleName = QStringLiteral("Quindelo (V2.0)");
        }
        layout.push_back(place);
    }
    const std::array<std::pair<const char*, std::string_view>, 2> groups = {{
        {"GrpBoxProgrammierbar", kProg},
        {"GrpBoxSystemzeit", kAkt},
    }};
    for (const auto& [group, panel] : groups) {
        const QString suffix = QString::fromUtf8(panel.data(), panel.size());
        const QString panelTitle = panel == kProg ? QStringLiteral("Frei Programmierbar")
                                                  : QStringLiteral("Aktuelle Systemzeit");
        for (const Row& row : kGroupRows) {
            ControlPlacement place = placementOf(row, QString::fromUtf8(row.name) + suffix, group);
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
                                      .arg(panelTitle)});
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

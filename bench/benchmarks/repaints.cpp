// Counts which widgets of the shown window repaint on each tick, and checks
// them against what the tick changed: a digit field whose text changed and an
// LED whose colour changed must repaint, and nothing else may.
//
// Usage: quindelo_repaints [ticks=120]
//
// The clock is simulated: the ticks run from 23:58:00 one second apart (120
// of them end at midnight), then a few fixed steps. The window's own timer is
// stopped, so every tick comes from here; the text cursor's blinking is
// counted first on its own, then the cursor is held steady while ticking.
// Runs offscreen unless QT_QPA_PLATFORM names another platform. Exit code 0
// when every tick repainted exactly what it changed, 1 when any did more or
// less, 2 when the window could not be brought to a quiet state.

#include <QApplication>
#include <QGuiApplication>
#include <QStyle>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "benchsupport.h"
#include "clock/elementname.h"
#include "settableclock.h"
#include "simulatedtime.h"
#include "ui/applicationsetup.h"
#include "ui/tform1.h"

namespace {

using quindelo::TForm1;
using quindelo::bench::formatTime;
using quindelo::bench::kSecondsPerDay;
using quindelo::bench::PaintCounter;
using quindelo::bench::secondOfDay;
using quindelo::bench::timeAt;

// Every element's text or colour, by element name.
std::map<QString, std::string> faceState(const TForm1& form) {
    std::map<QString, std::string> state;
    for (const auto panel : quindelo::kPanelCodes) {
        for (const auto unit : quindelo::kUnitCodes) {
            const std::string field = quindelo::digitFieldName(unit, panel);
            state[QString::fromStdString(field)] = form.text(field);
            for (const int weight : quindelo::kWeights) {
                const std::string led = quindelo::ledName(unit, weight, panel);
                state[QString::fromStdString(led)] = std::to_string(form.fill(led));
            }
        }
    }
    return state;
}

std::set<QString> changedElements(const std::map<QString, std::string>& before,
                                  const std::map<QString, std::string>& after) {
    std::set<QString> changed;
    for (const auto& [name, value] : after) {
        if (before.at(name) != value) {
            changed.insert(name);
        }
    }
    return changed;
}

struct Tick {
    int from = 0;
    int to = 0;
    std::set<QString> changed;
    std::map<QString, std::vector<PaintCounter::Paint>> painted;  // by widget
    std::size_t paintEvents = 0;
    std::size_t latePaintEvents = 0;  // left for a second round of event processing

    std::set<QString> extra() const {
        std::set<QString> names;
        for (const auto& [name, paints] : painted) {
            if (changed.count(name) == 0) {
                names.insert(name);
            }
        }
        return names;
    }
    std::set<QString> missing() const {
        std::set<QString> names;
        for (const QString& name : changed) {
            if (painted.count(name) == 0) {
                names.insert(name);
            }
        }
        return names;
    }
    std::size_t paintedWithPrefix(const char* prefix) const {
        return static_cast<std::size_t>(std::count_if(
            painted.begin(), painted.end(),
            [prefix](const auto& entry) { return entry.first.startsWith(QLatin1String(prefix)); }));
    }
    bool exact() const { return extra().empty() && missing().empty() && latePaintEvents == 0; }
};

class Harness {
public:
    Harness() : form_(clock_, QStringLiteral("Quindelo")) {
        form_.TmrZeitgeber->stop();
        recorder_.keep = true;
    }

    // Shown and active, as the window the user looks at: the focused field's
    // text cursor then blinks, as it would on the desktop.
    bool show() {
        form_.show();
        form_.activateWindow();
        return quindelo::bench::settle(form_, recorder_);
    }

    TForm1& form() { return form_; }
    PaintCounter& recorder() { return recorder_; }

    // Brings the face to that time and lets every paint of it pass, uncounted.
    bool prime(int second) {
        clock_.time = timeAt(second);
        form_.TmrZeitgeberTimer();
        return quindelo::bench::waitForQuiet(recorder_);
    }

    // One tick to that time, and the paint events it caused: those that the
    // pending update request delivers, and any that a second round finds.
    Tick tick(int from, int to) {
        Tick result{from, to, {}, {}, 0, 0};
        const auto before = faceState(form_);
        clock_.time = timeAt(to);
        recorder_.paints.clear();
        form_.TmrZeitgeberTimer();
        QApplication::processEvents();
        result.paintEvents = recorder_.paints.size();
        for (const auto& paint : recorder_.paints) {
            result.painted[paint.widget].push_back(paint);
        }
        recorder_.paints.clear();
        QApplication::processEvents();
        result.latePaintEvents = recorder_.paints.size();
        result.changed = changedElements(before, faceState(form_));
        return result;
    }

private:
    quindelo::testing::SettableClock clock_;
    TForm1 form_;
    PaintCounter recorder_;
};

std::string joined(const std::set<QString>& names) {
    std::string text;
    for (const QString& name : names) {
        if (!text.empty()) {
            text += ' ';
        }
        text += name.toStdString();
    }
    return text.empty() ? "-" : text;
}

std::string describeArea(const std::vector<PaintCounter::Paint>& paints) {
    std::string text;
    for (const auto& paint : paints) {
        const QRect& a = paint.area;
        if (!text.empty()) {
            text += "; ";
        }
        text += std::to_string(paint.rects) + " rect(s) within " + std::to_string(a.x()) + "," +
                std::to_string(a.y()) + " " + std::to_string(a.width()) + "x" +
                std::to_string(a.height());
    }
    return text;
}

const char* status(const Tick& tick) {
    if (tick.exact()) {
        return "ok   ";
    }
    return tick.extra().empty() ? "WRONG" : "EXTRA";
}

void printTick(const Tick& tick) {
    std::set<QString> painted;
    for (const auto& [name, paints] : tick.painted) {
        painted.insert(name);
    }
    std::printf("%s -> %s  changed %2zu  painted %2zu  %s  painted: %s\n",
                formatTime(tick.from).c_str(), formatTime(tick.to).c_str(), tick.changed.size(),
                painted.size(), status(tick), joined(painted).c_str());
    for (const QString& name : tick.extra()) {
        std::printf("      extra %s: %s\n", name.toStdString().c_str(),
                    describeArea(tick.painted.at(name)).c_str());
    }
    if (!tick.missing().empty()) {
        std::printf("      missing (changed, not repainted): %s\n", joined(tick.missing()).c_str());
    }
    if (tick.latePaintEvents != 0) {
        std::printf("      %zu paint event(s) only in a second round\n", tick.latePaintEvents);
    }
}

double median(std::vector<std::size_t> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? static_cast<double>(values[n / 2])
                      : (static_cast<double>(values[n / 2 - 1]) + values[n / 2]) / 2.0;
}

void printSummary(const char* title, const std::vector<Tick>& ticks) {
    if (ticks.empty()) {
        return;
    }
    std::vector<std::size_t> painted;
    std::vector<std::size_t> changed;
    std::vector<std::size_t> events;
    std::vector<std::size_t> fields;
    std::vector<std::size_t> leds;
    std::map<QString, int> extraTicks;
    std::map<QString, int> missingTicks;
    int exact = 0;
    for (const Tick& tick : ticks) {
        painted.push_back(tick.painted.size());
        changed.push_back(tick.changed.size());
        events.push_back(tick.paintEvents + tick.latePaintEvents);
        fields.push_back(tick.paintedWithPrefix("Edt"));
        leds.push_back(tick.paintedWithPrefix("Shp"));
        for (const QString& name : tick.extra()) {
            ++extraTicks[name];
        }
        for (const QString& name : tick.missing()) {
            ++missingTicks[name];
        }
        exact += tick.exact() ? 1 : 0;
    }
    const auto row = [](const char* what, const std::vector<std::size_t>& values) {
        std::printf("  %-28s min %2zu  median %4.1f  max %2zu\n", what,
                    *std::min_element(values.begin(), values.end()), median(values),
                    *std::max_element(values.begin(), values.end()));
    };
    std::printf("%s: %zu ticks\n", title, ticks.size());
    row("painted widgets per tick", painted);
    row("  of them digit fields", fields);
    row("  of them LEDs", leds);
    row("changed elements per tick", changed);
    row("paint events per tick", events);
    std::printf("  ticks that repainted exactly what changed: %d of %zu\n", exact, ticks.size());
    for (const auto& [name, count] : extraTicks) {
        std::printf("  extra repaint of %s in %d tick(s)\n", name.toStdString().c_str(), count);
    }
    for (const auto& [name, count] : missingTicks) {
        std::printf("  changed but not repainted: %s in %d tick(s)\n", name.toStdString().c_str(),
                    count);
    }
}

void printIdle(PaintCounter& recorder, const char* title, int milliseconds) {
    recorder.paints.clear();
    quindelo::bench::runEventLoopFor(milliseconds);
    std::map<QString, int> byWidget;
    for (const auto& paint : recorder.paints) {
        ++byWidget[paint.widget];
    }
    std::printf("%s for %d ms without ticks: %zu paint event(s)\n", title, milliseconds,
                recorder.paints.size());
    for (const auto& [name, count] : byWidget) {
        std::printf("  %s: %d\n", name.toStdString().c_str(), count);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    quindelo::bench::preferOffscreen();
    QApplication app(argc, argv);
    quindelo::setUpApplication();

    char* end = nullptr;
    const long ticks = argc > 1 ? std::strtol(argv[1], &end, 10) : 120;
    if (argc > 2 || (argc > 1 && *end != '\0') || ticks < 0 || ticks > kSecondsPerDay) {
        std::fprintf(stderr, "usage: %s [ticks=120]\n", argv[0]);
        return 2;
    }

    Harness harness;
    if (!harness.show()) {
        std::fprintf(stderr, "the window was never exposed and painted, or never went quiet\n");
        return 2;
    }
    QWidget* focus = harness.form().focusWidget();
    std::printf("platform %s, style %s, device pixel ratio %g, window %s, focus in %s\n",
                QGuiApplication::platformName().toStdString().c_str(),
                QApplication::style()->name().toStdString().c_str(),
                harness.form().devicePixelRatioF(),
                harness.form().isActiveWindow() ? "active" : "not active",
                focus != nullptr ? focus->objectName().toStdString().c_str() : "nothing");

    // What repaints with no tick at all, such as a blinking text cursor; then
    // the cursor is held steady, so that no blink falls into a tick's count.
    constexpr int kIdleMilliseconds = 3000;
    std::printf("\n");
    printIdle(harness.recorder(), "idle, cursor blinking", kIdleMilliseconds);
    QApplication::setCursorFlashTime(0);
    quindelo::bench::waitForQuiet(harness.recorder());  // the cursor's last repaint
    printIdle(harness.recorder(), "idle, cursor steady", kIdleMilliseconds);

    std::vector<Tick> sequence;
    const int start = secondOfDay(23, 58, 0);
    std::printf("\n%ld ticks, one second apart, from %s\n", ticks, formatTime(start).c_str());
    if (!harness.prime(start)) {
        std::fprintf(stderr, "paints never stopped after reaching %s\n", formatTime(start).c_str());
        return 2;
    }
    for (int i = 0; i < static_cast<int>(ticks); ++i) {
        sequence.push_back(harness.tick(start + i, start + i + 1));
        printTick(sequence.back());
    }

    // Each from a settled face: a minute, an hour and a day rolling over, a
    // tick that changes nothing, and a jump of the computer's clock.
    const std::pair<int, int> steps[] = {
        {secondOfDay(12, 0, 0), secondOfDay(12, 0, 1)},
        {secondOfDay(12, 0, 59), secondOfDay(12, 1, 0)},
        {secondOfDay(12, 59, 59), secondOfDay(13, 0, 0)},
        {secondOfDay(23, 59, 59), secondOfDay(0, 0, 0)},
        {secondOfDay(12, 0, 0), secondOfDay(12, 0, 0)},
        {secondOfDay(0, 0, 0), secondOfDay(23, 59, 59)},
    };
    std::vector<Tick> fixed;
    std::printf("\nfixed steps\n");
    for (const auto& [from, to] : steps) {
        if (!harness.prime(from)) {
            std::fprintf(stderr, "paints never stopped after reaching %s\n",
                         formatTime(from).c_str());
            return 2;
        }
        fixed.push_back(harness.tick(from, to));
        printTick(fixed.back());
    }

    std::printf("\n");
    printSummary("one second apart", sequence);
    printSummary("fixed steps", fixed);

    const auto exact = [](const Tick& tick) { return tick.exact(); };
    const bool allExact = std::all_of(sequence.begin(), sequence.end(), exact) &&
                          std::all_of(fixed.begin(), fixed.end(), exact);
    std::printf("\n%s\n", allExact ? "every tick repainted exactly what it changed"
                                   : "some ticks repainted more or less than they changed");
    return allExact ? 0 : 1;
}

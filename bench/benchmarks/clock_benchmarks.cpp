// The clock logic without a window: the two conversions, the integer parse, a
// tick and an LED press with its nested change event, on the fake face.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "clock/clockface.h"
#include "clock/conversionerror.h"
#include "clock/elementname.h"
#include "clock/parseinteger.h"
#include "clock/umschaltung.h"
#include "fakeface.h"
#include "simulatedtime.h"

namespace {

using quindelo::testing::Board;
using quindelo::testing::FakeFace;

// A face that keeps nothing, so that only the conversion's own work is timed:
// the text or pattern, the element names and the calls into the face.
class NullFace : public quindelo::ClockFace {
public:
    std::string text(std::string_view) const override { return "00"; }
    bool writeText(std::string_view field, std::string_view text) override {
        benchmark::DoNotOptimize(field.data());
        benchmark::DoNotOptimize(text.data());
        return true;
    }
    quindelo::Colour fill(std::string_view) const override { return quindelo::clBlack; }
    void setFill(std::string_view led, quindelo::Colour colour) override {
        benchmark::DoNotOptimize(led.data());
        benchmark::DoNotOptimize(colour);
    }
};

// Two values in turn, so that every write changes the field's text.
template <typename Face>
void BM_DigitalUmschaltung(benchmark::State& state) {
    Face face;
    std::int32_t value = 7;
    for (auto _ : state) {
        value = value == 7 ? 42 : 7;
        quindelo::DigitalUmschaltung(face, value, quindelo::kSek, quindelo::kAkt);
        if constexpr (std::is_same_v<Face, FakeFace>) {
            face.log.clear();
        }
    }
}
BENCHMARK(BM_DigitalUmschaltung<NullFace>);
BENCHMARK(BM_DigitalUmschaltung<FakeFace>);

// The seconds 0..59 in turn: every LED pattern a clock row shows.
template <typename Face>
void BM_BinaerUmschaltung(benchmark::State& state) {
    Face face;
    std::uint16_t value = 0;
    for (auto _ : state) {
        value = static_cast<std::uint16_t>((value + 1) % 60);
        quindelo::BinaerUmschaltung(face, value, quindelo::kSek, quindelo::kAkt);
        if constexpr (std::is_same_v<Face, FakeFace>) {
            face.log.clear();
        }
    }
}
BENCHMARK(BM_BinaerUmschaltung<NullFace>);
BENCHMARK(BM_BinaerUmschaltung<FakeFace>);

// Texts a digit field can hold; the last one fails with the conversion error.
constexpr std::array<std::string_view, 6> kParseTexts = {"00", "59", " 7", "-5", "$A", "7a"};

void BM_parseInteger(benchmark::State& state) {
    const std::string_view text = kParseTexts[static_cast<std::size_t>(state.range(0))];
    state.SetLabel("\"" + std::string(text) + "\"");
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(quindelo::parseInteger(text));
        } catch (const quindelo::ConversionError& error) {
            benchmark::DoNotOptimize(&error);
        }
    }
}
BENCHMARK(BM_parseInteger)->DenseRange(0, kParseTexts.size() - 1);

// One tick of the system-time panel, the clock a second later each time.
void BM_TickOnBoard(benchmark::State& state) {
    Board board;
    int second = quindelo::bench::secondOfDay(12, 0, 0);
    for (auto _ : state) {
        board.clock.time = quindelo::bench::timeAt(++second);
        board.events.TmrZeitgeberTimer();
        board.face.log.clear();
    }
}
BENCHMARK(BM_TickOnBoard);

// A press on the minutes LED of weight 8, which turns it on and off in turn:
// the minutes field then changes between "08" and "00", and each change runs
// EditChange inside the write, which parses it and redraws the minutes row.
void BM_ShapeMouseDownOnBoard(benchmark::State& state) {
    Board board;
    for (auto _ : state) {
        board.events.ShapeMouseDown("ShpMin8Prog");
        board.face.log.clear();
    }
    state.counters["EditChange/press"] = benchmark::Counter(static_cast<double>(board.changeEvents),
                                                            benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShapeMouseDownOnBoard);

}  // namespace

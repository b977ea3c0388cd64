// Measures from the screen's pixels how long after each true second boundary
// a clock's seconds LED row changes. A benchmark to run by hand, not a test.
//
// Usage: secondslag DURATION_SECONDS Y X1 X2 X3 X4 X5 X6
//
// Polls the six pixels (Xk, Y) of the root window, the centres of the seconds
// LEDs of weights 32 to 1, every 2 ms through MIT-SHM, and timestamps each
// change with CLOCK_REALTIME after the reply. A change is taken once the row
// has held still for 20 ms, so that a repaint sent as several pieces counts
// once, at its first piece. A lit LED is #FF00FF, a dark one #000000.
//
// Prints the transitions seen, the median, 90th percentile and worst lag, the
// seconds that never showed (skipped) and the seconds that stood on screen for
// more than one second (repeated), and rows that showed neither colour.
// Exit code 0 after a measurement, 1 when nothing could be read, 2 on usage.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr long kPollNanoseconds = 2'000'000;
constexpr double kSettleSeconds = 0.020;
constexpr int kWeights[6] = {32, 16, 8, 4, 2, 1};

double seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The seconds value of the row, or -1 when a pixel is neither lit nor dark.
int readRow(XImage* image, const int* xs, int left) {
    int value = 0;
    for (int i = 0; i < 6; ++i) {
        const unsigned long pixel = XGetPixel(image, xs[i] - left, 0) & 0xFFFFFF;
        if (pixel == 0xFF00FF) {
            value += kWeights[i];
        } else if (pixel != 0x000000) {
            return -1;
        }
    }
    return value;
}

// Lag of a change to `shown` at wall time `at` behind the start of the latest
// true second with that value; negative when it came up to half a minute early.
double lagOf(int shown, double at) {
    const std::time_t whole = static_cast<std::time_t>(std::floor(at));
    std::tm local{};
    localtime_r(&whole, &local);
    const int now = local.tm_sec > 59 ? 59 : local.tm_sec;
    int behind = ((now - shown) % 60 + 60) % 60;
    if (behind > 30) {
        behind -= 60;
    }
    return at - static_cast<double>(whole - behind);
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[index];
}

int usage() {
    std::fprintf(stderr, "usage: secondslag DURATION_SECONDS Y X1 X2 X3 X4 X5 X6\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 9) {
        return usage();
    }
    const double duration = std::atof(argv[1]);
    const int y = std::atoi(argv[2]);
    int xs[6];
    for (int i = 0; i < 6; ++i) {
        xs[i] = std::atoi(argv[3 + i]);
    }
    if (duration <= 0) {
        return usage();
    }
    const int left = *std::min_element(xs, xs + 6);
    const int width = *std::max_element(xs, xs + 6) - left + 1;

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "secondslag: no X display with MIT-SHM\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    XShmSegmentInfo segment{};
    XImage* image =
        XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                        ZPixmap, nullptr, &segment, width, 1);
    if (image == nullptr) {
        std::fprintf(stderr, "secondslag: no shared-memory image\n");
        return 1;
    }
    segment.shmid = shmget(IPC_PRIVATE, image->bytes_per_line * image->height, IPC_CREAT | 0600);
    void* memory = segment.shmid < 0 ? nullptr : shmat(segment.shmid, nullptr, 0);
    if (memory == nullptr || memory == reinterpret_cast<void*>(-1)) {
        std::fprintf(stderr, "secondslag: no shared memory for the image\n");
        return 1;
    }
    segment.shmaddr = image->data = static_cast<char*>(memory);
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    shmctl(segment.shmid, IPC_RMID, nullptr);  // gone once both sides detach

    std::vector<double> lags;
    int transitions = 0;
    int skipped = 0;
    int repeated = 0;
    int unreadable = 0;
    int stable = -2;  // the committed value; -2 before the first reading
    int pending = -1;
    double pendingSince = 0;
    double pendingLast = 0;
    double lastTransition = -1;
    int lastShown = -1;

    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const double end = seconds(CLOCK_MONOTONIC) + duration;
    while (seconds(CLOCK_MONOTONIC) < end) {
        XShmGetImage(display, RootWindow(display, screen), image, left, y, AllPlanes);
        const double at = seconds(CLOCK_REALTIME);
        const int value = readRow(image, xs, left);
        const int shown = pending >= 0 ? pending : stable;
        if (value == -1) {
            ++unreadable;
        } else if (stable == -2) {
            stable = value;
        } else if (value != shown) {
            if (pending < 0) {
                pendingSince = at;
            }
            pending = value == stable ? -1 : value;
            pendingLast = at;
        }
        if (pending >= 0 && at - pendingLast >= kSettleSeconds) {
            stable = pending;
            pending = -1;
            ++transitions;
            lags.push_back(lagOf(stable, pendingSince) * 1000.0);
            if (lastTransition >= 0) {
                const int step = ((stable - lastShown) % 60 + 60) % 60;
                const int held = static_cast<int>(std::floor(pendingSince - lastTransition + 0.5));
                skipped += std::max(0, step - 1);
                repeated += std::max(0, held - 1);
            }
            lastTransition = pendingSince;
            lastShown = stable;
        }
        next.tv_nsec += kPollNanoseconds;
        if (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
        }
    }

    XShmDetach(display, &segment);
    shmdt(segment.shmaddr);
    XDestroyImage(image);
    XCloseDisplay(display);

    if (lags.empty()) {
        std::fprintf(stderr, "secondslag: the row never changed in %.0f s (%d unreadable polls)\n",
                     duration, unreadable);
        return 1;
    }
    std::printf(
        "%.0f s: %d transitions; lag median %.1f ms, 90th %.1f ms, worst %.1f ms; "
        "skipped %d, repeated %d; unreadable polls %d\n",
        duration, transitions, percentile(lags, 0.5), percentile(lags, 0.9),
        *std::max_element(lags.begin(), lags.end()), skipped, repeated, unreadable);
    return 0;
}

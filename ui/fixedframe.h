// A window of fixed size on the desktops that do not go by its size limits
// alone. On X11 the window manager reads _MOTIF_WM_HINTS, in which Qt always
// offers resizing; the frame offers no resizing there, and a box no
// maximising either. On Wayland, Qt's own title bar asks the compositor to
// maximise even a fixed window (qtwayland 6.4, 6.8 and its development branch
// of late 2024; test: e2e_wayland), and the compositor then insists on the full
// size: the window lifts its limits for as long as it is maximised, so the
// controls stay at the top left of a larger area, and a box asks at once to
// be normal again. Otherwise the window goes back to its fixed size whatever
// size the compositor hands it.
#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace quindelo {

class FixedFrame : public QObject {
public:
    enum class Maximise { Offered, Refused };

    // Keeps the frame of this top-level window fixed for the window's life;
    // call before it is first shown.
    static void keep(QWidget& window, Maximise maximise);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FixedFrame(QWidget& window, Maximise maximise);

    void offerNoResizing();
    void followWindowState();
    void liftLimits();
    void restoreLimits();
    void holdSize();
    void followSize();

    QWidget& window_;
    const Maximise maximise_;
    QSize normalSize_;
    bool lifted_ = false;
    bool following_ = false;
};

}  // namespace quindelo

#include "modalmessageboxes.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace quindelo {

namespace {

class ScreenCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            const QSize outer = frameGeometry().size();
            move(area.x() + std::max(0, (area.width() - outer.width()) / 2),
                 area.y() + std::max(0, (area.height() - outer.height()) / 2));
        }
    }
};

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void ModalMessageBoxes::showMessage(MessageKind kind, std::string_view caption,
                                    std::string_view text) {
    ScreenCentredBox box(owner_);
    box.setIcon(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information);
    box.setWindowTitle(toQString(caption));
    // Plain text always: the rejected input is part of some messages.
    box.setTextFormat(Qt::PlainText);
    box.setText(toQString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace quindelo

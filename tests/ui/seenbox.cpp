#include "seenbox.h"

#include "formfixture.h"
#include "messages.h"

namespace quindelo::testing {

namespace {

QString kindName(QMessageBox::Icon icon) {
    switch (icon) {
        case QMessageBox::Critical:
            return QStringLiteral("error");
        case QMessageBox::Information:
            return QStringLiteral("information");
        case QMessageBox::Warning:
            return QStringLiteral("warning");
        case QMessageBox::Question:
            return QStringLiteral("question");
        case QMessageBox::NoIcon:
            break;
    }
    return QStringLiteral("no icon");
}

}  // namespace

QString SeenBox::summary() const {
    return QStringLiteral("%1 (%2): %3").arg(caption, kindName(icon), text);
}

QString errorBox(const QString& caption, const QString& text) {
    SeenBox box;
    box.caption = caption;
    box.icon = QMessageBox::Critical;
    box.text = text;
    return box.summary();
}

QString informationBox(const QString& text) {
    SeenBox box;
    box.caption = QStringLiteral("Informationen");
    box.icon = QMessageBox::Information;
    box.text = text;
    return box.summary();
}

QString notAnIntegerBox(const QString& text) {
    return errorBox(QString::fromLatin1(FormFixture::kTitle),
                    QString::fromStdString(notAnInteger(text.toStdString())));
}

}  // namespace quindelo::testing

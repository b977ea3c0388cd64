// A group box in the classic look: an etched frame whose top edge runs
// through the middle of the caption, the caption at 8, 0 on the face colour.
#pragma once

#include <QWidget>

namespace quindelo {

class GroupBox : public QWidget {
    Q_OBJECT

public:
    explicit GroupBox(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

}  // namespace quindelo

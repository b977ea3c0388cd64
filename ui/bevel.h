// A horizontal rule: a line in the highlight colour whose leftmost pixel is
// in the shadow colour.
#pragma once

#include <QWidget>

namespace quindelo {

class Bevel : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quindelo

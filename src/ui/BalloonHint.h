#pragma once

#include <QFrame>

class QLabel;

namespace kb {

// A small framed hint with an icon, a caption and a text, shown at a screen point.
class BalloonHint : public QFrame {
    Q_OBJECT
public:
    explicit BalloonHint(QWidget* parent = nullptr);
    void showAt(const QPoint& point, const QString& caption, const QString& text, const QString& kind, int maxWidth);

private:
    QLabel* icon_;
    QLabel* caption_;
    QLabel* text_;
};

} // namespace kb

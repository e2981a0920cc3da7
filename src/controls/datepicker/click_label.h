#pragma once
// A label that reports presses, releases and clicks, as the calendar's day cells,
// month and year names and today label need.

#include <QLabel>
#include <QMouseEvent>

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void MouseDown(int button);
    void MouseUp(int button);
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override { emit MouseDown(int(event->button())); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        emit MouseUp(int(event->button()));
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit Click();
    }
};

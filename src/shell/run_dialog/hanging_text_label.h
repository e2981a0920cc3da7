#pragma once
// A word-wrapped plain-text label whose wrapped lines keep the indentation their line
// starts with, so an item that runs onto a second line still reads as one item. The
// text itself is kept as given: text() returns it unchanged.

#include <QLabel>

class QTextDocument;

class HangingTextLabel : public QLabel {
public:
    explicit HangingTextLabel(QWidget *parent = nullptr);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The text laid out at the given width of the label, margins included.
    void layOut(QTextDocument &document, int width) const;
};

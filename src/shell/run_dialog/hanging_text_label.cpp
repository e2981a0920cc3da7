/*
 * Lays out each line of the label's text as its own block of a QTextDocument, with the line's
 * leading spaces turned into a left margin. Measuring and painting each build a fresh document
 * through the same layout routine, so the size reported to Qt and the text drawn agree. Nothing is
 * cached, so a new text, font or margin takes effect at the next call.
 */
#include "hanging_text_label.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

// U+3000 is the full-width space, common as indentation in Chinese text.
bool isIndentSpace(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x3000); }

} // namespace

HangingTextLabel::HangingTextLabel(QWidget *parent) : QLabel(parent)
{
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void HangingTextLabel::layOut(QTextDocument &document, int width) const
{
    document.setDefaultFont(font());
    document.setDocumentMargin(0);
    const QFontMetrics metrics(font());
    QTextCursor cursor(&document);
    bool first = true;
    for (QString line : text().split(u'\n')) {
        line.remove(u'\r');
        // For "  1. abc" lead is 2: the width of two spaces becomes the margin and "1. abc" the
        // block's text. A line of spaces only gives an empty block, which still takes up one line.
        const qsizetype lead = std::find_if_not(line.cbegin(), line.cend(), isIndentSpace) - line.cbegin();
        // The leading spaces become the block's margin, so every wrapped line starts
        // where the first line's words start.
        QTextBlockFormat block;
        block.setLeftMargin(metrics.horizontalAdvance(line.left(lead)));
        block.setLineHeight(metrics.height(), QTextBlockFormat::FixedHeight); // as a plain label spaces lines
        // A new document already holds one empty block. The first line takes it over; inserting a
        // block there would leave a blank line on top.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        cursor.insertText(line.mid(lead));
    }
    const QMargins m = contentsMargins();
    // Kept at 1 or more because QTextDocument takes a negative text width as "do not wrap".
    document.setTextWidth(std::max(1, width - m.left() - m.right() - 2 * margin()));
}

int HangingTextLabel::heightForWidth(int width) const
{
    QTextDocument document;
    layOut(document, width);
    const QMargins m = contentsMargins();
    return qCeil(document.size().height()) + m.top() + m.bottom() + 2 * margin();
}

QSize HangingTextLabel::sizeHint() const
{
    // As wide as the longest line, unwrapped.
    QTextDocument document;
    layOut(document, QWIDGETSIZE_MAX);
    const QMargins m = contentsMargins();
    const int width = qCeil(document.idealWidth()) + m.left() + m.right() + 2 * margin();
    return {width, heightForWidth(width)};
}

QSize HangingTextLabel::minimumSizeHint() const
{
    // Any width will do: the text wraps; one line's height at least.
    const QMargins m = contentsMargins();
    return {QFontMetrics(font()).averageCharWidth() * 8 + m.left() + m.right() + 2 * margin(),
            QFontMetrics(font()).height() + m.top() + m.bottom() + 2 * margin()};
}

void HangingTextLabel::paintEvent(QPaintEvent *event)
{
    // Calls QFrame, not QLabel, to draw the frame alone: QLabel would also paint the text in its
    // own layout beneath this one.
    QFrame::paintEvent(event);
    QTextDocument document;
    layOut(document, width());
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    painter.translate(area.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The document draws with the Text colour, while a label's colour comes from its foreground
    // role.
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    context.clip = QRectF(QPointF(0, 0), area.size());
    document.documentLayout()->draw(&painter, context);
}

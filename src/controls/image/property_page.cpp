/*
 * Lets the user try out a picture in a preview control before it reaches the selected one.
 * SelectionChanged() copies the first selected control's picture into the preview, the two buttons
 * alter only the preview, and ApplyChanges() carries the result over. changed_ ties these steps
 * together: the buttons set it, and a new selection or applying clears it. Applying loads
 * SelectedFile again, because the preview's pixels alone would not carry an animation's frames.
 */
#include "controls/image/property_page.h"

#include "controls/image/png_control.h"
#include "platform/dialogs.h"
#include "platform/twips.h"

#include <QLabel>
#include <QPushButton>

namespace {
QRect twipsRect(int left, int top, int width, int height)
{
    using platform::twipsToPixels;
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}
} // namespace

ppPage::ppPage(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("打开 png 图片"));
    resize(twipsRect(0, 0, 4815, 3600).size());
    png1 = new png(this);
    png1->setGeometry(twipsRect(240, 360, 4335, 2415));
    cmdOpen = new QPushButton(QStringLiteral("打开图片"), this);
    cmdOpen->setGeometry(twipsRect(225, 2925, 2070, 465));
    cmdClear = new QPushButton(QStringLiteral("删除图片"), this);
    cmdClear->setGeometry(twipsRect(2325, 2925, 2070, 465));
    lblWarn[0] = new QLabel(QStringLiteral("砚溪工作室"), this);
    lblWarn[0]->setGeometry(twipsRect(1020, 1020, 2535, 300));
    // Stays hidden until a load fails; the second label marks an empty preview.
    lblWarn[0]->hide();
    lblWarn[1] = new QLabel(QStringLiteral("png 图片控件"), this);
    lblWarn[1]->setGeometry(twipsRect(960, 1545, 2535, 300));
    connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
}

void ppPage::SelectionChanged(const QList<png *> &selected)
{
    selected_ = selected;
    const Surface *picture = !selected_.isEmpty() && selected_.first() ? selected_.first()->GetImagePointer() : nullptr;
    if (picture)
        png1->CopyImageFromPointer(picture);
    else
        png1->Clear(); // the preview never shows another control's picture
    lblWarn[1]->setVisible(png1->FrameCount() == 0);
    // A choice not yet applied is dropped here, so it cannot land on the newly selected control.
    changed_ = false;
}

void ppPage::cmdOpen_Click()
{
    lblWarn[0]->hide();
    SelectedFile = ShowOpenDialog(QStringLiteral("Select APNG or PNG File"));
    if (SelectedFile.isEmpty())
        return;
    // Hidden while it is emptied, resized and loaded, so the steps in between are not seen.
    png1->hide();
    png1->Clear();
    const QRect clear = cmdClear->geometry();
    png1->setGeometry(png1->x(), png1->y(), clear.x() + clear.width(), clear.y() - png1->y());
    if (png1->LoadPicture_File(SelectedFile)) {
        lblWarn[1]->hide();
        changed_ = true;
    } else {
        lblWarn[0]->show();
    }
    png1->show();
}

void ppPage::cmdClear_Click()
{
    png1->Clear();
    lblWarn[1]->show();
    changed_ = true;
}

void ppPage::ApplyChanges()
{
    if (!changed_)
        return;
    if (!selected_.isEmpty() && selected_.first()) {
        // The preview's frame count tells the two pending changes apart: frames mean a file was
        // opened, none means the picture was removed.
        if (png1->FrameCount() != 0)
            selected_.first()->LoadPicture_File(SelectedFile);
        else
            selected_.first()->Clear();
    }
    changed_ = false;
}

QString ppPage::ShowOpenDialog(const QString &title)
{
    return platform::dialogs().openFile(title, QStringLiteral("PNG (*.png);;All Files (*)"));
}

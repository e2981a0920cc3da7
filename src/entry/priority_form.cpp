/*
 * Builds a small framed window with one check box on a white panel: frameOptions gives the frame
 * its sizes, and the constructor then places the widgets to fit them.
 */
#include "priority_form.h"

#include "platform/twips.h"

using platform::twipsToPixels;

namespace {

chrome::FrameOptions frameOptions()
{
    chrome::FrameOptions o;
    o.title = QStringLiteral("主/副课优先");
    o.widthTwips = 3375;
    o.heightTwips = 1035;
    o.titleHeightTwips = 475;
    o.hasPanel = false;
    return o;
}

} // namespace

B6主课设置::B6主课设置(QWidget *owner) : chrome::FramedWindow(frameOptions(), owner)
{
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // In twips, the panel starts at 480, just under the 475 title, and 60 + 3255 leaves 60 of the
    // 3375 width on the right.
    Picture1->setGeometry(twipsToPixels(60), twipsToPixels(480), twipsToPixels(3255), twipsToPixels(495));
    Picture1->setAutoFillBackground(true);
    QPalette pal = Picture1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(pal);

    Check1 = new QCheckBox(QStringLiteral("主课靠前,副课靠后"), Picture1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twipsToPixels(240), twipsToPixels(120), twipsToPixels(2175), twipsToPixels(255));
}

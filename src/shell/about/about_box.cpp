/*
 * Builds the about box on the common window frame, but with a white panel of its own instead of
 * the frame's. The constructor makes the hidden logo and the empty text label, centres the window
 * on the primary screen if there is one, and ends in Form_Load, which raises it above the others.
 */
#include "about_box.h"

#include "controls/image/png_control.h"
#include "datastore/window_utils/window_utils.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "shell/common/twips_place.h"
#include "platform/widgets/colors.h"
#include "shell/resources/pictures.h"

#include <QGuiApplication>
#include <QScreen>

using shell::twips::setPlace;

namespace {

chrome::FrameOptions frameOptions()
{
    chrome::FrameOptions o;
    o.title = QStringLiteral("岚序排课");
    o.widthTwips = 5610;
    o.heightTwips = 3120;
    // Without the frame's P1, Picture1 fills the body: 57 + 5495 of 5610 twips across and 480 +
    // 2585 of 3120 down, which leaves a thin border in the frame colour.
    o.hasPanel = false;
    return o;
}

} // namespace

Msg说明::Msg说明(QWidget *owner) : chrome::FramedWindow(frameOptions(), owner)
{
    shell::loadPictures();
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette pal = Picture1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(pal);
    setPlace(Picture1, 57, 480, 5495, 2585);

    // The logo lies under the text, in the lower part of the panel.
    Image2 = new png(Picture1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->LoadPicture_Resource(QStringLiteral("about_logo.png"), QStringLiteral("shell"));
    setPlace(Image2, 347, 1385, 4800, 1200);
    Image2->setVisible(false);

    // Made after Image2 and therefore stacked above it; the two overlap, as the label ends at 120
    // + 1455 = 1575 and the logo starts at 1385.
    Label3 = new QLabel(Picture1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setWordWrap(true);
    Label3->setStyleSheet(QStringLiteral("color: %1;").arg(platform::fromColorRef(0x008000).name()));
    setPlace(Label3, 360, 120, 4695, 1455);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Form_Load();
}

void Msg说明::Form_Load()
{
    移动窗体::MakeTopmost(this); // the frame has read the skin colour already
}

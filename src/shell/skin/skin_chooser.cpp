/*
 * Shows a frameless window with four swatches and applies the one that is clicked. The child
 * labels have no click handlers of their own: the window filters their mouse events and turns a
 * left release into closing, opening the link or choosing a skin. Choosing reads the picture and
 * stores the choice first, and only then changes the strip, the main window and the marker, so a
 * failure in the first two steps leaves what is on screen as it was.
 */
#include "skin_chooser.h"

#include "controls/image/gdiplus.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/widgets/colors.h"
#include "platform/write_refusal.h"
#include "shell/chrome/framed_window.h"
#include "shell/common/main_window_link.h"
#include "shell/common/site_address.h"
#include "shell/common/twips_place.h"
#include "shell/main_window/main_window.h"
#include "skin_files.h"

#include <QDir>
#include <QMouseEvent>
#include <QPixmap>

using shell::twips::setPlace;

namespace {

// Left edges of the marker's four places, in twips. The last ends at 3000 + 735 = 3735, which
// leaves the same 120 on the right of the 3855 wide window as on the left of the first.
constexpr int SwatchLefts[4] = {120, 1080, 2040, 3000};
constexpr int SwatchTop = 600;
constexpr int SwatchSize = 735;

// The skin must be 1 to 4, since it indexes the array without a check: skin 3 puts the marker at
// 2040.
void moveMarker(QWidget *marker, int skin)
{
    shell::twips::move(marker, SwatchLefts[skin - 1], SwatchTop);
}

} // namespace

D换肤::D换肤(QWidget *owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("换肤"));
    setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    resize(platform::twipsToPixels(3855), platform::twipsToPixels(1890));
    chrome::fillBackground(this, 0xC0C0C0);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    setPlace(Label1, 0, 0, 3855, 405);
    // Without tracking, a widget gets move events only while a button is held, and the close mark
    // could not react to a passing mouse.
    Label1->setMouseTracking(true);
    Label1->installEventFilter(this);
    // A starting colour, which stays when no stored skin is found.
    setStripColour(0x000000);

    Label6 = new QLabel(QStringLiteral("换肤"), Label1);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setStyleSheet(QStringLiteral("color: white;"));
    Label6->setFont(platform::uiFont(QStringLiteral("宋体"), 10.5, true));
    setPlace(Label6, 120, 0, 1200, 405);

    LABgb = new QLabel(QStringLiteral("×"), Label1);
    LABgb->setObjectName(QStringLiteral("LABgb"));
    LABgb->setAlignment(Qt::AlignCenter);
    LABgb->setFont(platform::uiFont(QStringLiteral("宋体"), 14, true));
    LABgb->setCursor(Qt::PointingHandCursor);
    LABgb->setMouseTracking(true);
    LABgb->installEventFilter(this);
    setPlace(LABgb, 3855 - 405, 0, 405, 405);
    setCloseMarkHot(false);

    // The marker is a frame just larger than a swatch, drawn behind it.
    Shape1 = new QWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("border: 2px solid white;"));
    // Makes the plain widget paint the border from its style sheet.
    Shape1->setAttribute(Qt::WA_StyledBackground);
    setPlace(Shape1, SwatchLefts[0], SwatchTop, SwatchSize, SwatchSize);
    for (int i = 0; i < 4; ++i) {
        auto *swatch = new QLabel(this);
        swatch->setObjectName(QStringLiteral("Label%1").arg(i + 2));
        // Inset by 45 on each side: the first swatch spans 165 to 810 inside a marker that spans
        // 120 to 855. The swatches are created after the marker, so they lie above it.
        setPlace(swatch, SwatchLefts[i] + 45, SwatchTop + 45, SwatchSize - 90, SwatchSize - 90);
        chrome::fillBackground(swatch, shell::skins::swatchColour(i + 1));
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->installEventFilter(this);
        swatches[i] = swatch;
    }

    Line1 = new QWidget(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    chrome::fillBackground(Line1, 0xFFFFFF);
    setPlace(Line1, 120, 1455, 3615, 15);

    Label7 = new QLabel(QStringLiteral("了解更多..."), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setStyleSheet(QStringLiteral("color: %1;").arg(platform::fromColorRef(0x0080FF).name()));
    Label7->setCursor(Qt::PointingHandCursor);
    Label7->installEventFilter(this);
    setPlace(Label7, 2700, 1560, 1035, 225);

    Form_Load();
}

void D换肤::Form_Load()
{
    // Without a stored choice the marker stays on the first swatch, where the constructor put it.
    if (auto skin = shell::skins::chosenSkin()) {
        moveMarker(Shape1, *skin);
        setStripColour(shell::skins::swatchColour(*skin));
    }
}

QColor D换肤::stripColour() const { return Label1->palette().color(QPalette::Window); }

void D换肤::setStripColour(std::uint32_t colour) { chrome::fillBackground(Label1, colour); }

void D换肤::setCloseMarkHot(bool hot)
{
    closeHot_ = hot;
    chrome::setCloseMarkLook(LABgb, hot);
}

// A skin is changed whole or not at all: a picture that cannot be read would leave the
// main window without its background, and a settings file that cannot be written
// would leave the frames of later windows in another skin than the picture.
void D换肤::swatchClick(int skin)
{
    const QString pictureFile = shell::skins::pictureFile(skin);
    const QPixmap picture = QPixmap::fromImage(cGDIplus::ReadImage(pictureFile));
    if (picture.isNull()) {
        // A failed read gives just a null picture, so there is no system error text to pass on.
        sayNotChanged(QStringLiteral("无法读取皮肤图片 %1").arg(QDir::toNativeSeparators(pictureFile)), {});
        return;
    }
    QString failedFile, reason;
    if (!shell::skins::writeChoice(skin, &failedFile, &reason)) {
        sayNotChanged(QStringLiteral("无法写入皮肤设置文件 %1").arg(QDir::toNativeSeparators(failedFile)), reason);
        return;
    }
    setStripColour(shell::skins::swatchColour(skin));
    // The cast gives null when there is no main window or it is of another class. The picture is
    // then skipped, but the choice is already stored.
    if (auto *main = dynamic_cast<主界面 *>(shell::mainWindow()))
        main->SetPicture(picture);
    moveMarker(Shape1, skin);
}

void D换肤::sayNotChanged(const QString &what, const QString &rawError)
{
    platform::dialogs().msgBox(platform::notSavedMessage(QStringLiteral("皮肤没有更换：%1。").arg(what), rawError),
                               platform::MsgButtons::OK, platform::MsgIcon::Exclamation, QStringLiteral("换肤"));
}

void D换肤::Label7_Click() { shell::site::openPage(QStringLiteral("/"), QStringLiteral("换肤")); }

bool D换肤::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // The close mark lies on the strip, so a move over the strip itself means that the mouse has
    // left the mark.
    if (type == QEvent::MouseMove && (watched == LABgb || watched == Label1)) {
        setCloseMarkHot(watched == LABgb);
        return true;
    }
    // A press is swallowed and does nothing; the action waits for the release.
    if (type == QEvent::MouseButtonPress)
        return true;
    if (type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto *me = static_cast<QMouseEvent *>(event);
    // Qt sends the release to the label that was pressed even if the mouse has moved off it. The
    // position is relative to that label, so dragging away before letting go cancels the click.
    if (me->button() != Qt::LeftButton || !static_cast<QWidget *>(watched)->rect().contains(me->position().toPoint()))
        return true;
    if (watched == LABgb)
        close();
    else if (watched == Label7)
        Label7_Click();
    // Swatches count from 0 and skins from 1, so swatches[2] chooses skin 3. After the close mark
    // or the link, no swatch matches and the loop does nothing.
    for (int i = 0; i < 4; ++i)
        if (watched == swatches[i])
            swatchClick(i + 1);
    return true;
}

// The timetable window itself: its controls, loading, the class and teacher lists
// with their step buttons, the layout, the adjust toggle, the menu image and closing.

#include "timetable_window.h"

#include "controls/image/png_control.h"
#include "controls/image_button.h"
#include "controls/progress_bar.h"
#include "datastore/database.h"
#include "session/timetable_store.h"
#include "loading_notice.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/main_menu_marker.h"
#include "platform/widgets/window_registry.h"
#include "session/school.h"
#include "view_support.h"
#include "window_parts.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>
#include <utility>

// Q_INIT_RESOURCE must be used outside any namespace.
static void loadViewPictures() { Q_INIT_RESOURCE(view_pictures); }

using platform::pixelsToTwips;
using platform::twipsToPixels;
using views::place;

namespace {

constexpr int ToolPanelHeight = 1425; // twips
constexpr int SidePanelWidth = 3495;
constexpr int GridTop = 1440;
constexpr int SidePanelHeight = 11325;
constexpr int ClassBoxLeft = 3480, ClassBoxWidth = 945, StepButtonWidth = 255;
constexpr int TeacherBoxLeft = 5280, TeacherBoxWidth = 960;

// Designed top and height, in twips, of the side panel's grids.
struct SideGridPlace {
    int top, height;
};
constexpr SideGridPlace ClassWeekPlace{600, 2655}, TeacherWeekPlace{3720, 2655}, BalancePlace{6480, 4215};

double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// A text colour darkened until it reads on the white tool panel (contrast of at
// least 4.5 : 1): light cyan, violet and blue labels are otherwise hard to read.
QString readableOnWhite(platform::ColorRef c)
{
    QColor colour = platform::fromColorRef(c);
    while ((1.05) / (luminance(colour) + 0.05) < 4.5)
        colour = colour.darker(115);
    return colour.name();
}

template <typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

Command *imageButton(QWidget *parent, const char *name, const QString &caption, int l, int t, int w, int h)
{
    auto *b = named(new Command(parent), name);
    b->SetCaption(caption);
    place(b, l, t, w, h);
    return b;
}

platform::FlexGrid *sideGrid(QWidget *parent, const char *name, SideGridPlace place)
{
    auto *g = named(new platform::FlexGrid(parent), name);
    g->setWidth(3180);
    g->setHeight(place.height);
    g->move(twipsToPixels(120), twipsToPixels(place.top));
    g->setBackColor(0xC0C0C0);
    g->setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    return g;
}

} // namespace

C2课表查询::C2课表查询(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setWindowTitle(QStringLiteral("课表查询"));
    setFont(platform::uiFont(QStringLiteral("微软雅黑"), 9));
    resize(twipsToPixels(16305), twipsToPixels(10395));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    buildToolPanel();
    buildLegend();

    MSFlexGrid1 = named(new platform::FlexGrid(this), "MSFlexGrid1");
    MSFlexGrid1->move(0, twipsToPixels(GridTop));
    MSFlexGrid1->setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    MSFlexGrid1->setBackColor(0xFFFFFF);
    MSFlexGrid1->setBackColorFixed(0x404040);
    MSFlexGrid1->setBackColorBkg(0x404040);
    MSFlexGrid1->setForeColorFixed(0xFFFFFF);
    MSFlexGrid1->setGridColor(0xFFFFFF);
    MSFlexGrid1->setGridColorFixed(0xFFFFFF);
    QObject::connect(MSFlexGrid1, &platform::FlexGrid::Click, this, [this] { MSFlexGrid1_Click(); });
    QObject::connect(MSFlexGrid1, &platform::FlexGrid::MouseUp, this,
                     [this](int b, int s, float x, float y) { MSFlexGrid1_MouseUp(b, s, x, y); });

    buildSidePanel();
    wholeSchool_ = std::make_unique<views::WholeSchoolView>(*this, *MSFlexGrid1);
    personal_ = std::make_unique<views::PersonalView>(*this, *MSFlexGrid1, *wholeSchool_);
    sidePanel_ = std::make_unique<views::SidePanel>(
        views::SidePanelParts{MSFlexGrid2, MSFlexGrid3, MSFlexGrid4, Text1, Text2, Text3});
    adjustment_ = std::make_unique<views::AdjustmentController>(*MSFlexGrid1, *wholeSchool_, *personal_, *sidePanel_);
    // Every swap, from this window or another, shows at once in the view on show.
    QObject::connect(&session::timetableStore(), &session::TimetableStore::changed, this, [this] { redrawView(); });
    Form_Load();
}

C2课表查询::~C2课表查询() = default;

void C2课表查询::buildToolPanel()
{
    Picture1 = named(new QWidget(this), "Picture1");
    Picture1->setAutoFillBackground(true);
    Picture1->setStyleSheet(QStringLiteral("QWidget#Picture1 { background-color: #FFFFFF; }"));
    place(Picture1, 0, 0, 23775, ToolPanelHeight);

    struct Frame { const char *name; int left, width; };
    for (const Frame &f : {Frame{"Shape4", -1170, 2265}, {"Shape1", 1080, 2265}, {"Shape2", 3330, 1785},
                           {"Shape3", 5100, 1785}, {"Shape6", 6870, 1050}, {"Shape5", 7956, 5676}}) {
        auto *shape = named(new QFrame(Picture1), f.name);
        shape->setStyleSheet(QStringLiteral("border: 1px solid #E7E7E7;"));
        place(shape, f.left, 60, f.width, 915);
    }

    loadViewPictures();
    png1 = named(new png(Picture1), "png1");
    place(png1, 120, 120, 864, 792);
    png1->LoadPicture_Resource(QStringLiteral("timetable_menu.png"), QStringLiteral("views"));
    png2 = named(new png(Picture1), "png2");
    place(png2, 120, 120, 864, 792);
    png2->LoadPicture_Resource(QStringLiteral("timetable_menu_hover.png"), QStringLiteral("views"));
    png2->setVisible(false);
    QObject::connect(png1, &png::MouseMove, this, [this] { png1_MouseMove(); });
    QObject::connect(png2, &png::MouseDown, this, [this] { png2_MouseDown(); });
    QObject::connect(png2, &png::Click, this, [this] { png2_Click(); });
    // The press shows the normal image again; the hover image leaves on release, so
    // that its click still arrives.
    QObject::connect(png2, &png::MouseUp, this, [this] { png2->setVisible(false); });

    Command1 = imageButton(Picture1, "Command1", QStringLiteral("全校总课表"), 1320, 150, 1845, 375);
    Command5 = imageButton(Picture1, "Command5", QStringLiteral("教师工作分布"), 1320, 521, 1845, 375);
    Command2 = imageButton(Picture1, "Command2", QStringLiteral("班 级 课 表"), 3480, 521, 1485, 375);
    Command3 = imageButton(Picture1, "Command3", QStringLiteral("教 师 课 表"), 5280, 521, 1485, 375);
    Command6 = imageButton(Picture1, "Command6", QStringLiteral("调  整"), 6960, 120, 900, 375);
    Command4 = imageButton(Picture1, "Command4", QStringLiteral("导  出"), 6960, 521, 900, 375);
    cmdClassUp = imageButton(Picture1, "cmdClassUp", QStringLiteral("<"), 4440, 150, StepButtonWidth, 330);
    cmdClassDown = imageButton(Picture1, "cmdClassDown", QStringLiteral(">"), 4680, 150, StepButtonWidth, 330);
    cmdTeacherUp = imageButton(Picture1, "cmdTeacherUp", QStringLiteral("<"), 6240, 150, StepButtonWidth, 330);
    cmdTeacherDown = imageButton(Picture1, "cmdTeacherDown", QStringLiteral(">"), 6480, 150, StepButtonWidth, 330);
    QObject::connect(Command1, &Command::Click, this, [this] { Command1_Click(); });
    QObject::connect(Command2, &Command::Click, this, [this] { Command2_Click(); });
    QObject::connect(Command3, &Command::Click, this, [this] { Command3_Click(); });
    QObject::connect(Command4, &Command::Click, this, [this] { Command4_Click(); });
    QObject::connect(Command5, &Command::Click, this, [this] { Command5_Click(); });
    QObject::connect(Command6, &Command::Click, this, [this] { Command6_Click(); });
    QObject::connect(cmdClassUp, &Command::Click, this, [this] { cmdClassUp_Click(); });
    QObject::connect(cmdClassDown, &Command::Click, this, [this] { cmdClassDown_Click(); });
    QObject::connect(cmdTeacherUp, &Command::Click, this, [this] { cmdTeacherUp_Click(); });
    QObject::connect(cmdTeacherDown, &Command::Click, this, [this] { cmdTeacherDown_Click(); });

    Combo1 = named(new QComboBox(Picture1), "Combo1");
    Combo1->setEditable(true);
    Combo1->setEditText(QStringLiteral("选班"));
    place(Combo1, ClassBoxLeft, 150, ClassBoxWidth, 300);
    Combo2 = named(new QComboBox(Picture1), "Combo2");
    Combo2->setEditable(true);
    Combo2->setEditText(QStringLiteral("选人"));
    place(Combo2, TeacherBoxLeft, 150, TeacherBoxWidth, 300);

    Line1 = named(new QFrame(Picture1), "Line1");
    Line1->setStyleSheet(QStringLiteral("background-color: #C0C0C0;"));
    place(Line1, 0, 1005, 6960, 15);

    const QString white = QStringLiteral("background-color: #FFFFFF;");
    Check1 = named(new QCheckBox(QStringLiteral("显示姓名"), Picture1), "Check1");
    Check2 = named(new QCheckBox(QStringLiteral("显示姓名"), Picture1), "Check2");
    Check3 = named(new QCheckBox(QStringLiteral("显示科目"), Picture1), "Check3");
    for (QCheckBox *c : {Check1, Check2, Check3}) {
        c->setStyleSheet(white);
        place(c, 120, 1080, 1095, 255);
    }
    Check2->setChecked(true);
    Check3->setChecked(true);
    QObject::connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });

    ProgressBar1 = named(new ProgressBar(Picture1), "ProgressBar1");
    place(ProgressBar1, 5400, 1080, 4095, 255);
    ProgressBar1->SetTextStyle(2); // the percentage, not the control's default caption
    ProgressBar1->setVisible(false);

    Label1 = named(new QLabel(QStringLiteral("在班级课表或个人课表状态下可进行课表调整。"), Picture1), "Label1");
    Label1->setStyleSheet(QStringLiteral("color: %1;").arg(readableOnWhite(0x0080FF)));
    place(Label1, 1200, 1120, 3780, 180);
    Label1->adjustSize();

    // The kind of view on show; state only, kept out of sight.
    Op1 = named(new QRadioButton(this), "Op1");
    Op2 = named(new QRadioButton(this), "Op2");
    Op3 = named(new QRadioButton(this), "Op3");
    for (QRadioButton *o : {Op1, Op2, Op3})
        o->setVisible(false);
    Op1->setChecked(true);
}

void C2课表查询::buildLegend()
{
    struct Entry {
        int column, row;
        const char *swatch, *label;
        platform::ColorRef colour;
        const char *text;
        platform::ColorRef textColour;
    };
    const Entry entries[] = {
        {0, 0, "Picture3_0", "lblLabel1_0", views::ClashOrange, "有冲突的课程", views::ClashOrange},
        {0, 1, "Picture3_1", "lbl_1", views::BlockedCyan, "固定排除冲突", views::BlockedCyan},
        {0, 2, "Picture3_2", "lblLabel1_1", views::UnavailableBlue, "教师不安排冲突", views::UnavailableBlue},
        {1, 0, "Picture3_3", "lblLabel1_2", views::FixedLessonGreen, "固定科目", views::FixedLessonGreen},
        {1, 1, "Picture5", "La1_2", views::RefusedViolet, "不可调整的课", views::RefusedViolet},
        {1, 2, "Picture4", "La1_1", views::TargetBlue, "可以调整的课", views::TargetBlue},
        {2, 0, "Picture3_4", "Label3", views::Highlight, "等待调整的课", views::Highlight},
        {2, 1, "Picture3_5", "Label4", 0x808080, "同一老师的课", 0x808080},
        {2, 2, "Picture3_6", "Label2", views::ExclusionCrimson, "老师互斥的课", views::ExclusionCrimson},
    };
    const int swatchLeft[] = {7980, 9990, 11760}, labelLeft[] = {8430, 10470, 12240};
    const int swatchTop[] = {144, 424, 705}, labelTop[] = {180, 450, 720};
    for (const Entry &e : entries) {
        auto *swatch = named(new QWidget(Picture1), e.swatch);
        swatch->setAutoFillBackground(true);
        QPalette pal = swatch->palette();
        pal.setColor(QPalette::Window, platform::fromColorRef(e.colour));
        swatch->setPalette(pal);
        place(swatch, swatchLeft[e.column], swatchTop[e.row], 320, 220);

        auto *label = named(new QLabel(QString::fromUtf8(e.text), Picture1), e.label);
        label->setFont(platform::uiFont(QStringLiteral("宋体"), 9, true));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(readableOnWhite(e.textColour)));
        label->move(twipsToPixels(labelLeft[e.column]), twipsToPixels(labelTop[e.row]));
        label->adjustSize();
    }
}

void C2课表查询::buildSidePanel()
{
    Picture2 = named(new QWidget(this), "Picture2");
    Picture2->setAutoFillBackground(true);
    Picture2->setStyleSheet(QStringLiteral("QWidget#Picture2 { background-color: #404040; }"));
    place(Picture2, 12840, GridTop, SidePanelWidth, SidePanelHeight);
    Picture2->setVisible(false);

    MSFlexGrid2 = sideGrid(Picture2, "MSFlexGrid2", ClassWeekPlace);
    MSFlexGrid3 = sideGrid(Picture2, "MSFlexGrid3", TeacherWeekPlace);
    MSFlexGrid4 = sideGrid(Picture2, "MSFlexGrid4", BalancePlace);

    Text1 = named(new QLineEdit(Picture2), "Text1");
    place(Text1, 840, 120, 2400, 330);
    Text2 = named(new QLineEdit(Picture2), "Text2");
    place(Text2, 480, 3360, 1200, 330);
    Text3 = named(new QLineEdit(Picture2), "Text3");
    place(Text3, 1800, 3360, 1200, 330);
}

int C2课表查询::innerWidthTwips() const { return pixelsToTwips(width()); }
int C2课表查询::innerHeightTwips() const { return pixelsToTwips(height()); }

void C2课表查询::Form_Load()
{
    // Rules edited in an entry form, a finished run or a restore show at once.
    session::School &school = session::school();
    QObject::connect(&school, &session::School::rulesChanged, this, [this] { redrawView(); });
    QObject::connect(&school, &session::School::timetableChanged, this, [this] {
        // A run or a restore may bring other classes and teachers.
        dqbj();
        dqjs();
        redrawView();
    });
    dqbj();
    dqjs();
    // Opened on no timetable by a restore of a backup made before the first run alone
    // (the main window opens it on a timetable only): an empty view, no error.
    if (Windows::reopening() && noTimetable())
        showNoTimetable();
    else
        Command1_Click();
}

bool C2课表查询::noTimetable()
{
    const auto size = session::timetableStore().weekSize();
    return size && size->days == 0;
}

namespace {

// Fills a list with names; the chosen name, or the placeholder text, stays.
void fillNames(QComboBox *combo, const std::optional<QStringList> &names)
{
    if (!names)
        return;
    const bool chosen = combo->currentIndex() >= 0;
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(*names);
    // The list opens as wide as its longest name: at the box's designed width every
    // name of the same length and ending would read the same, as in "高…1".
    QAbstractItemView *list = combo->view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                          + 2 * list->frameWidth());
    const int index = chosen ? combo->findText(text) : -1;
    combo->setCurrentIndex(index);
    if (index < 0)
        combo->setEditText(text);
}

// The width a box needs to show a name whole: the text, the line edit's margins and
// the style's frame and arrow.
int boxWidthFor(const QComboBox *combo, const QString &text)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = true;
    option.frame = true;
    const QSize content(combo->fontMetrics().horizontalAdvance(text) + 4, combo->fontMetrics().height());
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, combo).width();
}

} // namespace

void C2课表查询::dqbj()
{
    fillNames(Combo1, session::timetableStore().classes());
    fitNameBox(Combo1, cmdClassUp, cmdClassDown, "Shape2", ClassBoxLeft, ClassBoxWidth);
}

// A name box is as wide as its longest name, so that 高一10班 does not read 一10班 nor
// 欧阳明辉 欧阳明, as far as its frame allows; it grows into the frame's left margin
// first, and its step buttons stay beside it.
void C2课表查询::fitNameBox(QComboBox *box, Command *up, Command *down, const char *frameName, int designedLeft,
                            int designedWidth)
{
    int needed = 0;
    for (int i = 0; i < box->count(); ++i)
        needed = std::max(needed, boxWidthFor(box, box->itemText(i)));
    const QWidget *frame = Picture1->findChild<QFrame *>(QString::fromLatin1(frameName));
    const int buttons = up->width() + down->width();
    // Never past the frame: a longer name is cut in the box but whole in its list,
    // where the box would otherwise push its buttons over the next control.
    const int widest = frame->width() - 4 - buttons;
    const int width = std::min(widest, std::max(twipsToPixels(designedWidth), needed));
    const int latestLeft = frame->geometry().right() - 2 - buttons - width;
    const int left = std::max(frame->x() + 2, std::min(twipsToPixels(designedLeft), latestLeft));
    box->setGeometry(left, box->y(), width, box->height());
    up->move(box->geometry().right() + 1, up->y());
    down->move(up->geometry().right(), down->y());
}

void C2课表查询::dqjs()
{
    fillNames(Combo2, session::timetableStore().teachers());
    fitNameBox(Combo2, cmdTeacherUp, cmdTeacherDown, "Shape3", TeacherBoxLeft, TeacherBoxWidth);
}

void C2课表查询::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void C2课表查询::Form_Resize()
{
    if (isMinimized())
        return;
    const int w = innerWidthTwips(), h = innerHeightTwips();
    if (Picture2->isVisibleTo(this)) {
        const int gridWidth = w - SidePanelWidth - 120;
        MSFlexGrid1->setWidth(gridWidth);
        MSFlexGrid1->setHeight(h - ToolPanelHeight);
        fitSidePanel(h);
        Picture2->move(twipsToPixels(gridWidth + 60), Picture2->y());
    } else {
        MSFlexGrid1->setWidth(w);
        MSFlexGrid1->setHeight(h - ToolPanelHeight - 150);
    }
    Picture1->resize(twipsToPixels(w + 800), Picture1->height());
    Line1->resize(twipsToPixels(w), Line1->height());
}

void C2课表查询::showSidePanel()
{
    const int w = innerWidthTwips(), h = innerHeightTwips();
    Picture2->setVisible(true);
    MSFlexGrid1->setWidth(w - SidePanelWidth - 120);
    MSFlexGrid1->setHeight(h - ToolPanelHeight);
    fitSidePanel(h);
    Picture2->move(twipsToPixels(MSFlexGrid1->Width() + 60), Picture2->y());
    Picture1->resize(twipsToPixels(w + 800), Picture1->height());
}

// The panel is designed taller than the window's designed inner height: it ends above
// the window's bottom, and each of its grids ends inside it, scrolling what it cannot
// show, so that the last subjects of a class's balance can still be reached.
void C2课表查询::fitSidePanel(int innerHeight)
{
    const int panelHeight = std::max(innerHeight - ToolPanelHeight - 150, 0);
    Picture2->resize(Picture2->width(), twipsToPixels(panelHeight));
    const std::pair<platform::FlexGrid *, SideGridPlace> grids[] = {
        {MSFlexGrid2, ClassWeekPlace}, {MSFlexGrid3, TeacherWeekPlace}, {MSFlexGrid4, BalancePlace}};
    for (const auto &[grid, place] : grids)
        grid->setHeight(std::clamp(panelHeight - 60 - place.top, 0, place.height));
}

void C2课表查询::stepCombo(QComboBox *combo, int step, void (C2课表查询::*draw)())
{
    const int index = combo->currentIndex();
    const int next = index < 0 ? (step > 0 ? 0 : -1) : index + step;
    if (next < 0 || next >= combo->count())
        return;
    combo->setCurrentIndex(next);
    (this->*draw)();
}

void C2课表查询::cmdClassUp_Click() { stepCombo(Combo1, -1, &C2课表查询::Command2_Click); }
void C2课表查询::cmdClassDown_Click() { stepCombo(Combo1, +1, &C2课表查询::Command2_Click); }
void C2课表查询::cmdTeacherUp_Click() { stepCombo(Combo2, -1, &C2课表查询::Command3_Click); }
void C2课表查询::cmdTeacherDown_Click() { stepCombo(Combo2, +1, &C2课表查询::Command3_Click); }

void C2课表查询::Check1_Click() { Command1_Click(); }

void C2课表查询::Command6_Click()
{
    if (!wholeSchool_->shown()) {
        platform::dialogs().msgBox(QStringLiteral("请在全校课表下调整，谢谢！"), platform::MsgButtons::OK,
                                   platform::MsgIcon::Information, QStringLiteral("提示"));
        return;
    }
    if (Command6->Caption() == QStringLiteral("调  整")) {
        setWindowTitle(QStringLiteral("课表调整完成后，点击全校课表保存."));
        Command6->SetCaption(QStringLiteral("停  调"));
        adjustment_->start();
        return;
    }
    Command6->SetCaption(QStringLiteral("调  整"));
    setWindowTitle(QStringLiteral("课表查询"));
    Command1_Click();
    adjustment_->stop();
    const int row = adjustment_->pickedRow(), col = adjustment_->pickedCol();
    if (row < MSFlexGrid1->Rows() && col < MSFlexGrid1->Cols()) {
        MSFlexGrid1->setRow(row);
        MSFlexGrid1->setCol(col);
    }
}

void C2课表查询::redrawView()
{
    if (Op3->isChecked()) {
        Command5_Click();
        return;
    }
    if (noTimetable()) {
        showNoTimetable();
        return;
    }
    if (personal_->shown()) {
        wholeSchool_->refreshConflicts();
        adjustment_->viewRedrawn();
        // The class or teacher on show is gone: the whole school takes its place.
        if (!personal_->redraw())
            Command1_Click();
        return;
    }
    // The whole school is drawn again in place: the adjust mode, the side panel and the
    // grid's scroll position stay, and no loading notice covers the grid.
    wholeSchool_->draw(Check1->isChecked());
    adjustment_->viewRedrawn();
    if (Picture2->isVisibleTo(this)) {
        try {
            sidePanel_->refill(*wholeSchool_);
        } catch (const views::ViewError &) {
            // The clicked cell is gone (a run brought other classes): so is its panel.
            Picture2->setVisible(false);
            Form_Resize();
        }
    }
}

void C2课表查询::png1_MouseMove()
{
    png1->setVisible(false);
    png2->setVisible(true);
}

void C2课表查询::png2_MouseDown() { png1->setVisible(true); }

void C2课表查询::png2_Click()
{
    QWidget *menu = Windows::show(QStringLiteral("D其他"), this);
    if (!menu)
        return;
    menu->move(mapToGlobal(QPoint(png1->width(), Picture1->y() + Picture1->height())));
}

void C2课表查询::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void C2课表查询::Form_Unload()
{
    Windows::resetMainMenuMarker();
}

QString C2课表查询::WeekdayLabel(int day)
{
    return views::weekdayLabel(day);
}

void C2课表查询::showLoadingNotice()
{
    if (!loadingNotice_)
        loadingNotice_ = new D8加载(this);
    loadingNotice_->show();
    loadingNotice_->raise();
}

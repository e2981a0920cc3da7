/*
 * Builds the main window from design positions in twips and routes its mouse input. The
 * constructor creates the widgets in stacking order through label() and image(), then runs
 * Form_Load, which needs those widgets to exist. onClick and onMove bind the handlers: a png
 * control reports through its signals, while a label is served by eventFilter, which looks it up
 * in clicks_ and moves_. A press that reaches the window itself starts a drag, and a move outside
 * a drag goes to Form_MouseMove.
 */
#include "main_window.h"

#include "auto_backup.h"
#include "controls/image/gdiplus.h"
#include "controls/image/png_control.h"
#include "controls/progress_bar.h"
#include "datastore/database.h"
#include "platform/data_dir.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "shell/resources/pictures.h"
#include "shell/common/twips_place.h"

#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>


namespace {

using platform::twipsToPixels;

constexpr int WidthTwips = 13095;
constexpr int HeightTwips = 8985;

// Column and row count from 1 and have 1 subtracted before they index ItemLefts and ItemTops. An
// entry's position in its array is the index its click and move handlers receive, so reordering
// entries changes which action a caption starts.
struct Item {
    const char *caption;
    const char *description;
    int column; // 1 to 3
    int row;    // 1 to 2
};

// In index order; the place on the item grid is the design's, not the index's.
const Item BasicDataItems[] = {
    {"教学课时", "每周开设多少天课", 1, 1},
    {"科目课时", "各科开设多少节课", 2, 1},
    {"教师信息", "教师任教详细信息", 3, 1},
    {"科目组合", "各个科目组合设置", 1, 2},
};
// The second entry shows index and place parting: it has index 1 but column 3, row 1, so it stands
// at left 6915, top 3045.
const Item ConditionItems[] = {
    {"固定有课", "哪天哪节固定某课", 1, 1},
    {"合班上课", "同时多班组合上课", 3, 1},
    {"特殊教师", "某教师某时间不排", 1, 2},
    {"固定无课", "哪天哪节固定无课", 2, 1},
    {"教师互斥", "教师不能同时有课", 2, 2},
    {"基本规则", "主课副课优先设置", 3, 2},
};
const Item ScheduleItems[] = {
    {"自动排课", "系统自动编排课程", 1, 1},
    {"课表查询", "课表查询课表调整", 1, 2},
    {"多人课表", "多人多班课表查询", 2, 2},
};

constexpr int ItemLefts[] = {960, 4080, 6915};
constexpr int ItemTops[] = {3045, 4875};

// A rectangle shape: a light grey outline that lets the mouse through.
class RectShape : public QWidget {
public:
    explicit RectShape(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        // With a one-pixel pen drawRect covers one pixel more than the given width and height, so
        // a widget 100 pixels wide needs a rectangle of 99 to keep its right line visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// Changes only the text role in a copy of the label's own palette, so its other colours stay as
// they were.
void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

} // namespace

主界面::主界面(QWidget *owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
{
    shell::loadPictures();
    setWindowTitle(QStringLiteral("岚序排课"));
    setFixedSize(twipsToPixels(WidthTwips), twipsToPixels(HeightTwips));
    setFont(platform::uiFont(QStringLiteral("宋体"), 9));
    // Without tracking, Qt sends move events only while a button is held, and Form_MouseMove would
    // not run on a plain hover.
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(40, 40, 48));
    setPalette(pal);
    setAutoFillBackground(true);

    // Creation order is stacking order: backgrounds lowest, then frames, then items.
    png4 = image(QStringLiteral("png4"), {}, 240, 2100, 9150, 4125);
    // These three get an empty picture name, so image() loads nothing into them. Being created
    // first, they receive the mouse only where no later widget that takes mouse input covers them.
    png5 = image(QStringLiteral("png5"), {}, 9552, 2100, 3300, 6264);
    png20 = image(QStringLiteral("png20"), {}, 240, 6795, 9150, 1575);
    onMove(png4, [this] { png4_MouseMove(); });
    onMove(png5, [this] { png5_MouseMove(); });
    onMove(png20, [this] { png20_MouseMove(); });
    buildFrames();
    buildTabs();
    buildItems();
    buildTools();
    buildRightColumn();
    buildStatusAndTitle();

    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();
    // Timer2 is connected but neither started nor given an interval. Whoever starts it should pass
    // one, since the default of zero fires on every pass of the event loop.
    Timer2 = new QTimer(this);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });

    Form_Load();
}

// Creates a white label owned by the window. The object name is what findChild searches for, so
// mainWindowLabel depends on it; the captions of a group share one name and are told apart by
// their index instead. The event filter installed here is what makes handlers bound with onClick
// and onMove work on a label.
QLabel *主界面::label(const QString &name, const QString &text, int left, int top, int width, int height)
{
    auto *l = new QLabel(text, this);
    l->setObjectName(name);
    shell::twips::setPlace(l, QRect(left, top, width, height));
    setTextColour(l, Qt::white);
    l->setMouseTracking(true);
    // Every label takes its own mouse moves, so that only the backgrounds hide frames.
    l->installEventFilter(this);
    return l;
}

// An empty picture name leaves the control without a picture. No event filter is installed,
// because a png control reports clicks and moves through its own signals.
png *主界面::image(const QString &name, const QString &picture, int left, int top, int width, int height)
{
    auto *p = new png(this);
    p->setObjectName(name);
    shell::twips::setPlace(p, QRect(left, top, width, height));
    if (!picture.isEmpty())
        p->LoadPicture_Resource(picture, QStringLiteral("shell"));
    return p;
}

// A widget that is not a png must have this window as its event filter, or its entry in clicks_ is
// never looked up. Binding a label twice replaces the first handler, whereas binding a png twice
// makes both run. The hand cursor is set here for png controls only; a label's creator sets it
// where wanted.
void 主界面::onClick(QWidget *w, std::function<void()> handler)
{
    if (auto *p = qobject_cast<png *>(w)) {
        connect(p, &png::Click, this, std::move(handler));
        p->setCursor(Qt::PointingHandCursor);
    } else {
        clicks_[w] = std::move(handler);
    }
}

void 主界面::onMove(QWidget *w, std::function<void()> handler)
{
    // The four arguments of the signal are dropped, so png and label handlers share one signature.
    if (auto *p = qobject_cast<png *>(w))
        connect(p, &png::MouseMove, this, [handler = std::move(handler)](int, int, float, float) { handler(); });
    else
        moves_[w] = std::move(handler);
}

void 主界面::buildFrames()
{
    // Shapes are created hidden at 0, 0 with only their size settled, so the code that shows one
    // has to place it first. Being built before the items, they stay beneath captions and icons.
    auto shape = [this](const QString &name) {
        QWidget *s = new RectShape(this);
        s->setObjectName(name);
        shell::twips::setPlace(s, QRect(0, 0, 2070, 1275));
        s->hide();
        return s;
    };
    pj1 = shape(QStringLiteral("pj1"));
    pj = shape(QStringLiteral("pj"));
    pj2 = shape(QStringLiteral("pj2"));
    auto picture = [this](const QString &name) {
        png *frame = image(name, QStringLiteral("hover_frame.png"), 0, 0, 1110, 1230);
        // A visible frame lies above the backgrounds and would otherwise catch the mouse moves
        // meant for them.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        frame->hide();
        return frame;
    };
    pj02 = picture(QStringLiteral("pj02"));
    pj04 = picture(QStringLiteral("pj04"));
}

void 主界面::buildTabs()
{
    // The marker stands 310 twips left of the first tab, at 515, and is created before the tabs so
    // that their text stays on top of it. The tabs follow at steps of 1605 twips: 825, 2430, 4035
    // and 5640.
    png14 = image(QStringLiteral("png14"), QStringLiteral("tab_marker.png"), 825 - 310, 1680, 1404, 432);
    const QFont tabFont = platform::uiFont(QStringLiteral("黑体"), 10.5);
    auto tab = [&](const QString &name, const QString &text, int left) {
        QLabel *l = label(name, text, left, 1800, 855, 210);
        l->setFont(tabFont);
        l->setCursor(Qt::PointingHandCursor);
        return l;
    };
    Label16 = tab(QStringLiteral("Label16"), QStringLiteral("基础数据"), 825);
    Label18 = tab(QStringLiteral("Label18"), QStringLiteral("条件设置"), 2430);
    Label19 = tab(QStringLiteral("Label19"), QStringLiteral("自动排课"), 4035);
    Label1 = tab(QStringLiteral("Label1"), QStringLiteral("课表查询"), 5640);
    onClick(Label16, [this] { Label16_Click(); });
    onClick(Label18, [this] { Label18_Click(); });
    onClick(Label19, [this] { Label19_Click(); });
    onClick(Label1, [this] { Label1_Click(); });
    Label25 = label(QStringLiteral("Label25"), QStringLiteral("岚序排课"), 9840, 1800, 1200, 210);
    Label25->setFont(tabFont);

    const QString crlf = QStringLiteral("\r\n");
    Label21 = label(QStringLiteral("Label21"),
                    QStringLiteral("温馨提示：") + crlf + crlf + QStringLiteral("1．\t自动排课时，请确保基础数据中的几个选项必须有数据；")
                        + crlf + crlf + QStringLiteral("2．\t排课条件设置请按数据表中的说明进行填写或导入；") + crlf,
                    840, 4680, 8200, 1400);
    Label17 = label(QStringLiteral("Label17"),
                    QStringLiteral("温馨提示：") + crlf + crlf
                        + QStringLiteral("1．\t在总课表处可查看全校课表、个人、班级课表及课表调整；") + crlf + crlf
                        + QStringLiteral("2．\t课表分布，列出某教师的周课时分布，详细可在教师工作量中查询；") + crlf + crlf
                        + QStringLiteral("3．\t多班 多人 课表，此表可查询全校各班、全教师的课。") + crlf + crlf,
                    840, 2400, 8200, 2200);
    for (QLabel *hint : {Label21, Label17}) {
        // QLabel centres its text vertically by default, which would push these texts down in
        // their tall boxes.
        hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        hint->hide();
    }
}

void 主界面::buildItems()
{
    const QFont captionFont = platform::uiFont(QStringLiteral("黑体"), 12);
    // Builds one group and appends to its three vectors in step, so that one index names the
    // caption, the description and the icon of the same item. For column 2, row 1 the caption goes
    // to 4080, 3045, the description to 4260, 3465 and the icon to 3660, 3085. The description is
    // created after the caption, since it lies inside the caption's box and has to be on top.
    auto group = [&](const Item *items, int count, const QString &captionName, const QString &descriptionName,
                     const QString &iconName, const QString &picture, std::vector<QLabel *> &captions,
                     std::vector<QLabel *> &descriptions, std::vector<png *> &icons) {
        for (int i = 0; i < count; ++i) {
            const Item &item = items[i];
            const int left = ItemLefts[item.column - 1];
            const int top = ItemTops[item.row - 1];
            QLabel *caption = label(captionName, QString::fromUtf8(item.caption), left, top, 1935, 840);
            caption->setFont(captionFont);
            caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // The margin of 180 twips lines the caption's text up with the description, which is
            // placed at left + 180.
            caption->setContentsMargins(twipsToPixels(180), 0, 0, 0);
            caption->setCursor(Qt::PointingHandCursor);
            QLabel *description = label(descriptionName, QString::fromUtf8(item.description), left + 180, top + 420, 1755, 240);
            setTextColour(description, QColor(0xC0, 0xC0, 0xC0));
            png *icon = image(iconName, picture, left - 420, top + 40, 480, 480);
            captions.push_back(caption);
            descriptions.push_back(description);
            icons.push_back(icon);
        }
    };
    // The counts here and below must not exceed the lengths of the arrays, because group()
    // receives a bare pointer and cannot check them.
    group(BasicDataItems, 4, QStringLiteral("jbsj"), QStringLiteral("Lab1"), QStringLiteral("png1"),
          QStringLiteral("item_jbsj.png"), jbsj, Lab1, png1);
    group(ConditionItems, 6, QStringLiteral("pktj"), QStringLiteral("Lab2"), QStringLiteral("png2"),
          QStringLiteral("item_pktj.png"), pktj, Lab2, png2);
    group(ScheduleItems, 3, QStringLiteral("zbpk"), QStringLiteral("Lab3"), QStringLiteral("png3"),
          QStringLiteral("item_zbpk.png"), zbpk, Lab3, png3);
    for (int i = 0; i < int(jbsj.size()); ++i) {
        // The index is captured by value, because the handler runs long after the loop variable is
        // gone.
        onClick(jbsj[i], [this, i] { jbsj_Click(i); });
        onMove(jbsj[i], [this, i] { jbsj_MouseMove(i); });
    }
    for (int i = 0; i < int(pktj.size()); ++i) {
        onClick(pktj[i], [this, i] { pktj_Click(i); });
        onMove(pktj[i], [this, i] { pktj_MouseMove(i); });
    }
    for (int i = 0; i < int(zbpk.size()); ++i) {
        onClick(zbpk[i], [this, i] { zbpk_Click(i); });
        onMove(zbpk[i], [this, i] { zbpk_MouseMove(i); });
    }
}

void 主界面::buildTools()
{
    Label23 = label(QStringLiteral("Label23"), QStringLiteral("排课工具"), 480, 6480, 1200, 240);
    Label23->setFont(platform::uiFont(QStringLiteral("黑体"), 10.5));
    // The slots in jwgj and La20 are given separately because they can differ: the first tool uses
    // jwgj[3] with La20[1]. The handlers receive the button's slot, not the position in this
    // table.
    const struct {
        int button, caption, left;
        const char *text;
    } tools[] = {{3, 1, 720, "导入数据"}, {4, 4, 2160, "打印课表"}, {5, 5, 3600, "备份恢复"}, {6, 6, 5040, "临时调代"}};
    for (const auto &t : tools) {
        png *button = image(QStringLiteral("jwgj"), QStringLiteral("tool.png"), t.left, 7080, 720, 720);
        jwgj[t.button] = button;
        // The caption is 1200 twips wide and the button 720, so starting (1200 - 720) / 2 = 240
        // further left centres it below.
        QLabel *caption = label(QStringLiteral("La20"), QString::fromUtf8(t.text), t.left - 240, 7920, 1200, 210);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        La20[t.caption] = caption;
        const int index = t.button;
        onClick(button, [this, index] { jwgj_Click(index); });
        onMove(button, [this, index] { jwgj_MouseMove(index); });
    }

    const char *statistics[] = {"学校课表基本情况", "教师某天某节有课", "教师某天某节空闲"};
    // Pointers to the members let one loop fill png7, png8 and png9 with tops 7080, 7500 and 7920.
    png **icons[] = {&png7, &png8, &png9};
    for (int i = 0; i < 3; ++i) {
        const int top = 7080 + 420 * i;
        *icons[i] = image(QStringLiteral("png%1").arg(7 + i), QStringLiteral("stat.png"), 6920, top, 240, 240);
        QLabel *caption = label(QStringLiteral("jbqk"), QString::fromUtf8(statistics[i]), 7365, top, 1440, 240);
        caption->setCursor(Qt::PointingHandCursor);
        jbqk.push_back(caption);
        onClick(caption, [this, i] { jbqk_Click(i); });
    }
}

void 主界面::buildRightColumn()
{
    pj03 = image(QStringLiteral("pj03"), QStringLiteral("area_marker.png"), 9600 - 320, 255, 1200, 1125);
    pj03->setAttribute(Qt::WA_TransparentForMouseEvents);
    png11 = image(QStringLiteral("png11"), QStringLiteral("area_schedule.png"), 9600, 420, 600, 600);
    png19 = image(QStringLiteral("png19"), QStringLiteral("area_scores.png"), 10920, 420, 600, 600);
    png12 = image(QStringLiteral("png12"), QStringLiteral("area_invigilation.png"), 12120, 420, 624, 624);
    // Each caption is centred under its picture by its position. The third picture has its middle
    // at 12120 + 624 / 2 = 12432, and its label at 11982 + 900 / 2 = 12432, so a change to one
    // needs a change to the other.
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("自动排课"), 9450, 1020, 900, 210);
    Label20 = label(QStringLiteral("Label20"), QStringLiteral("成绩统计"), 10770, 1020, 900, 210);
    Label14 = label(QStringLiteral("Label14"), QStringLiteral("监考编排"), 11982, 1020, 900, 210);
    for (QLabel *l : {Label5, Label20, Label14})
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    onClick(png11, [this] { png11_Click(); });
    onClick(png12, [this] { png12_Click(); });
    onClick(png19, [this] { png19_Click(); });

    const struct {
        int index, left, top;
        const char *name, *text;
    } links[] = {{2, 10055, 3952, "Label8", "更新"},
                 {3, 11715, 4020, "Label9", "关于"},
                 {4, 10055, 5505, "Label10", "设置"},
                 {5, 11715, 5505, "Label11", "帮助"}};
    // Paired with links by position, so both lists must keep the same order. The index in links is
    // a different number: the first entry fills Label8 and P1[2].
    QLabel **captions[] = {&Label8, &Label9, &Label10, &Label11};
    for (int i = 0; i < 4; ++i) {
        const auto &l = links[i];
        png *button = image(QStringLiteral("P1"), QStringLiteral("link.png"), l.left, l.top, 720, 720);
        P1[l.index] = button;
        *captions[i] = label(QString::fromLatin1(l.name), QString::fromUtf8(l.text), l.left, l.top + 780, 720, 210);
        (*captions[i])->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        const int index = l.index;
        onClick(button, [this, index] { P1_Click(index); });
        onMove(button, [this, index] { P1_MouseMove(index); });
    }

    Label2 = label(QStringLiteral("Label2"), QStringLiteral("小学模板"), 10320, 7125, 720, 180);
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("初中模板"), 11100, 7125, 720, 180);
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("高中模板"), 11880, 7125, 720, 180);
    for (QLabel *l : {Label2, Label3, Label4})
        l->setCursor(Qt::PointingHandCursor);
    onClick(Label2, [this] { Label2_Click(); });
    onClick(Label3, [this] { Label3_Click(); });
    onClick(Label4, [this] { Label4_Click(); });
    // Wide enough for the update notice with a three-digit version ("…最新版本:V100").
    xxtz = label(QStringLiteral("xxtz"), QStringLiteral("请检查更新您的软件..."), 10320, 7500, 2400, 180);
}

void 主界面::buildStatusAndTitle()
{
    Label12 = label(QStringLiteral("Label12"), {}, 480, 8685, 2900, 210);
    ProgressBar1 = new ProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Placed by pixels directly, so no twips are kept for the bar and shell::twips::place would
    // work them out from its geometry.
    ProgressBar1->setGeometry(twipsToPixels(3480), twipsToPixels(8640), twipsToPixels(4095), twipsToPixels(255));
    ProgressBar1->SetMax(10);
    ProgressBar1->SetValue(0);
    ProgressBar1->SetTheme(10);
    ProgressBar1->SetTextStyle(2);
    ProgressBar1->SetTextEffect(5);
    ProgressBar1->SetTextEffectColor(0xFFFFFF);
    ProgressBar1->SetTextFont(platform::uiFont(QStringLiteral("宋体"), 9));
    ProgressBar1->hide();
    Label13 = label(QStringLiteral("Label13"), QStringLiteral("主程序版本："), 11040, 8685, 1080, 210);
    Label15 = label(QStringLiteral("Label15"), {}, 12120, 8685, 900, 210);

    // Each title button is a pair of pictures at one place, with the hover one created second so
    // that it covers the normal one when shown. The clicks below are bound to the hover pictures,
    // so a hover picture has to be visible before it can take a click.
    const struct {
        png **normal, **hover;
        const char *normalName, *hoverName, *glyph;
        int left, width, height;
    } buttons[] = {{&gf01, &gf02, "gf01", "gf02", "skin", 11256, 396, 372},
                   {&hf01, &hf02, "hf01", "hf02", "menu", 11760, 375, 375},
                   {&zx1, &zx2, "zx1", "zx2", "min", 12240, 384, 360},
                   {&gb1, &gb2, "gb1", "gb2", "close", 12720, 384, 360}};
    for (const auto &b : buttons) {
        const QString glyph = QString::fromLatin1(b.glyph);
        *b.normal = image(QString::fromLatin1(b.normalName), QStringLiteral("title_%1.png").arg(glyph), b.left, 0, b.width,
                          b.height);
        *b.hover = image(QString::fromLatin1(b.hoverName), QStringLiteral("title_%1_hover.png").arg(glyph), b.left, 0,
                         b.width, b.height);
        (*b.hover)->hide();
    }
    onClick(gf02, [this] { gf02_Click(); });
    onClick(hf02, [this] { hf02_Click(); });
    onClick(zx2, [this] { zx2_Click(); });
    onClick(gb2, [this] { gb2_Click(); });
}

// Runs inside the constructor, so a slow backup delays the window's first appearance. The result
// of runAutoBackup is dropped: a backup that was not due and one that failed both let the start
// continue.
void 主界面::Form_Load()
{
    // The starting state comes from the same handler as a click on the first tab, so the two
    // cannot drift apart.
    Label16_Click();
    // From here on a failed step is skipped and the load goes on.
    runAutoBackup(shell::readBackupSettings(), QDate::currentDate());
    getname();
    Label15->setText(QStringLiteral("V%1.%2.%3").arg(LANXU_VERSION_MAJOR).arg(LANXU_VERSION_MINOR).arg(LANXU_VERSION_PATCH));
    loadSkinPicture();
}

void 主界面::getname()
{
    // A null recordset leaves Label12 as it is. With several rows each overwrites the one before,
    // so the row with the highest rowid decides the text.
    auto rs = Module1::OpenRecordset(QStringLiteral("select * from 学校设置 order by rowid"));
    if (!rs)
        return;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        Label12->setText(rs->Text(QStringLiteral("单位")));
}

// Only the first line of the file counts. If the file cannot be opened, the current picture stays.
void 主界面::loadSkinPicture()
{
    QFile file(platform::dataFile(QStringLiteral("skin/pf.ini")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString line = QString::fromUtf8(file.readLine()).trimmed();
    file.close();
    // The line names a file under the program folder, "data\skin\1.UI"; the data
    // folder may live elsewhere, so "data\" stands for it.
    line.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "data\skin\1.UI" has become "data/skin/1.UI" by now; dropping the five characters of "data/"
    // leaves "skin/1.UI" to be resolved in the data folder. A line without that prefix is used as
    // it stands.
    if (line.startsWith(QStringLiteral("data/"), Qt::CaseInsensitive))
        line = platform::dataFile(line.mid(5));
    SetPicture(QPixmap::fromImage(cGDIplus::ReadImage(line)));
}

// A null picture is allowed: paintEvent then draws nothing and the dark palette colour shows.
void 主界面::SetPicture(const QPixmap &picture)
{
    picture_ = picture;
    update();
}

void 主界面::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    // Drawn unscaled from the top left corner, so a larger picture is cut off and a smaller one
    // leaves the background colour visible around it.
    p.drawPixmap(0, 0, picture_);
}

void 主界面::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centring happens on the first show only, so a window hidden and shown again keeps the place
    // the user dragged it to.
    if (centred_)
        return;
    centred_ = true;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Serves the widgets that label() registered. Moves and presses end here even when the label has
// no handler, because an ignored event would go on to the window and count as a move or press on
// its bare surface.
bool 主界面::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        if (auto it = moves_.find(watched); it != moves_.end())
            it->second();
        return true;
    }
    // A press on a label must not start a drag of the window.
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *w = static_cast<QWidget *>(watched);
        auto it = clicks_.find(watched);
        // Qt keeps sending mouse events to the pressed widget until the release, so the release
        // can lie outside it. Checking the position lets the user cancel a click by sliding off
        // the label. A release that is no click goes on to the usual handling.
        if (it != clicks_.end() && me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint())) {
            it->second();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// dragging_ is set first and cleared again if the window manager takes over, as it then moves the
// window itself and the matching release may not arrive here.
void 主界面::mousePressEvent(QMouseEvent *event)
{
    dragging_ = true;
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    // Let the window manager move the window where it can; otherwise follow the mouse.
    if (windowHandle() && windowHandle()->startSystemMove())
        dragging_ = false;
}

void 主界面::mouseMoveEvent(QMouseEvent *event)
{
    // Keeps the grabbed point under the pointer: a window at 100, 50 pressed at 130, 60 has the
    // offset 30, 10, so a pointer at 200, 100 puts it at 170, 90. Hover handling waits until the
    // drag is over.
    if (dragging_)
        move(event->globalPosition().toPoint() - dragOffset_);
    else
        Form_MouseMove();
}

// Ends a drag that follows the mouse; after a system move the flag is already clear.
void 主界面::mouseReleaseEvent(QMouseEvent *) { dragging_ = false; }

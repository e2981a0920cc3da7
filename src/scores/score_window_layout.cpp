// The widgets of the three pages, placed in twips as the window was designed.

#include "score_window.h"

#include "platform/grid/flex_grid.h"
#include "platform/twips.h"
#include "platform/widgets/colors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

using platform::FlexGrid;
using platform::twipsToPixels;

namespace {

// Takes a position relative to the widget's parent, in twips, and converts each of the four values
// to pixels on its own. Returning W* keeps the concrete type, so a `new` expression can be wrapped
// and stored in one line. The parent given to that `new` owns the widget.
template <typename W> W *place(W *w, const QString &name, int left, int top, int width, int height)
{
    w->setObjectName(name);
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
    return w;
}

// Pages lie on top of each other like picture boxes: opaque, so the one in front hides
// the others.
QWidget *page(QWidget *window, const QString &name, int width)
{
    // The left, top and height are the same for each page, so pages cover one another wherever
    // their widths agree.
    QWidget *w = place(new QWidget(window), name, 120, 480, width, 6015);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, platform::fromColorRef(0x8000000F)); // button face
    w->setPalette(pal);
    // The palette colour alone is not enough: a plain child widget leaves its background
    // unpaintend unless auto fill is on, and the page behind would show through.
    w->setAutoFillBackground(true);
    return w;
}

QGroupBox *box(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    return place(new QGroupBox(parent), name, left, top, width, height);
}

// The height is fixed at one text line of 255 twips. Labels that no code looks up keep the empty
// default name.
QLabel *label(QWidget *parent, const QString &text, int left, int top, int width, const QString &name = {})
{
    return place(new QLabel(text, parent), name, left, top, width, 255);
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width,
                    int height = 375)
{
    return place(new QPushButton(caption, parent), name, left, top, width, height);
}

// The placeholder shows while no entry is current, that is at index -1. cmdSettingsDone_Click
// tests Combo6 for that same state.
QComboBox *combo(QWidget *parent, const QString &name, const QString &placeholder, int left, int top, int width)
{
    auto *c = place(new QComboBox(parent), name, left, top, width, 300);
    c->setPlaceholderText(placeholder);
    return c;
}

// "从 [first] 班 到 [last] 班" on one line from `left`.
std::pair<QComboBox *, QComboBox *> classRange(QWidget *parent, const QString &firstName, const QString &lastName,
                                               int left)
{
    // All offsets count from `left`: with 120 the first list spans 400 to 1495, the second 2200 to
    // 3295, and the last label ends at 3575, inside the 3855 twips of FrameRange. Labels start 30
    // twips lower than the lists because they are less high, which keeps both on one line.
    label(parent, QStringLiteral("从"), left, 660, 255);
    // No placeholder is needed here: cmdSettingsDone_Click fills these lists and selects an entry
    // in each.
    QComboBox *first = combo(parent, firstName, {}, left + 280, 630, 1095);
    label(parent, QStringLiteral("班"), left + 1400, 660, 255);
    label(parent, QStringLiteral("到"), left + 1800, 660, 255);
    QComboBox *last = combo(parent, lastName, {}, left + 2080, 630, 1095);
    label(parent, QStringLiteral("班"), left + 3200, 660, 255);
    return {first, last};
}

FlexGrid *grid(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    return place(new FlexGrid(parent), name, left, top, width, height);
}

} // namespace

// Builds the first page and stores its widgets in members for the handlers. The widgets are
// children of the page, and the page of the window, so Qt deletes them with it.
void 班主任报表::buildImportPage()
{
    Picture8 = page(this, QStringLiteral("Picture8"), 11200);
    const QStringList notes = {
        QStringLiteral("说明："),
        QStringLiteral("1.导入数据之前请点击下面的（生成模板）按钮；"),
        QStringLiteral("2.把您所要统计的数据复制到模板上；"),
        QStringLiteral("3.复制数据时，请不要更改模板的表头文字，或删除、增加列；"),
        QStringLiteral("4.把对应的科目分数粘贴在对应的列中，如果没有模板中的科目贵校的该年没有开设，"),
        QStringLiteral("可以留空，但不能删除该列，否则统计会出错。"),
    };
    // The bound must match both the number of notes and the size of Label6. Lines are 480 twips
    // apart, so the sixth starts at 3000 and ends at 3255, well above the check boxes at 4200.
    // That sixth line continues note 4.
    for (int i = 0; i < 6; ++i)
        Label6[i] = label(Picture8, notes[i], 600, 600 + i * 480, 10000, QStringLiteral("Label6_%1").arg(i));
    Check1 = place(new QCheckBox(QStringLiteral("学生成绩"), Picture8), QStringLiteral("Check1"), 600, 4200, 1500, 300);
    Check2 = place(new QCheckBox(QStringLiteral("教师分工"), Picture8), QStringLiteral("Check2"), 2400, 4200, 1500, 300);
    Command3 = button(Picture8, QStringLiteral("Command3"), QStringLiteral("生成模板"), 600, 4920, 1695, 495);
    Command2 = button(Picture8, QStringLiteral("Command2"), QStringLiteral("导入数据"), 2520, 4920, 1695, 495);
    Command1 = button(Picture8, QStringLiteral("Command1"), QStringLiteral("下一步"), 9000, 4920, 1695, 495);
    // Passing `this` as context ends the connection when the window is destroyed, so the lambda
    // cannot run on a dead window.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

// The top row holds three frames and the mark frame lies below it; both end at 11055 twips (9240 +
// 1815 and 120 + 10935). Change one width and the other has to follow.
void 班主任报表::buildSettingsPage()
{
    settingsPage = page(this, QStringLiteral("settingsPage"), 11205);
    QGroupBox *lists = box(settingsPage, QStringLiteral("FrameLists"), 120, 120, 4215, 855);
    label(lists, QStringLiteral("①:          "), 120, 150, 500);
    Combo1 = combo(lists, QStringLiteral("Combo1"), QStringLiteral("-请选择需要统计的成绩-"), 600, 120, 3495);
    label(lists, QStringLiteral("②:"), 120, 495, 500);
    Combo6 = combo(lists, QStringLiteral("Combo6"), QStringLiteral("-请选择年级科任教师-"), 600, 465, 3495);

    QGroupBox *name = box(settingsPage, QStringLiteral("FrameName"), 4440, 120, 4815, 855);
    label(name, QStringLiteral("③:设置考试名称"), 120, 150, 4500);
    Text3 = place(new QLineEdit(name), QStringLiteral("Text3"), 120, 450, 4575, 300);

    QGroupBox *done = box(settingsPage, QStringLiteral("FrameDone"), 9240, 120, 1815, 855);
    cmdSettingsDone = button(done, QStringLiteral("cmdSettingsDone"), QStringLiteral("⑤:下一步"), 120, 240, 1575, 495);

    QGroupBox *marks = box(settingsPage, QStringLiteral("FrameMarks"), 120, 960, 10935, 1575);
    label(marks, QStringLiteral("④:卷面分设置"), 120, 120, 3000);
    MSFlexGrid2 = grid(marks, QStringLiteral("MSFlexGrid2"), 120, 390, 10695, 1095);
    // Takes the keys for the cell chosen in MSFlexGrid2: a press on the grid loads the cell's text
    // here, and Text2_Change copies each change back.
    Text2 = place(new QLineEdit(marks), QStringLiteral("Text2"), 120, 120, 1000, 300);

    // Created first and lowered: the duty grid lies wholly behind the score grid.
    MSFlexGrid5 = grid(settingsPage, QStringLiteral("MSFlexGrid5"), 1800, 3840, 5295, 1215);
    // This grid spans 120 to 11055 across and 2520 to 5895 down, which encloses the duty grid's
    // 1800 to 7095 and 3840 to 5055.
    MSFlexGrid1 = grid(settingsPage, QStringLiteral("MSFlexGrid1"), 120, 2520, 10935, 3375);
    MSFlexGrid5->lower();

    // `activated` reports a choice by the user, not a change made in code, so filling or clearing
    // these lists does not run the handlers.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Combo6, &QComboBox::activated, this, [this] { Combo6_Click(); });
    connect(cmdSettingsDone, &QPushButton::clicked, this, [this] { cmdSettingsDone_Click(); });
    connect(MSFlexGrid2, &FlexGrid::MouseDown, this, [this] { MSFlexGrid2_MouseDown(); });
    // `textChanged` also fires on setText, unlike `textEdited`. MSFlexGrid2_MouseDown therefore
    // has to set the edited cell before it loads the text.
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
    // Lets eventFilter see the key presses before the line edit handles them.
    Text2->installEventFilter(this);
}

void 班主任报表::buildStatisticsPage()
{
    statisticsPage = page(this, QStringLiteral("statisticsPage"), 11205);
    QGroupBox *range = box(statisticsPage, QStringLiteral("FrameRange"), 120, 120, 3855, 1215);
    label(range, QStringLiteral("①:选择统计范围"), 120, 240, 3000);
    // The pair comes back as (from, to): Combo3 is the start and Combo4 the end.
    // cmdSettingsDone_Click relies on this when it selects the first and last class.
    std::tie(Combo3, Combo4) = classRange(range, QStringLiteral("Combo3"), QStringLiteral("Combo4"), 120);

    QGroupBox *steps = box(statisticsPage, QStringLiteral("FrameSteps"), 3975, 120, 1455, 1215);
    cmdAnalyse = button(steps, QStringLiteral("cmdAnalyse"), QStringLiteral("②:统   计"), 120, 150, 1215, 435);
    Command6 = button(steps, QStringLiteral("Command6"), QStringLiteral("上一步"), 120, 660, 1215, 435);

    // The two choices are as wide as their texts in the fallback fonts; the frame reaches
    // a little past the strip's right end to hold them.
    QGroupBox *exportBox = box(statisticsPage, QStringLiteral("FrameExport"), 5430, 120, 5660, 1215);
    cmdExport = button(exportBox, QStringLiteral("cmdExport"), QStringLiteral("③:导  出"), 120, 150, 1215, 915);
    // Both radio buttons share exportBox as parent, which makes them exclude each other without a
    // button group. They span 1410 to 3585 and 3600 to 5595 in a frame 5660 wide.
    opt[0] = place(new QRadioButton(QStringLiteral("同时导出学生个人成绩"), exportBox), QStringLiteral("opt_0"), 1410,
                   150, 2175, 300);
    opt[1] = place(new QRadioButton(QStringLiteral("不导出学生个人成绩"), exportBox), QStringLiteral("opt_1"), 3600,
                   150, 1995, 300);
    std::tie(Combo2, Combo5) = classRange(exportBox, QStringLiteral("Combo2"), QStringLiteral("Combo5"), 1500);

    QGroupBox *strip = box(statisticsPage, QStringLiteral("FrameStrip"), 120, 1320, 10935, 495);
    // The position in this list is the number cmdTurn_Click receives: 0 and 6 are the arrows, 1 to
    // 5 the numbered buttons.
    const QStringList captions = {"<-", "1", "2", "3", "4", "5", "->"};
    for (int i = 0; i < 7; ++i) {
        cmdTurn[i] = button(strip, QStringLiteral("cmdTurn_%1").arg(i), captions[i], 120 + i * 600, 90, 555, 330);
        // `i` is captured by value so that each button keeps its own index; a reference would
        // outlive the loop variable.
        connect(cmdTurn[i], &QPushButton::clicked, this, [this, i] { cmdTurn_Click(i); });
    }
    lblNow = label(strip, QStringLiteral("显示"), 4440, 135, 2400, QStringLiteral("lblNow"));
    lblFrTo = label(strip, QStringLiteral("1--…"), 6900, 135, 1500, QStringLiteral("lblFrTo"));
    cmdTo = button(strip, QStringLiteral("cmdTo"), QStringLiteral("跳到"), 8400, 90, 615, 330);
    txtTurn = place(new QLineEdit(strip), QStringLiteral("txtTurn"), 9060, 90, 735, 330);
    Label5 = label(strip, QString(), 9840, 135, 1000, QStringLiteral("Label5"));

    QGroupBox *grids = box(statisticsPage, QStringLiteral("FrameGrids"), 120, 1800, 10935, 4080);
    // Both grids fill the same rectangle. Qt stacks a later sibling above an earlier one, so the
    // order of these two lines decides which one is seen.
    MSFlexGrid4 = grid(grids, QStringLiteral("MSFlexGrid4"), 120, 120, 10695, 3855);
    MSFlexGrid3 = grid(grids, QStringLiteral("MSFlexGrid3"), 120, 120, 10695, 3855); // in front

    connect(cmdAnalyse, &QPushButton::clicked, this, [this] { cmdAnalyse_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmdTo, &QPushButton::clicked, this, [this] { cmdTo_Click(); });
}

// The settings page: the mark grid with its hidden editor, and the confirmation that
// fills the class-range lists and moves on to the statistics page.

#include "score_window.h"

#include "mark_settings_file.h"

#include "datastore/ini.h"
#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

using platform::FlexGrid;

namespace {

constexpr platform::ColorRef kWhite = 0xFFFFFF;
// Blue sits in the highest of the three bytes, so this value is blue here although it would be red
// when read as RRGGBB.
constexpr platform::ColorRef kBlue = 0xFF0000; // 0x00BBGGRR

} // namespace

// Column 0 holds the row captions and row 0 the subjects. Subject s stands in column s + 1, with
// its full, excellent and pass marks in rows 1 to 3; markSettings reads the same cells back, so
// both must change together.
void 班主任报表::layoutMarkGrid()
{
    FlexGrid *g = MSFlexGrid2;
    designGrid(g, 4, 11);
    for (int c = 1; c <= 10; ++c)
        g->setColWidth(c, 920);
    const QStringList captions = {"科目", "卷面分", "优秀分", "及格分"};
    for (int r = 0; r < 4; ++r)
        g->setTextMatrix(r, 0, captions[r]);
    const scores::MarkSettings saved = scores::loadMarkSettings();
    for (int s = 0; s < scores::kSubjectCount; ++s) {
        g->setTextMatrix(0, s + 1, scores::subjectNames()[s]);
        g->setTextMatrix(1, s + 1, saved.full[s]);
        g->setTextMatrix(2, s + 1, saved.excellent[s]);
        g->setTextMatrix(3, s + 1, saved.pass[s]);
    }
}

// Moves the grid's current cell to the one painted, because the colours apply to the current cell.
// A caller that needs the old position must read it first.
void 班主任报表::paintMarkCell(int row, int col, bool current)
{
    MSFlexGrid2->setRow(row);
    MSFlexGrid2->setCol(col);
    MSFlexGrid2->setCellForeColor(current ? kWhite : kBlue);
    MSFlexGrid2->setCellBackColor(current ? kBlue : kWhite);
}

// The grid makes the pressed cell current before it reports the press: the cell
// left is painted as visited, the new one as current, and typing goes to Text2.
void 班主任报表::MSFlexGrid2_MouseDown()
{
    // Read before any painting, since paintMarkCell changes both values.
    const int row = MSFlexGrid2->Row();
    const int col = MSFlexGrid2->Col();
    if (row != editRow_ || col != editCol_) {
        if (editRow_ >= 0)
            paintMarkCell(editRow_, editCol_, false);
        // Painted after the cell left, so the grid ends with the pressed cell current.
        paintMarkCell(row, col, true);
        // Must be set before setText: that call triggers Text2_Change, which would otherwise write
        // the new cell's text into the cell just left.
        editRow_ = row;
        editCol_ = col;
        const QString text = MSFlexGrid2->TextMatrix(row, col);
        Text2->setText(text);
        // With all the text selected, the first key typed replaces the old mark.
        Text2->setSelection(0, int(text.size()));
    }
    // Also done for a second press on the same cell, which returns the focus without reloading the
    // text.
    Text2->setFocus();
}

void 班主任报表::Text2_Change()
{
    // A negative row means that no cell has been chosen yet, so there is nowhere to write.
    if (editRow_ >= 0)
        MSFlexGrid2->setTextMatrix(editRow_, editCol_, Text2->text());
}

// Swallows the arrow keys in Text2, so they neither move the caret nor reach another handler.
// Other keys go on to the base class.
bool 班主任报表::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text2 && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down: return true;
        default: break;
        }
    }
    return chrome::FramedWindow::eventFilter(watched, event);
}

// Returns the marks as the text typed, without converting them; marksAreReadable leaves the
// judgement to problems().
scores::MarkSettings 班主任报表::markSettings() const
{
    scores::MarkSettings m;
    for (int s = 0; s < scores::kSubjectCount; ++s) {
        m.full[s] = MSFlexGrid2->TextMatrix(1, s + 1);
        m.excellent[s] = MSFlexGrid2->TextMatrix(2, s + 1);
        m.pass[s] = MSFlexGrid2->TextMatrix(3, s + 1);
    }
    return m;
}

bool 班主任报表::marksAreReadable() const
{
    const QStringList wrong = markSettings().problems();
    if (wrong.isEmpty())
        return true;
    platform::dialogs().msgBox(QStringLiteral("以下分数有误，请改正后再统计：\n") + wrong.join(QLatin1Char('\n')),
                               platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
    return false;
}

// An empty answer means the marks were saved. A refusal is told once per window and does not stop
// the confirmation, which goes on with the marks in the grid.
void 班主任报表::storeMarkSettings()
{
    const QString refused = scores::saveMarkSettings(markSettings());
    if (refused.isEmpty() || markSettingsRefusalSaid_)
        return;
    markSettingsRefusalSaid_ = true;
    platform::dialogs().msgBox(settings::settingsNotSavedMessage(refused), platform::MsgButtons::OK,
                               platform::MsgIcon::Exclamation);
}

// Runs in a fixed order: check the marks, save them, fill the lists, then ask for the teacher list
// and the exam name. A stop at either of the last two leaves the marks saved and the lists filled;
// the next press clears and refills them.
void 班主任报表::cmdSettingsDone_Click()
{
    if (!marksAreReadable())
        return;
    // Confirmed marks are what the next opening starts from.
    storeMarkSettings();
    const std::array<QComboBox *, 4> ranges = {Combo3, Combo4, Combo2, Combo5};
    for (QComboBox *c : ranges)
        c->clear();
    // Each run of equal classes once, in the order of the score grid; without a data
    // row every list gets one empty entry.
    QString last;
    // Each row is compared with the one before it, so 1, 1, 2, 1 gives 1, 2, 1. The test on r lets
    // the first row in even when its class is empty and so equals the initial `last`.
    for (int r = 1; r < std::max(MSFlexGrid1->Rows(), 2); ++r) {
        const QString cls = MSFlexGrid1->TextMatrix(r, 0);
        if (r > 1 && cls == last)
            continue;
        for (QComboBox *c : ranges)
            c->addItem(cls);
        last = cls;
    }
    // Both ranges start out covering all classes. The loop added at least one entry, so count() -
    // 1 is a valid index.
    Combo3->setCurrentIndex(0);
    Combo2->setCurrentIndex(0);
    Combo4->setCurrentIndex(Combo4->count() - 1);
    Combo5->setCurrentIndex(Combo5->count() - 1);

    if (Combo6->currentIndex() < 0) {
        platform::dialogs().msgBox(QStringLiteral("请选择年级科任教师"));
        return;
    }
    if (Text3->text().isEmpty()) {
        platform::dialogs().msgBox(QStringLiteral("您还没设置考试名称或卷面分"));
        return;
    }
    platform::dialogs().msgBox(QStringLiteral("设置完成，可进行统计"), platform::MsgButtons::OK,
                               platform::MsgIcon::Information, QStringLiteral("澄杉提示"));
    settingsPage->hide();
    statisticsPage->show();
}

/*
 * Builds the calendar's child widgets once and then refills the same 42 day labels for each month
 * shown. Navigation, the month menu, the today label and ShowDate all end in BuildMonth, which
 * writes the day numbers, places today's circle and resets the selection to today's day number. A
 * cell's index is firstWeekday_ + day - 2, so firstWeekday_ and daysInMonth_ must be set before an
 * index is computed. The year has no field of its own: it is kept as the text of lblYear, and
 * changing that text can itself rebuild the month.
 */
#include "date_calendar.h"

#include "calendar_rules.h"
#include "click_label.h"
#include "controls/image/png_control.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/widgets/colors.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>

using platform::twipsToPixels;

namespace {

constexpr std::uint32_t kHeaderGrey = 0x404040;
constexpr std::uint32_t kRuleGrey = 0x808080;
constexpr std::uint32_t kWeekendOrange = 0x0080FF;
constexpr std::uint32_t kHighlightBlue = 0xFF0000;
constexpr std::uint32_t kCircleRed = 0x0000FF;
constexpr std::uint32_t kWindowColour = 0x80000005;
constexpr std::uint32_t kButtonFace = 0x8000000F;

QColor colour(std::uint32_t colorRef) { return platform::fromColorRef(colorRef); }

QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// Places a label on its box; the fallback fonts run wider than the old ones, so a box
// too small for the widest text it will hold grows about its own centre.
void placeLabel(QLabel *label, const QRect &box, const QString &widest)
{
    // The metrics come from the label's own font, so the font has to be set before the label is
    // placed.
    const QFontMetrics metrics(label->font());
    const int width = std::max(box.width(), metrics.horizontalAdvance(widest) + 2);
    const int height = std::max(box.height(), metrics.height());
    QRect placed(0, 0, width, height);
    placed.moveCenter(box.center());
    label->setGeometry(placed);
}

ClickLabel *makeLabel(QWidget *parent, const QFont &font, const QColor &text)
{
    auto *label = new ClickLabel(parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
    return label;
}

png *makeArrow(QWidget *parent, const QString &picture, const QRect &box)
{
    auto *arrow = new png(parent);
    arrow->LoadPicture_Resource(picture, QStringLiteral("datepicker"));
    arrow->setGeometry(box);
    arrow->SetStretch(2);
    return arrow;
}

// A red circle outline drawn over the panel; clicks pass to the cells beneath.
class RedCircle : public QWidget {
public:
    explicit RedCircle(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour(kCircleRed), 1));
        // A pen one pixel wide straddles its path; the half-pixel inset keeps the whole line
        // inside the widget.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

QFont boldFont() { return platform::uiFont(QStringLiteral("Tahoma"), 10.5, true); }

// Column is cell % 7 and row is cell / 7: cell 9 lies in column 2 of row 1, at left 105 + 940 =
// 1045 and top 1005 + 318 = 1323 twips.
QRect cellBox(int cell) { return twipsRect(105 + 470 * (cell % 7), 1005 + 318 * (cell / 7), 195, 210); }

} // namespace

// Only creates the widgets; the day cells stay blank until Initialise or ShowDate builds a month.
DateCalendar::DateCalendar(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour(kWindowColour));
    // A plain box frame is drawn in the WindowText colour, so this sets the border's grey.
    palette.setColor(QPalette::WindowText, colour(kRuleGrey));
    setPalette(palette);
    setFocusPolicy(Qt::ClickFocus);
    resize(twipsToPixels(3300), twipsToPixels(3300));
    buildHeader();
    buildPanel();
}

void DateCalendar::buildHeader()
{
    Picture3 = new QWidget(this);
    Picture3->setGeometry(twipsRect(0, 0, 3280, 570));
    Picture3->setAutoFillBackground(true);
    QPalette palette = Picture3->palette();
    palette.setColor(QPalette::Window, colour(kHeaderGrey));
    Picture3->setPalette(palette);

    cmdPreMonth = makeArrow(Picture3, QStringLiteral("month_prev.png"), twipsRect(120, 120, 360, 360));
    lblMonth = makeLabel(Picture3, boldFont(), Qt::white);
    // Boxes are sized once for the widest text they will hold, so later month and year changes
    // need no new layout.
    placeLabel(lblMonth, twipsRect(720, 180, 684, 264), QStringLiteral("十二月"));
    lblYear = makeLabel(Picture3, boldFont(), Qt::white);
    placeLabel(lblYear, twipsRect(1584, 180, 528, 264), QStringLiteral("0000"));
    cmdNextYear = makeArrow(Picture3, QStringLiteral("year_up.png"), twipsRect(2310, 180, 210, 135));
    cmdPreYear = makeArrow(Picture3, QStringLiteral("year_down.png"), twipsRect(2310, 300, 210, 135));
    cmdNextMonth = makeArrow(Picture3, QStringLiteral("month_next.png"), twipsRect(2800, 120, 360, 360));

    menuMonth = new QMenu(QStringLiteral("月份"), this);
    for (int i = 0; i < 12; ++i)
        connect(menuMonth->addAction(datepicker::MonthNames().at(i)), &QAction::triggered, this,
                [this, i] { chooseMonth(i); });

    connect(cmdPreMonth, &png::Click, this, [this] { stepMonth(-1); });
    connect(cmdNextMonth, &png::Click, this, [this] { stepMonth(1); });
    connect(cmdNextYear, &png::Click, this, [this] { stepYear(1); });
    connect(cmdPreYear, &png::Click, this, [this] { stepYear(-1); });
    // The year arrows appear on a click on the year and stay while they are used, since stepYear
    // does not hide them; stepping the month, opening the month menu or pressing a day does.
    connect(lblYear, &ClickLabel::Click, this, [this] {
        cmdNextYear->show();
        cmdPreYear->show();
    });
    connect(lblMonth, &ClickLabel::Click, this, &DateCalendar::showMonthMenu);
}

void DateCalendar::buildPanel()
{
    // Created before the day labels, so Qt stacks it below them and a highlighted cell's fill
    // covers the middle of the circle.
    ShpToday = new RedCircle(this);
    ShpToday->resize(twipsToPixels(360), twipsToPixels(360));

    const QFont weekdayFont = platform::uiFont(QStringLiteral("宋体"), 9);
    for (int k = 0; k < 7; ++k) {
        auto *name = makeLabel(this, weekdayFont, Qt::black);
        name->setText(datepicker::ColumnWeekdayNames().at(k));
        placeLabel(name, twipsRect(75 + 470 * k, 750, 300, 180), name->text());
    }
    auto *rule = new QFrame(this);
    rule->setGeometry(0, twipsToPixels(960), twipsToPixels(3280), 1);
    rule->setAutoFillBackground(true);
    QPalette rulePalette = rule->palette();
    rulePalette.setColor(QPalette::Window, colour(kRuleGrey));
    rule->setPalette(rulePalette);

    const QFont dayFont = platform::uiFont(QStringLiteral("Tahoma"), 9);
    // Six weeks hold any month: with the 1st on a Saturday, 31 days take cells 6 to 36.
    for (int cell = 0; cell < 42; ++cell) {
        lblDay[cell] = makeLabel(this, dayFont, Qt::black);
        placeLabel(lblDay[cell], cellBox(cell), QStringLiteral("00"));
        // The press selects and the release reports. Qt sends the release to the label that was
        // pressed, so letting go elsewhere still picks the pressed day, and the button is not
        // looked at.
        connect(lblDay[cell], &ClickLabel::MouseDown, this, [this, cell] { cellPressed(cell); });
        connect(lblDay[cell], &ClickLabel::MouseUp, this, &DateCalendar::cellReleased);
    }

    auto *legend = new RedCircle(this);
    legend->setGeometry(twipsRect(84, 2988, 228, 228));
    lblToday = makeLabel(this, boldFont(), Qt::black);
    lblToday->setText(QStringLiteral("今天:"));
    placeLabel(lblToday, twipsRect(432, 2952, 540, 264), lblToday->text());
    lblToday->setCursor(Qt::PointingHandCursor);
    connect(lblToday, &ClickLabel::Click, this, &DateCalendar::todayClicked);
    lblLabel2 = makeLabel(this, boldFont(), Qt::black);
    placeLabel(lblLabel2, twipsRect(1044, 2952, 1116, 264), QStringLiteral("0000-00-00"));
    lblLabel3 = makeLabel(this, boldFont(), Qt::black);
    placeLabel(lblLabel3, twipsRect(2340, 2952, 684, 264), QStringLiteral("星期三"));
}

// The month is set before the year because a changed year text rebuilds shownMonth_. On the first
// run selectedDay_ is still 0, so that rebuild is skipped and BuildMonth does the work.
void DateCalendar::Initialise()
{
    HideYearArrows();
    ShowCurrentMonth();
    ShowCurrentYear();
    const QDate today = datepicker::Today();
    BuildMonth(today.month(), today.year());
    MarkSelectedDay();
    ShowTodayLine();
}

void DateCalendar::ShowDate(const QDate &date)
{
    // A date outside the calendar's range leaves the current view as it was.
    if (!date.isValid() || date.year() < datepicker::kFirstYear || date.year() > datepicker::kLastYear)
        return;
    HideYearArrows();
    BuildMonth(date.month(), date.year());
    const QColor orange = colour(kWeekendOrange);
    // BuildMonth has just highlighted today's day number; this takes that highlight away and gives
    // the cell back its weekend or weekday colour.
    for (int cell : {todayIndex_, highlightIndex_})
        setCellLook(cell, false, cell % 7 == 0 || cell % 7 == 6 ? orange : QColor(Qt::black));
    // Has to follow BuildMonth, which overwrites the selection. With the 1st on a Wednesday (4),
    // the 10th lands in cell 4 + 10 - 2 = 12.
    selectedDay_ = date.day();
    highlightIndex_ = firstWeekday_ + selectedDay_ - 2;
    setCellLook(highlightIndex_, true, Qt::white);
}

void DateCalendar::HideYearArrows()
{
    cmdNextYear->hide();
    cmdPreYear->hide();
}

int DateCalendar::ShownYear() const { return datepicker::LeadingNumber(lblYear->text()); }

// setCellLook fills the background of highlighted cells alone, so that flag doubles as the record
// of the highlight.
bool DateCalendar::CellHighlighted(int cell) const { return lblDay[cell]->autoFillBackground(); }

void DateCalendar::setCellLook(int cell, bool highlighted, const QColor &text)
{
    ClickLabel *label = lblDay[cell];
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, highlighted ? colour(kHighlightBlue) : colour(kButtonFace));
    label->setPalette(palette);
    label->setAutoFillBackground(highlighted);
    label->setFrameShape(highlighted ? QFrame::Box : QFrame::NoFrame);
}

// Needs a month from 1 to 12. Any earlier pick is dropped, because MarkSelectedDay at the end
// selects today's day number again.
void DateCalendar::BuildMonth(int month, int year)
{
    for (int cell = 0; cell < 42; ++cell) {
        lblDay[cell]->clear();
        setCellLook(cell, false, Qt::black);
    }
    // Stored before setYearText, which may re-enter this method through RebuildForYear and would
    // otherwise build the old month.
    shownMonth_ = month;
    lblMonth->setText(datepicker::MonthNames().at(month - 1));
    setYearText(year);
    firstWeekday_ = datepicker::SundayBasedWeekday(QDate(year, month, 1));
    daysInMonth_ = datepicker::DaysInMonth(month, year);
    const QColor orange = colour(kWeekendOrange);
    // With the 1st on a Wednesday (4) and 30 days, this runs over cells 3 to 32, and cell 3 gets 3
    // - 4 + 2 = 1. Cells outside the range stay blank.
    for (int cell = firstWeekday_ - 1; cell <= firstWeekday_ + daysInMonth_ - 2; ++cell) {
        lblDay[cell]->setText(QString::number(cell - firstWeekday_ + 2));
        if (cell % 7 == 0 || cell % 7 == 6)
            setCellLook(cell, false, orange);
    }

    // Today's day number may not exist in the shown month (the 31st in a 30-day
    // month): its last day then stands for it.
    const QDate today = datepicker::Today();
    todayIndex_ = firstWeekday_ + std::min(today.day(), daysInMonth_) - 2;
    const QRect cell = cellBox(todayIndex_);
    if (month == today.month() && year == today.year()) {
        // Half the difference in size is taken off each side, which centres the larger circle on
        // the cell.
        ShpToday->move(cell.left() - (ShpToday->width() - cell.width()) / 2,
                       cell.top() - (ShpToday->height() - cell.height()) / 2);
        ShpToday->show();
    } else {
        ShpToday->hide();
    }
    // The highlight is set in whatever month is shown; the circle alone tells whether it is really
    // today's.
    setCellLook(todayIndex_, true, Qt::white);
    MarkSelectedDay();
}

void DateCalendar::MarkSelectedDay()
{
    // On the 31st, a month of 30 days selects the 30th. daysInMonth_ and firstWeekday_ must
    // already belong to the month shown.
    selectedDay_ = std::min(datepicker::Today().day(), daysInMonth_);
    highlightIndex_ = firstWeekday_ + selectedDay_ - 2;
    setCellLook(highlightIndex_, true, Qt::white);
}

void DateCalendar::ShowCurrentMonth()
{
    const int month = datepicker::Today().month();
    lblMonth->setText(datepicker::MonthNames().at(month - 1));
    shownMonth_ = month;
}

void DateCalendar::ShowCurrentYear() { setYearText(datepicker::Today().year()); }

void DateCalendar::ShowTodayLine()
{
    const QDate today = datepicker::Today();
    lblLabel2->setText(datepicker::PickedDateText(today.year(), today.month(), today.day()));
    lblLabel3->setText(datepicker::FooterWeekdayNames().at(datepicker::SundayBasedWeekday(today) - 1));
}

void DateCalendar::RebuildForYear()
{
    // 0 means that no month has been built yet. Pressing the blank cell just before the 1st also
    // leaves 0 here, so methods that change the year call BuildMonth themselves as well.
    if (selectedDay_ != 0)
        BuildMonth(shownMonth_, ShownYear());
}

// A changed year text rebuilds the month; writing the same text again is no change, so
// the rebuild that BuildMonth itself sets off ends after one round.
void DateCalendar::setYearText(int year)
{
    const QString text = QString::number(year);
    if (text == lblYear->text())
        return;
    lblYear->setText(text);
    RebuildForYear();
}

void DateCalendar::stepMonth(int delta)
{
    HideYearArrows();
    int month = shownMonth_ + delta;
    int year = ShownYear();
    if (month < 1 || month > 12) {
        // Works for steps of one month: December plus one gives 13, so the year goes up and the
        // month becomes 1. Past the first or last year the step is dropped before anything but the
        // arrows has changed.
        year += delta;
        if (year < datepicker::kFirstYear || year > datepicker::kLastYear)
            return;
        month = month < 1 ? 12 : 1;
    }
    // Set first, since the rebuild that setYearText may start reads it.
    shownMonth_ = month;
    setYearText(year);
    lblMonth->setText(datepicker::MonthNames().at(month - 1));
    BuildMonth(shownMonth_, year);
}

void DateCalendar::stepYear(int delta)
{
    const int year = ShownYear() + delta;
    if (year < datepicker::kFirstYear || year > datepicker::kLastYear)
        return;
    setYearText(year);
    BuildMonth(shownMonth_, year);
}

void DateCalendar::showMonthMenu()
{
    HideYearArrows();
    // Shifted left by its own width, so that the menu's right edge meets the pointer.
    menuMonth->popup(QCursor::pos() - QPoint(menuMonth->sizeHint().width(), 0));
}

void DateCalendar::chooseMonth(int index)
{
    lblMonth->setText(datepicker::MonthNames().at(index));
    shownMonth_ = index + 1;
    BuildMonth(index + 1, ShownYear());
}

void DateCalendar::cellPressed(int cell)
{
    HideYearArrows();
    // Stored even when the cell is blank, so that cellReleased sees a day out of range and reports
    // nothing: with the 1st on a Wednesday, cell 0 gives 0 - 4 + 2 = -2.
    selectedDay_ = cell - firstWeekday_ + 2;
    if (selectedDay_ < 1 || selectedDay_ > daysInMonth_)
        return;
    // The old highlight goes first; in the other order, pressing the cell already highlighted
    // would clear it.
    setCellLook(highlightIndex_, false, Qt::black);
    setCellLook(cell, true, Qt::white);
    highlightIndex_ = cell;
}

void DateCalendar::cellReleased()
{
    if (selectedDay_ < 1 || selectedDay_ > daysInMonth_)
        return;
    // Reports the day without touching the view.
    emit DayPicked(datepicker::PickedDateText(ShownYear(), shownMonth_, selectedDay_));
}

void DateCalendar::todayClicked()
{
    const QDate today = datepicker::Today();
    ShowTodayLine();
    // Sent with leading zeros, unlike a day cell's pick: 5 March 2026 is 2026-03-05 from here and
    // 2026-3-5 from a cell. Directly connected receivers run before the month is rebuilt below.
    emit TodayPicked(datepicker::PaddedDateText(today));
    BuildMonth(today.month(), today.year());
}

/*
 * Keeps one date as padded text in storedValue_ and rewrites the box from it through showValue
 * whenever it changes. Host code sets the date through SetValue, while the calendar and typed text
 * go through takeValue, which raises Change. The calendar is a child that drops down by making the
 * control itself larger, and closing shrinks the control back to the size of the box. droppedDown_
 * ties this together: resizeEvent, focusMoved and eventFilter read it, so it has to be set or
 * cleared before the resize or focus move that would call them.
 */
#include "date_picker.h"

#include "calendar_rules.h"
#include "click_label.h"
#include "controls/image/png_control.h"
#include "date_calendar.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/property_bag.h"
#include "platform/twips.h"
#include "platform/widgets/colors.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>

using platform::pixelsToTwips;
using platform::twipsToPixels;

// Q_INIT_RESOURCE cannot be used inside a namespace, so this helper stands at global scope.
static void loadPickerPictures() { Q_INIT_RESOURCE(datepicker); }

namespace {

// These names serve both as keys in the property bag and as arguments of PropertyChanged, so
// changing one also stops older saved settings from being found.
const QString kValue = QStringLiteral("Value");
const QString kFont = QStringLiteral("Font");
const QString kShowWeekDay = QStringLiteral("ShowWeekDay");
const QString kForeColor = QStringLiteral("ForeColor");
const QString kText = QStringLiteral("Text");
const QString kEnabled = QStringLiteral("Enabled");

// A null widget, which is what focusChanged reports when nothing has the focus, counts as outside.
bool within(const QWidget *widget, const QWidget *ancestor)
{
    return widget && (widget == ancestor || ancestor->isAncestorOf(widget));
}

// Saved values come back as their own type or as text.
QDate savedDate(const QVariant &value)
{
    // A stored time of day is dropped here.
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return value.toDate();
    // Cutting to ten characters drops a time that follows a ten-character date.
    return datepicker::ParseStoredDate(value.toString().left(10).trimmed());
}

} // namespace

userDTPicker::userDTPicker(QWidget *parent) : QWidget(parent)
{
    loadPickerPictures();
    txtText1 = new QLineEdit(this);
    txtText1->setFont(platform::uiFont(QStringLiteral("Tahoma"), 9));
    // The filter sees the box's focus loss, Enter keys and mouse releases, from which typed dates
    // are committed and Click is raised.
    txtText1->installEventFilter(this);

    cmdDrop = new png(this);
    cmdDrop->LoadPicture_Resource(QStringLiteral("drop_face.png"), QStringLiteral("datepicker"));
    cmdDrop->SetStretch(2);
    cmdDrop->resize(twipsToPixels(240), twipsToPixels(240));

    auto *holder = new ClickLabel(this);
    Picture1 = holder;
    Image1 = new png(Picture1);
    Image1->LoadPicture_Resource(QStringLiteral("drop_arrow.png"), QStringLiteral("datepicker"));
    Image1->SetStretch(2);
    Image1->setGeometry(0, 0, 12, 12);

    Picture2 = new DateCalendar(this);
    Picture2->hide();
    // Keys that a child of the calendar leaves unhandled travel up to the calendar, so this filter
    // can catch Escape for it.
    Picture2->installEventFilter(this);

    connect(cmdDrop, &png::Click, this, &userDTPicker::openCalendar);
    connect(Image1, &png::Click, this, &userDTPicker::openCalendar);
    connect(holder, &ClickLabel::Click, this, &userDTPicker::openCalendar);
    // The value is taken first, so Change is raised while the calendar is still down. Picking
    // today, connected below, leaves the calendar open.
    connect(Picture2, &DateCalendar::DayPicked, this, [this](const QString &stored) {
        takeValue(stored);
        closeCalendar();
    });
    connect(Picture2, &DateCalendar::TodayPicked, this, &userDTPicker::takeValue);
    // The signal covers the whole application, so this picker hears focus moves between other
    // widgets too; focusMoved ignores them while the calendar is closed.
    connect(qApp, &QApplication::focusChanged, this, &userDTPicker::focusMoved);

    resize(twipsToPixels(1815), twipsToPixels(300));
    // A widget that is not yet visible gets its resize event later, so the children are placed
    // here directly.
    layoutClosed();

    Picture2->HideYearArrows();
    droppedDown_ = false;
    Picture2->Initialise();
    // storedValue_ is still empty at this point, so a new control starts with today's date.
    showValue(true);
}

void userDTPicker::InitProperties() { SetShowWeekDay(true); }

bool userDTPicker::Enabled() const { return txtText1->isEnabled(); }

// The box, the button and the arrow's holder are switched, not the control itself; Image1 follows
// as a child of Picture1. Enabled reads the state back from the box.
void userDTPicker::SetEnabled(bool value)
{
    txtText1->setEnabled(value);
    cmdDrop->setEnabled(value);
    Picture1->setEnabled(value);
    emit PropertyChanged(kEnabled);
}

void userDTPicker::SetShowWeekDay(bool value)
{
    showWeekDay_ = value;
    emit PropertyChanged(kShowWeekDay);
    // The value is the same, so no Change is raised, but the box is rewritten and loses any text
    // not yet committed.
    showValue(false);
}

QFont userDTPicker::Font() const { return txtText1->font(); }

void userDTPicker::SetFont(const QFont &value)
{
    txtText1->setFont(value);
    emit PropertyChanged(kFont);
}

void userDTPicker::SetForeColor(std::uint32_t value)
{
    // The raw number is kept for saving, so a system colour is written back as such and not as the
    // colour it stood for today.
    foreColor_ = value;
    QPalette palette = txtText1->palette();
    palette.setColor(QPalette::Text, platform::fromColorRef(value));
    txtText1->setPalette(palette);
    emit PropertyChanged(kForeColor);
}

QDate userDTPicker::Value() const { return datepicker::ParseStoredDate(storedValue_); }

namespace {

// SetValue and commitTypedText both pass dates through this check. takeValue does not, so the text
// the calendar sends is stored as it comes.
bool representable(const QDate &date)
{
    return date.isValid() && date.year() >= datepicker::kFirstYear && date.year() <= datepicker::kLastYear;
}

} // namespace

// Setting the same date again still rewrites the box and raises PropertyChanged.
void userDTPicker::SetValue(const QDate &value)
{
    if (!representable(value))
        return;
    storedValue_ = datepicker::PaddedDateText(value);
    showValue(false);
    emit PropertyChanged(kValue);
}

QString userDTPicker::Text() const { return txtText1->text(); }

void userDTPicker::SetText(const QString &value)
{
    txtText1->setText(value);
    emit PropertyChanged(kText);
}

int userDTPicker::iWeekday(int Firstdayofweek) const { return datepicker::WeekdayFrom(Value(), Firstdayofweek); }

void userDTPicker::showValue(bool raiseChange)
{
    if (storedValue_.isEmpty())
        storedValue_ = datepicker::PaddedDateText(datepicker::Today());
    // setText also clears the line edit's modified flag, so text written here is not taken for
    // typing when the box loses the focus.
    txtText1->setText(datepicker::BoxText(Value(), showWeekDay_));
    // A box too narrow for the whole text shows its start, the date, not the weekday.
    txtText1->setCursorPosition(0);
    if (raiseChange)
        emit Change();
}

void userDTPicker::takeValue(const QString &storedValue)
{
    storedValue_ = storedValue;
    showValue(true);
}

// The modified flag is set by the user's editing and cleared by setText, so text put in through
// SetText is not read as a date unless the user edits it.
void userDTPicker::commitTypedText()
{
    if (!txtText1->isModified())
        return;
    txtText1->setModified(false);
    const QString typed = txtText1->text().trimmed();
    const QDate date = datepicker::ParseTypedDate(typed, Value().year());
    // A date equal to the current one only has its text put back in standard form, without Change.
    if (!representable(date) || date == Value()) {
        // The box is put back before the message takes the focus, so that leaving
        // the box for the message does not read the same text again.
        showValue(false);
        // An emptied box gets its date back without a message.
        if (!representable(date) && !typed.isEmpty())
            platform::dialogs().msgBox(datepicker::TypedDateForms(), platform::MsgButtons::OK,
                                       platform::MsgIcon::Exclamation);
        return;
    }
    takeValue(datepicker::PaddedDateText(date));
}

// Values go through the setters, so the box is refreshed and PropertyChanged is raised for each
// property that is read.
void userDTPicker::ReadProperties(const platform::PropertyBag &bag)
{
    if (const QDate date = savedDate(bag.ReadProperty(kValue)); date.isValid())
        SetValue(date);
    if (const QVariant font = bag.ReadProperty(kFont); font.canConvert<QFont>())
        SetFont(font.value<QFont>());
    if (const QVariant flag = bag.ReadProperty(kShowWeekDay); flag.canConvert<bool>())
        SetShowWeekDay(flag.toBool());
    bool ok = false;
    const qlonglong colour = bag.ReadProperty(kForeColor).toLongLong(&ok);
    // A colour saved as a signed number is accepted as well: -2147483640 becomes 0x80000008. A
    // missing key leaves ok false.
    if (ok && colour >= INT32_MIN && colour <= UINT32_MAX)
        SetForeColor(std::uint32_t(colour));
    // Text has to come after Value and ShowWeekDay, since both rewrite the box and would wipe it
    // out.
    if (bag.Contains(kText))
        SetText(bag.ReadProperty(kText).toString());
    if (const QVariant flag = bag.ReadProperty(kEnabled); flag.canConvert<bool>())
        SetEnabled(flag.toBool());
}

void userDTPicker::WriteProperties(platform::PropertyBag &bag) const
{
    bag.WriteProperty(kValue, Value());
    bag.WriteProperty(kFont, Font());
    bag.WriteProperty(kShowWeekDay, showWeekDay_);
    bag.WriteProperty(kForeColor, foreColor_);
    bag.WriteProperty(kText, Text());
    bag.WriteProperty(kEnabled, Enabled());
}

void userDTPicker::resizeEvent(QResizeEvent *)
{
    // While the calendar is down the extra height belongs to it; a layout now would stretch the
    // box over it.
    if (!droppedDown_)
        layoutClosed();
}

// The box fills the control; the drop button sits inside its right end with the arrow
// centred on it, and the calendar waits just below the box.
void userDTPicker::layoutClosed()
{
    // Gaps are reckoned in twips and turned into pixels at the end. At 15 twips to the pixel, a
    // box 300 twips high is 20 pixels, and the button gets 245 twips, about 16 pixels.
    txtText1->setGeometry(0, 0, width(), height());
    const int boxWidth = pixelsToTwips(txtText1->width());
    const int boxHeight = pixelsToTwips(txtText1->height());
    const int dropWidth = pixelsToTwips(cmdDrop->width());
    cmdDrop->setGeometry(twipsToPixels(boxWidth - dropWidth - 20), twipsToPixels(25), cmdDrop->width(),
                         std::max(0, twipsToPixels(boxHeight - 55)));
    // The arrow is centred from the button's new geometry, so the button must be placed first.
    Picture1->resize(Image1->size());
    Picture1->move(cmdDrop->x() + (cmdDrop->width() - Picture1->width()) / 2,
                   cmdDrop->y() + (cmdDrop->height() - Picture1->height()) / 2);
    // The right margin runs from the button's left edge to the end of the box, so text does not
    // slide under the button.
    txtText1->setTextMargins(0, 0, txtText1->width() - cmdDrop->x(), 0);
    Picture2->move(0, twipsToPixels(pixelsToTwips(txtText1->y()) + boxHeight + 1));
}

void userDTPicker::openCalendar()
{
    // The drop button toggles: a second click closes what the first opened.
    if (droppedDown_) {
        closeCalendar();
        return;
    }
    // A date typed but not confirmed is taken first, so the calendar opens on it.
    commitTypedText();
    Picture2->ShowTodayLine(); // the date may have changed since the control was made
    Picture2->ShowDate(Value());
    // Set before the resize below, which would otherwise lay the box out at the enlarged size. A
    // Click handler already sees DroppedDown as true, though the calendar is not shown yet.
    droppedDown_ = true;
    emit Click();
    Picture2->show();
    resize(Picture2->width(),
           twipsToPixels(pixelsToTwips(txtText1->height()) + pixelsToTwips(Picture2->height()) + 1));
    // The enlarged control may cover its siblings, so it has to be on top of them.
    raise();
    Picture2->setFocus(Qt::MouseFocusReason);
}

void userDTPicker::closeCalendar()
{
    // Typing goes to the box again, not to the calendar hidden under the control's edge.
    const bool calendarHadFocus = within(QApplication::focusWidget(), Picture2);
    // The box keeps its size while the calendar is down, so it still holds the closed size of the
    // control.
    resize(txtText1->size());
    // Cleared before the box takes the focus, because that move calls focusMoved, which would
    // close the calendar a second time.
    droppedDown_ = false;
    if (calendarHadFocus)
        txtText1->setFocus(Qt::OtherFocusReason);
}

// The calendar takes the focus when it opens, so any move of the focus off the panel
// (within the control or out of it) closes it; its own month menu does not count.
void userDTPicker::focusMoved(QWidget *, QWidget *now)
{
    // A popup menu is a window of its own and isAncestorOf stops at window borders, so the month
    // menu needs its own test.
    if (droppedDown_ && !within(now, Picture2) && !within(now, Picture2->menuMonth))
        closeCalendar();
}

bool userDTPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtText1) {
        if (event->type() == QEvent::FocusOut)
            commitTypedText();
        if (event->type() == QEvent::KeyPress) {
            // Enter commits the text but is not swallowed, so the box and its parents still
            // receive the key.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                commitTypedText();
        }
    }
    if (droppedDown_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && within(qobject_cast<QWidget *>(watched), Picture2)) {
        // Escape ends here, so a dialog around the control does not close along with the calendar.
        closeCalendar();
        return true;
    }
    if (watched == txtText1 && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A press that is dragged out of the box before the release is no click.
        if (mouse->button() == Qt::LeftButton && txtText1->rect().contains(mouse->position().toPoint()))
            emit Click();
    }
    return QWidget::eventFilter(watched, event);
}

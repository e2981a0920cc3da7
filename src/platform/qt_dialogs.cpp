#include "qt_dialogs.h"

#include "platform/acting_window.h"
#include "platform/app_info.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <algorithm>

namespace platform {

namespace {

// A short message makes a narrow box, and the window manager's buttons then leave its
// title a few characters: the box is made wide enough for the whole title.
void fitTitle(QMessageBox &box)
{
    auto *layout = qobject_cast<QGridLayout *>(box.layout());
    if (!layout)
        return;
    const int titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle()) * 3 / 2 + 160;
    layout->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), layout->rowCount(), 0,
                    1, layout->columnCount());
}

QString caption(const QString &title) { return title.isEmpty() ? programTitle() : title; }

// A question under a window that stays on top (the fee list) could be neither seen nor
// answered: while such a window is shown, the question stays on top as well.
void keepAboveTopmostWindows(QDialog &dialog)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != &dialog && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            return;
        }
    }
}

// Moves the box clear of what it must leave in sight, before it is shown (a dialog that
// was moved is not centred again on its parent).
void keepClearOf(QMessageBox &box, const QRect &inSight)
{
    if (inSight.isNull())
        return;
    const QScreen *screen = QGuiApplication::screenAt(inSight.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A window manager's title bar and borders, as most draw them. Before a window is
    // first shown its position is that of its contents: the frame comes around them.
    const QMargins decoration(4, 30, 4, 4);
    box.ensurePolished();
    const QPoint frame = placeClearOf(box.sizeHint().grownBy(decoration), inSight, screen->availableGeometry());
    box.move(frame + QPoint(decoration.left(), decoration.top()));
}

} // namespace

QPoint placeClearOf(const QSize &frame, const QRect &inSight, const QRect &available)
{
    constexpr int gap = 8;
    struct Side {
        QPoint at;
        int room; // beyond the box, negative when it does not fit
    };
    const int centredX = inSight.center().x() - frame.width() / 2;
    const int centredY = inSight.center().y() - frame.height() / 2;
    const Side sides[] = {
        {{centredX, inSight.bottom() + 1 + gap}, available.bottom() - inSight.bottom() - gap - frame.height()},
        {{centredX, inSight.top() - gap - frame.height()}, inSight.top() - available.top() - gap - frame.height()},
        {{inSight.right() + 1 + gap, centredY}, available.right() - inSight.right() - gap - frame.width()},
        {{inSight.left() - gap - frame.width(), centredY}, inSight.left() - available.left() - gap - frame.width()},
    };
    const Side *chosen = &sides[0];
    for (const Side &side : sides)
        if (side.room >= 0) {
            chosen = &side;
            break;
        } else if (chosen->room < 0 && side.room > chosen->room) {
            chosen = &side;
        }
    const int right = std::max(available.left(), available.right() + 1 - frame.width());
    const int bottom = std::max(available.top(), available.bottom() + 1 - frame.height());
    return {std::clamp(chosen->at.x(), available.left(), right), std::clamp(chosen->at.y(), available.top(), bottom)};
}

QtDialogs::QtDialogs() { trackActingWindow(); }

MsgAnswer QtDialogs::msgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    return msgBoxDetails(text, {}, buttons, icon, title);
}

MsgAnswer QtDialogs::msgBoxDetails(const QString &text, const QStringList &details, MsgButtons buttons, MsgIcon icon,
                                   const QString &title)
{
    QMessageBox box(questionWindow());
    box.setWindowTitle(caption(title));
    box.setText(text);
    if (!details.isEmpty())
        box.setDetailedText(details.join(QLatin1Char('\n')));
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    struct Choice { QMessageBox::StandardButton button; MsgAnswer answer; const char *label; };
    std::vector<Choice> choices;
    switch (buttons) {
    case MsgButtons::OK: choices = {{QMessageBox::Ok, MsgAnswer::OK, "确定"}}; break;
    case MsgButtons::OKCancel:
        choices = {{QMessageBox::Ok, MsgAnswer::OK, "确定"}, {QMessageBox::Cancel, MsgAnswer::Cancel, "取消"}};
        break;
    case MsgButtons::AbortRetryIgnore:
        choices = {{QMessageBox::Abort, MsgAnswer::Abort, "中止"},
                   {QMessageBox::Retry, MsgAnswer::Retry, "重试"},
                   {QMessageBox::Ignore, MsgAnswer::Ignore, "忽略"}};
        break;
    case MsgButtons::YesNoCancel:
        choices = {{QMessageBox::Yes, MsgAnswer::Yes, "是"},
                   {QMessageBox::No, MsgAnswer::No, "否"},
                   {QMessageBox::Cancel, MsgAnswer::Cancel, "取消"}};
        break;
    case MsgButtons::YesNo:
        choices = {{QMessageBox::Yes, MsgAnswer::Yes, "是"}, {QMessageBox::No, MsgAnswer::No, "否"}};
        break;
    case MsgButtons::RetryCancel:
        choices = {{QMessageBox::Retry, MsgAnswer::Retry, "重试"}, {QMessageBox::Cancel, MsgAnswer::Cancel, "取消"}};
        break;
    }
    for (const Choice &c : choices)
        box.addButton(c.button)->setText(QString::fromUtf8(c.label));
    box.setDefaultButton(choices.front().button);
    fitTitle(box);
    keepAboveTopmostWindows(box);
    keepClearOf(box, keepInSight());
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Choice &c : choices)
        if (c.button == pressed)
            return c.answer;
    // Closed with the window's close button: the last (cancel-like) choice.
    return choices.size() > 1 ? choices.back().answer : choices.front().answer;
}

QString QtDialogs::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    QInputDialog box(questionWindow());
    box.setWindowTitle(caption(title));
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    // Its buttons speak the program's language, as the message boxes' do.
    box.setOkButtonText(QStringLiteral("确定"));
    box.setCancelButtonText(QStringLiteral("取消"));
    keepAboveTopmostWindows(box);
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

QString QtDialogs::chooseFile(const QString &title, const QString &filter, const QString &folder)
{
    QFileDialog dialog(questionWindow(), title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    keepAboveTopmostWindows(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtDialogs::chooseFolder(const QString &title, const QString &folder)
{
    QFileDialog dialog(questionWindow(), title, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    keepAboveTopmostWindows(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

namespace {

// Qt's Chinese texts lack the kinds the file dialog's list names for a folder, a drive,
// a link or an unknown entry: without these the list would say "Folder" in English.
class FileKindTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const std::pair<const char *, const char *> kinds[] = {
            {"Folder", "文件夹"}, {"Drive", "驱动器"}, {"Shortcut", "快捷方式"}, {"Unknown", "未知"}};
        for (const auto &[english, chinese] : kinds)
            if (qstrcmp(sourceText, english) == 0)
                return QString::fromUtf8(chinese);
        return {};
    }

    bool isEmpty() const override { return false; }
};

} // namespace

bool installQtTranslations()
{
    static QTranslator *qtTexts = nullptr;
    if (qtTexts)
        return true;
    auto *translator = new QTranslator(qApp);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    qtTexts = translator;
    QCoreApplication::installTranslator(new FileKindTexts(qApp));
    return QCoreApplication::installTranslator(qtTexts);
}

} // namespace platform

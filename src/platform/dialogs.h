#pragma once
// Every question a window asks the user goes through this service, so that tests
// can answer it. The production implementation (Qt widgets) lives in the widget-side
// library; ScriptedDialogs answers from a queue and records what was asked.

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { OK, Cancel, Abort, Retry, Ignore, Yes, No };

// The window the questions asked while one of these lives belong to: they open over it
// and are owned by it (the innermost one counts).
class QuestionsOf {
public:
    explicit QuestionsOf(QObject *window);
    ~QuestionsOf();
    QuestionsOf(const QuestionsOf &) = delete;
    QuestionsOf &operator=(const QuestionsOf &) = delete;

private:
    QPointer<QObject> previous_;
};

// The window a question asked now belongs to: the innermost QuestionsOf, else what the
// lookup installed by the widget side finds (the window the user is acting in), else
// nullptr.
QObject *questionOwner();
// The innermost QuestionsOf's window alone, or nullptr.
QObject *namedQuestionOwner();
void setQuestionOwnerLookup(QObject *(*lookup)());

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An empty title shows the program's title.
    virtual MsgAnswer msgBox(const QString &text, MsgButtons buttons = MsgButtons::OK,
                             MsgIcon icon = MsgIcon::None, const QString &title = {}) = 0;
    // A message box placed clear of `inSight` (screen pixels) where the screen has room,
    // so that the text the question is about stays readable while it is asked.
    MsgAnswer msgBoxBeside(const QRect &inSight, const QString &text, MsgButtons buttons = MsgButtons::OK,
                           MsgIcon icon = MsgIcon::None, const QString &title = {});
    // A message whose list is too long for a box: `summary` stands in the box and every
    // line of `details` in its details area, which scrolls and lets the text be copied.
    // Without details it is a plain message box.
    virtual MsgAnswer msgBoxDetails(const QString &summary, const QStringList &details,
                                    MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                                    const QString &title = {});
    // The typed text, or an empty text when the user cancels.
    virtual QString inputBox(const QString &prompt, const QString &title = {},
                             const QString &defaultText = {}) = 0;
    // The chosen file, or an empty text when the user cancels. The filter is a Qt
    // name filter such as "Excel 文件 (*.xls *.xlsx)". `home` is the folder that
    // usually holds what is asked for (the templates, the exports): see startFolder.
    QString openFile(const QString &title, const QString &filter = {}, const QString &home = {});
    // The chosen folder, or an empty text when the user cancels.
    QString pickFolder(const QString &title, const QString &home = {});

    // Where a file or folder dialog of this home opens: the folder last chosen in one
    // during this run, else the home itself, else the user's documents. Never the
    // program's own folder, which holds nothing the user looks for.
    QString startFolder(const QString &home) const;

protected:
    // What the message box being asked must leave in sight (null for most boxes).
    const QRect &keepInSight() const { return inSight_; }
    // The questions themselves, opening in `folder`.
    virtual QString chooseFile(const QString &title, const QString &filter, const QString &folder) = 0;
    virtual QString chooseFolder(const QString &title, const QString &folder) = 0;

private:
    QHash<QString, QString> lastFolders_; // by home
    QRect inSight_;
};

// The service in use. Until one is installed, a silent implementation answers every
// message box with its first button and cancels every other question.
Dialogs &dialogs();
void setDialogs(Dialogs *service);

// The first (default) button's answer of a button set.
MsgAnswer defaultAnswer(MsgButtons buttons);

class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { MsgBox, InputBox, OpenFile, PickFolder };

    struct Question {
        Kind kind;
        QString text;   // message, prompt or dialog title
        QString title;  // the caption shown (program title when none was given)
        MsgButtons buttons = MsgButtons::OK;
        MsgIcon icon = MsgIcon::None;
        QString folder = {}; // where a file or folder dialog opened
        QRect inSight = {};  // what a message box was to leave in sight
        QStringList details = {}; // every line of a message box's details area
        QPointer<QObject> owner = {}; // the window it belongs to (questionOwner())
    };

    // Installs itself as the service for its lifetime and restores the previous one.
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Answers are used in the order queued. A message box with no queued answer gets
    // its first button; any other question with none gets an empty text (cancel).
    void queueAnswer(MsgAnswer answer) { answers_.push_back(answer); }
    void queueText(const QString &text) { texts_.push_back(text); }
    // Called for every message box before the queue is looked at; returning a value
    // answers it. Lets a test act while a question is open (e.g. press a button).
    std::function<std::optional<MsgAnswer>(const Question &)> onMsgBox;

    const std::vector<Question> &asked() const { return asked_; }
    QStringList messages() const; // texts of the message boxes, in order
    void clear() { asked_.clear(); answers_.clear(); texts_.clear(); }

    MsgAnswer msgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title) override;
    MsgAnswer msgBoxDetails(const QString &summary, const QStringList &details, MsgButtons buttons, MsgIcon icon,
                            const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;

protected:
    QString chooseFile(const QString &title, const QString &filter, const QString &folder) override;
    QString chooseFolder(const QString &title, const QString &folder) override;

private:
    QString nextText();
    MsgAnswer ask(Question q);

    Dialogs *previous_;
    std::vector<Question> asked_;
    std::deque<MsgAnswer> answers_;
    std::deque<QString> texts_;
};

} // namespace platform

#include "subject_groups_form.h"

#include "datastore/typed_value.h"

#include "datastore/catalogue/row_checks.h"
#include "datastore/database.h"
#include "entry_columns.h"
#include "names_left_behind.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "session/school.h"


using namespace entry;
using platform::twipsToPixels;

namespace {

constexpr int kEditTop = 480 + 4200;   // the row of the two boxes, under the grid
constexpr int kButtonTop = 480 + 4740; // the bottom row

GridEditorParams subjectGroups()
{
    GridEditorParams s;
    s.caption = QStringLiteral("科目组合设置");
    s.table = QStringLiteral("组合科目");
    s.columns = catalogueColumns("组合科目");
    s.rowHeight = 480;
    s.appendButton = false;
    s.hint = false;
    s.layout.windowWidth = 7575;
    s.layout.windowHeight = 6000;
    s.layout.panel = QRect(120, 480, 7335, 5400);
    s.layout.grid = QRect(120, 120, 7095, 3975);
    s.layout.buttonWidth = 975;
    s.layout.buttonTop = kButtonTop;
    return s;
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

} // namespace

A4科目组合::A4科目组合(QWidget *owner) : GridEditorWindow(subjectGroups(), owner)
{
    Command2->setText(QStringLiteral("选中删除"));
    Command2->move(twipsToPixels(240), Command2->y()); // no append button here: delete takes its place
    Command3->setText(QStringLiteral("修改保存"));

    auto caption = [this](const QString &name, const QString &text, int left) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(twipsRect(left, kEditTop, 495, 300));
        label->raise();
        return label;
    };
    auto box = [this](const QString &name, int left) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setGeometry(twipsRect(left, kEditTop, 2400, 300));
        edit->raise();
        return edit;
    };
    Label1 = caption(QStringLiteral("Label1"), QStringLiteral("名称"), 240);
    Text1 = box(QStringLiteral("Text1"), 780);
    Label2 = caption(QStringLiteral("Label2"), QStringLiteral("科目"), 3300);
    Text2 = box(QStringLiteral("Text2"), 3840);

    lblLabel1 = new QLabel(QStringLiteral("科目与科目之间用逗号(,)分隔"), this);
    lblLabel1->setObjectName(QStringLiteral("lblLabel1"));
    lblLabel1->setGeometry(twipsRect(3840, kEditTop + 360, 2640, 240));
    lblLabel1->raise();

    Command4 = addButton(QStringLiteral("Command4"), QStringLiteral("添   加"), this, 6360, kEditTop - 30, 975);
    QObject::connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    Command5 = addButton(QStringLiteral("Command5"), QStringLiteral("清  空"), this, 1320, kButtonTop, 975);
    QObject::connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
}

void A4科目组合::Command4_Click()
{
    if (!tableRead())
        return; // the groups could not be read: nothing is written beside them
    // Stored as every name is: without the blanks around it.
    const QString name = typed::readName(Text1->text());
    if (name.isEmpty()) {
        platform::dialogs().msgBox(QStringLiteral("您要组合的名称?"));
        return;
    }
    if (Text2->text().trimmed().isEmpty()) {
        platform::dialogs().msgBox(QStringLiteral("您要组合的科目?"));
        return;
    }
    // The grid is reloaded after the new row is written: its edits go first.
    if (!askToSaveEdits())
        return;
    // Stored as a grid save stores the 科目 column: the subjects it reads as, joined by ",".
    QString error;
    const std::optional<catalogue::KnownNames> known = knownNames(&error);
    if (!known) {
        platform::dialogs().msgBox(namesUnreadMessage(params().table, error), platform::MsgButtons::OK,
                                   platform::MsgIcon::Exclamation);
        return;
    }
    const QString subjects = params().columns.at(2).toStored(Text2->text(), *known);
    const platform::RecordsetPtr rs = Module1::OpenRecordset(QStringLiteral("select max(id) as maxid from 组合科目"));
    if (!rs)
        return; // the failure has been shown; nothing is inserted
    rs->MoveFirst();
    const QVariant maxId = rs->Field(QStringLiteral("maxid"));
    const qlonglong id = maxId.isNull() ? 0 : maxId.toLongLong() + 1;
    // The new row is checked as the table's next row, with the same checks as a save:
    // the grid may still show an edit the user chose not to save just now.
    std::optional<std::vector<GridRow>> rows = readTable(params().table, params().columns, &error);
    if (!rows) {
        platform::dialogs().msgBox(QStringLiteral("无法读取《%1》表：%2\n新的组合没有添加。").arg(params().table, error),
                                   platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return;
    }
    rows->push_back({QString::number(id), name, subjects});
    if (const auto problem = saveProblems(params().table, params().columns, *rows)) {
        platform::dialogs().msgBoxDetails(problem->text, problem->details, platform::MsgButtons::OK,
                                          platform::MsgIcon::Exclamation);
        return;
    }
    Module1::ExecuteSql(QStringLiteral("insert into 组合科目 (id,组合名称,科目) values(?,?,?)"),
                        {QVariant(id), QVariant(name), QVariant(subjects)});
    session::school().reloadRules();
    mf1();
}

void A4科目组合::Command5_Click()
{
    if (!tableRead())
        return;
    QString question = QStringLiteral("确定要清空全部科目组合吗?");
    QString error;
    const std::vector<GridRow> stored = readTable(params().table, params().columns, &error).value_or(std::vector<GridRow>{});
    const platform::LongList rules = catalogue::problemList(rowsLeftBehind(params().table, params().columns, stored, {}));
    if (!rules.text.isEmpty())
        question += QStringLiteral("\n") + leftBehindHeading(params().table, QStringLiteral("清空")) + rules.text;
    if (platform::dialogs().msgBoxDetails(question, rules.details, platform::MsgButtons::YesNo,
                                          platform::MsgIcon::Question, QStringLiteral("清空提示"))
        != platform::MsgAnswer::Yes)
        return;
    Module1::ExecuteSql(QStringLiteral("delete from 组合科目"));
    session::school().reloadRules();
    mf1();
}


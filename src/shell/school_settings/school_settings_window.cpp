/*
 * Shows and saves the two fields of 学校设置. The constructor builds the boxes and fills them from the
 * table; saving first refuses an empty box, then replaces the stored contents inside one
 * transaction. After the update has been tried, the boxes are filled from the table again, whether
 * or not it succeeded.
 */
#include "school_settings_window.h"

#include "controls/image_button.h"
#include "datastore/database.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "shell/common/twips_place.h"
#include "shell/common/main_window_link.h"

using shell::twips::setPlace;

namespace {

chrome::FrameOptions frameOptions()
{
    chrome::FrameOptions o;
    o.title = QStringLiteral("用户设置");
    o.widthTwips = 5400;
    o.heightTwips = 3150;
    o.panelWidthTwips = 5100;
    o.skinLines = chrome::SkinLines::FirstOnly;
    o.designBackground = 0x747474;
    return o;
}

} // namespace

D3设置::D3设置(QWidget *owner) : chrome::FramedWindow(frameOptions(), owner)
{
    const QFont font = platform::uiFont(QStringLiteral("宋体"), 10.5);
    // One line: a caption and its box.
    auto line = [&](QLabel *&label, QLineEdit *&box, const QString &labelName, const QString &boxName,
                    const QString &caption, int top) {
        label = new QLabel(caption, P1);
        label->setObjectName(labelName);
        label->setFont(font);
        // The caption starts 60 twips below the top of its box: with top 300 it spans 360 to 660
        // beside a box from 300 to 690.
        setPlace(label, 360, top + 60, 1080, 300);
        box = new QLineEdit(P1);
        box->setObjectName(boxName);
        box->setFont(font);
        setPlace(box, 1500, top, 3240, 390);
    };
    // The numbers cross here: Label1 belongs to Text2 (单位) and Label2 to Text1 (学期).
    line(Label1, Text2, QStringLiteral("Label1"), QStringLiteral("Text2"), QStringLiteral("单位名称:"), 300);
    line(Label2, Text1, QStringLiteral("Label2"), QStringLiteral("Text1"), QStringLiteral("排课学期:"), 900);

    Command1 = new Command(P1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->SetCaption(QStringLiteral("保  存"));
    setPlace(Command1, 1860, 1620, 1380, 450);
    QObject::connect(Command1, &Command::Click, this, [this] { Command1_Click(); });

    getname();
}

void D3设置::getname()
{
    auto rs = Module1::OpenRecordset(QStringLiteral("select * from 学校设置 order by rowid"));
    if (!rs)
        return;
    // Each row overwrites the boxes, so with several rows the one with the highest rowid stays. An
    // empty table leaves the boxes as they are.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        Text1->setText(rs->Text(QStringLiteral("学期")));
        Text2->setText(rs->Text(QStringLiteral("单位")));
    }
}

void D3设置::Command1_Click()
{
    if (Text2->text().isEmpty()) {
        platform::dialogs().msgBox(QStringLiteral("请录入贵单位名称!"));
        return;
    }
    if (Text1->text().isEmpty()) {
        platform::dialogs().msgBox(QStringLiteral("请设置排课学期时间"));
        return;
    }
    // The old row is removed before the new one is written: both in one transaction,
    // so that a write that fails leaves the stored settings as they were.
    if (!Module1::BeginTrans())
        return;
    // Returns void, which lets the failure paths below write "return rollback();".
    auto rollback = [] { Module1::RollbackTrans(); };
    if (!Module1::ExecuteSql(QStringLiteral("delete from 学校设置 ")))
        return rollback();
    // Opened after the delete and in the same transaction, so it is expected to hold no row and
    // AddNew starts the new one.
    auto rs = Module1::OpenRecordset(QStringLiteral("select * from 学校设置 where 编号"));
    if (!rs)
        return rollback();
    if (rs->RecordCount() == 0)
        rs->AddNew();
    Text1->setFocus();
    rs->SetField(QStringLiteral("学期"), Text1->text());
    Text2->setFocus();
    rs->SetField(QStringLiteral("单位"), Text2->text());
    // The commit is tried only when the update succeeded; a failure of either goes to the branch
    // that rolls back.
    if (rs->Update() && Module1::CommitTrans()) {
        // The main window shows the name only once it is stored.
        if (QLabel *unit = shell::mainWindowLabel(QStringLiteral("Label12")))
            unit->setText(Text2->text());
    } else {
        // The reason is fetched before the rollback. The recordset's own error comes first; when
        // it has none, as when the commit is what failed, the connection's error is used.
        const QString reason = rs->LastError().isEmpty() ? Module1::DbConnection().lastError() : rs->LastError();
        platform::dialogs().msgBox(QStringLiteral("Error:") + reason, platform::MsgButtons::OK,
                                   platform::MsgIcon::Exclamation, QStringLiteral("出错啦!"));
        rollback();
    }
    // The recordset is released before getname() opens another one on the same table.
    rs.reset();
    // After a rollback this puts the stored values back in place of what was typed.
    getname();
}

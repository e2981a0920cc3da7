#pragma once
// D1导入所有: check a basic-data workbook, then import the ticked sheets of that
// workbook into Database.db in one step. The check panel covers the import controls
// until a check finds no problem (warnings are shown beside the import); 检查数据
// stays on both, and a check that then finds problems covers the import again.

#include "shell/chrome/framed_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

class ProgressBar;
namespace platform {
class WorkbookReader;
}

class D1导入所有 : public chrome::FramedWindow {
public:
    explicit D1导入所有(QWidget *owner = nullptr);

    // Check panel
    QWidget *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command4 = nullptr; // "检查数据", over the check panel and the import controls
    ProgressBar *ProgressBar2 = nullptr;
    QFrame *Line1 = nullptr;

    // Import controls beneath it
    QWidget *importControls = nullptr;
    QFrame *Shape1 = nullptr;
    QFrame *Shape2 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr, *Check5 = nullptr,
              *Check6 = nullptr, *Check7 = nullptr, *Check8 = nullptr, *Check9 = nullptr;
    QPushButton *Command1 = nullptr; // "全 选"
    QPushButton *Command2 = nullptr; // "反 选"
    ProgressBar *ProgressBar1 = nullptr;
    QLineEdit *Textdizu = nullptr;
    QPushButton *Command3 = nullptr; // "打开导入"

    QPlainTextEdit *TxtMessage = nullptr;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // The check boxes in the order of the sheets they select.
    QList<QCheckBox *> sheetBoxes() const;
    // The names of the ticked sheets, in import order.
    QStringList tickedSheets() const;
    bool busy() const { return busy_; }

protected:

private:
    void setBusy(bool busy);
    void showMessage(const QString &text);
    // The import controls after a passing check, else the check panel.
    void showImportControls(bool shown);
    // Asks for a workbook and shows the answer (blank when cancelled) in the box.
    QString askWorkbook(QLineEdit *pathBox);
    // Opens it, telling the user when it cannot be read.
    bool openWorkbook(platform::WorkbookReader &book, const QString &path);

    bool busy_ = false;
    int wide_ = 0; // twips: the width of the panels' contents
    // The workbook of the last passing check, which 打开导入 imports.
    std::shared_ptr<const platform::WorkbookReader> checked_;
};

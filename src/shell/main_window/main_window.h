#pragma once
// The program's home window: image menus that open every other window by name, the
// school name, version and skin picture, the automatic backup at start, and the
// hover and progress effects.

#include <QLabel>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <unordered_map>
#include <vector>

class png;
class ProgressBar;

class 主界面 : public QWidget {
public:
    explicit 主界面(QWidget *owner = nullptr);

    enum class Tab { BasicData, Conditions, Schedule, Timetable };

    // Tab strip and hints
    QLabel *Label16 = nullptr; // "基础数据"
    QLabel *Label18 = nullptr; // "条件设置"
    QLabel *Label19 = nullptr; // "自动排课"
    QLabel *Label1 = nullptr;  // "课表查询"
    QLabel *Label25 = nullptr;
    png *png14 = nullptr;      // tab marker
    QLabel *Label21 = nullptr; // hint of "自动排课"
    QLabel *Label17 = nullptr; // hint of "课表查询"

    // Item groups: caption (clickable), description, icon
    std::vector<QLabel *> jbsj, Lab1;
    std::vector<png *> png1;
    std::vector<QLabel *> pktj, Lab2;
    std::vector<png *> png2;
    std::vector<QLabel *> zbpk, Lab3;
    std::vector<png *> png3;

    // Tools row, statistics
    QLabel *Label23 = nullptr;
    QMap<int, png *> jwgj;     // 3 to 6
    QMap<int, QLabel *> La20;  // 1, 4, 5, 6
    std::vector<QLabel *> jbqk;
    png *png7 = nullptr, *png8 = nullptr, *png9 = nullptr;

    // Work-area icons and their marker
    png *png11 = nullptr, *png19 = nullptr, *png12 = nullptr;
    QLabel *Label5 = nullptr, *Label20 = nullptr, *Label14 = nullptr;
    png *pj03 = nullptr;

    // Link grid, template links, update notice
    QMap<int, png *> P1; // 2 to 5
    QLabel *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr;
    QLabel *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLabel *xxtz = nullptr;

    // Status line
    QLabel *Label12 = nullptr; // school name
    ProgressBar *ProgressBar1 = nullptr;
    QLabel *Label13 = nullptr;
    QLabel *Label15 = nullptr; // version

    // Title buttons: normal picture, hover picture above it
    png *gf01 = nullptr, *gf02 = nullptr, *hf01 = nullptr, *hf02 = nullptr;
    png *zx1 = nullptr, *zx2 = nullptr, *gb1 = nullptr, *gb2 = nullptr;

    // Hover frames and the backgrounds that hide them
    QWidget *pj1 = nullptr, *pj = nullptr, *pj2 = nullptr;
    png *pj02 = nullptr, *pj04 = nullptr;
    png *png4 = nullptr, *png5 = nullptr, *png20 = nullptr;

    QTimer *Timer1 = nullptr; // title-button hover, every 10 ms
    QTimer *Timer2 = nullptr; // progress animation

    void getname();
    Tab currentTab() const { return tab_; }

    // The background picture (the skin chooser replaces it).
    void SetPicture(const QPixmap &picture);
    const QPixmap &Picture() const { return picture_; }

    // Tabs
    void Label16_Click();
    void Label18_Click();
    void Label19_Click();
    void Label1_Click();
    // Menu entries
    void jbsj_Click(int index);
    void pktj_Click(int index);
    void zbpk_Click(int index);
    void jwgj_Click(int index);
    void jbqk_Click(int index);
    void png11_Click();
    void png12_Click();
    void png19_Click();
    void P1_Click(int index);
    // The template links open a copy of the program's own template workbook.
    void Label2_Click();
    void Label3_Click();
    void Label4_Click();
    void gf02_Click();
    void hf02_Click();
    void zx2_Click();
    void gb2_Click();

    // Hover and progress effects
    void Timer1_Timer();
    void Timer2_Timer();
    // Lights the hover picture of every title button under the cursor (screen pixels).
    void updateTitleHover(const QPoint &cursor);
    void jbsj_MouseMove(int index);
    void pktj_MouseMove(int index);
    void zbpk_MouseMove(int index);
    void P1_MouseMove(int index);
    void jwgj_MouseMove(int index);
    void png4_MouseMove();
    void png5_MouseMove();
    void png20_MouseMove();
    void Form_MouseMove();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildTabs();
    void buildItems();
    void buildTools();
    void buildRightColumn();
    void buildStatusAndTitle();
    void buildFrames();
    QLabel *label(const QString &name, const QString &text, int left, int top, int width, int height);
    png *image(const QString &name, const QString &picture, int left, int top, int width, int height);
    void onClick(QWidget *w, std::function<void()> handler);
    void onMove(QWidget *w, std::function<void()> handler);

    void Form_Load();
    void loadSkinPicture();
    void selectTab(Tab tab, QLabel *caption);
    void timetableEntry(int index);
    QWidget *open(const QString &name);
    void placeBelowTitleButtons(QWidget *w);
    void followPointer(QWidget *frame, QWidget *entry, int topOffset, int leftOffset);

    Tab tab_ = Tab::BasicData;
    QPixmap picture_;
    bool centred_ = false;
    bool dragging_ = false;
    QPoint dragOffset_;
    std::unordered_map<QObject *, std::function<void()>> clicks_;
    std::unordered_map<QObject *, std::function<void()>> moves_;
};

namespace shell {
// The update check of the link "更新": true when a newer version was found. Until
// one is installed nothing newer is ever found.
void setUpdateCheck(std::function<bool(主界面 &)> check);
bool checkForUpdate(主界面 &window);
} // namespace shell

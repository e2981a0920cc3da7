#include "web_windows.h"

#include "controls/image_button.h"
#include "datastore/ini.h"
#include "platform/net/web_view.h"
#include "platform/shell.h"
#include "shell/common/main_window_link.h"
#include "shell/common/site_address.h"
#include "shell/common/twips_place.h"
#include "program_ownership.h"
#include "update_check.h"

#include <QPointer>
#include <QUrl>

using shell::twips::setPlace;

namespace {

chrome::FrameOptions frame(const QString &title, int width, int height)
{
    chrome::FrameOptions o;
    o.title = title;
    o.widthTwips = width;
    o.heightTwips = height;
    o.hasPanel = false;
    return o;
}

QUrl page(const QString &path) { return QUrl(settings::siteUrl() + path); }

// Shows a page of the site; with no site address, says so instead of trying.
void showPage(platform::WebView *view, const QString &path)
{
    if (shell::site::unset())
        view->setPlainText(shell::site::unsetText());
    else
        view->Navigate(page(path));
}

QWidget *panel(QWidget *parent, int left, int top, int width, int height)
{
    auto *p = new QWidget(parent);
    p->setObjectName(QStringLiteral("Picture1"));
    chrome::fillBackground(p, 0xFFFFFF);
    setPlace(p, left, top, width, height);
    return p;
}

// Places the page view so that its own border lies outside the panel.
void fitView(QWidget *view, const QWidget *panel, int extraWidthTwips, int extraHeightTwips)
{
    const QRect inner = shell::twips::place(panel);
    setPlace(view, -30, -30, inner.width() + extraWidthTwips, inner.height() + extraHeightTwips);
}

Command *button(QWidget *parent, const QString &name, const QString &caption, int left, int top)
{
    auto *c = new Command(parent);
    c->setObjectName(name);
    c->SetCaption(caption);
    setPlace(c, left, top, 1320, 420);
    return c;
}

} // namespace

升级::升级(QWidget *owner) : chrome::FramedWindow(frame(QStringLiteral("软件更新"), 10200, 7800), owner)
{
    QString version;
    if (QLabel *shown = shell::mainWindowLabel(QStringLiteral("Label15")))
        version = shown->text();
    Label1 = new QLabel(QStringLiteral("您现在使用的版本是： ") + version, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: white;"));
    setPlace(Label1, 240, 600, 4800, 300);
    using namespace shell::update;
    Label2 = new QLabel(updateAdvice(programOwnership(programFile())), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: white;"));
    setPlace(Label2, 240, 960, 4800, 300);

    Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("升级日志"), 5400, 600);
    Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("返回升级"), 6960, 600);
    Command3 = button(this, QStringLiteral("Command3"), QStringLiteral("进入官网"), 8520, 600);
    QObject::connect(Command1, &Command::Click, this, [this] { Command1_Click(); });
    QObject::connect(Command2, &Command::Click, this, [this] { Command2_Click(); });
    QObject::connect(Command3, &Command::Click, this, [this] { Command3_Click(); });

    Picture1 = panel(this, 120, 1380, 9960, 6300);
    Web1 = new platform::WebView(Picture1);
    Web1->setObjectName(QStringLiteral("Web1"));
    fitView(Web1, Picture1, 60, 60);

    Timer1 = new QTimer(this);
    Timer1->setInterval(2000);
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    const bool saidEnough = shell::update::takeCheckSaidEnough();
    showPage(Web1, QStringLiteral("/岚序升级/Ui.html"));
    // After a check whose message a repeat would only repeat, the window does not ask again.
    if (!saidEnough && !shell::site::unset())
        Timer1->start();
}

void 升级::Command1_Click() { showPage(Web1, QStringLiteral("/岚序升级/sj.html")); }
void 升级::Command2_Click() { showPage(Web1, QStringLiteral("/岚序升级/Ui.html")); }

void 升级::Command3_Click()
{
    if (shell::site::unset())
        Web1->setPlainText(shell::site::unsetText());
    else
        platform::shell().openUrl(page(QStringLiteral("/lvmo/index.html")));
}
void 升级::Timer1_Timer()
{
    shell::update::checkWithMainWindow();
    // One message for a site that cannot be read, a malformed notice or a program that
    // cannot update itself, not one every two seconds.
    if (shell::update::takeCheckSaidEnough())
        Timer1->stop();
}

void 升级::resizeEvent(QResizeEvent *event)
{
    chrome::FramedWindow::resizeEvent(event);
    if (Web1)
        fitView(Web1, Picture1, 60, 60);
}

D5在线交流::D5在线交流(QWidget *owner) : chrome::FramedWindow(frame(QStringLiteral("意见反馈"), 9600, 7200), owner)
{
    Picture1 = panel(this, 120, 540, 9360, 6540);
    WebBrowser1 = new platform::WebView(Picture1);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // Wider than the panel by its outer width + 320 twips, so its scroll bar lies outside.
    fitView(WebBrowser1, Picture1, 320, 20);
    openFeedbackForm();
}

// The feedback page is a form, which the page view cannot draw: the desktop's browser
// shows it, and the window says where it went. The browser's opener is watched, so
// that a browser which does not come up is told, with the address to open by hand.
void D5在线交流::openFeedbackForm()
{
    if (shell::site::unset()) {
        WebBrowser1->setPlainText(shell::site::unsetText());
        return;
    }
    const QUrl form = page(QStringLiteral("/QQ"));
    const auto sayNotOpened = [view = QPointer<platform::WebView>(WebBrowser1), form] {
        if (view)
            view->setPlainText(QStringLiteral("无法打开浏览器。请在浏览器中打开下面的地址,填写并提交意见反馈表:\n\n")
                               + form.toString());
    };
    if (platform::shell().showUrl(form, sayNotOpened))
        WebBrowser1->setPlainText(QStringLiteral("意见反馈表已在浏览器中打开,请在浏览器中填写并提交。\n\n地址: ")
                                  + form.toString());
    else
        sayNotOpened();
}

void D5在线交流::resizeEvent(QResizeEvent *event)
{
    chrome::FramedWindow::resizeEvent(event);
    if (WebBrowser1)
        fitView(WebBrowser1, Picture1, 320, 20);
}

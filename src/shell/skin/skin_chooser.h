#pragma once
// The skin chooser: four swatches; a click sets the main window's picture at once
// and stores the choice for the frames of windows opened later.

#include <QLabel>
#include <QWidget>
#include <array>

class D换肤 : public QWidget {
public:
    explicit D换肤(QWidget *owner = nullptr);

    QLabel *Label1 = nullptr;  // title strip
    QLabel *Label6 = nullptr;  // "换肤"
    QLabel *LABgb = nullptr;   // close mark
    std::array<QLabel *, 4> swatches{}; // Label2 .. Label5
    QWidget *Shape1 = nullptr; // marker on the current skin's swatch
    QWidget *Line1 = nullptr;
    QLabel *Label7 = nullptr;  // "了解更多..."

    void swatchClick(int skin); // skin 1 to 4
    void Label7_Click();
    bool closeMarkHot() const { return closeHot_; }
    QColor stripColour() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void setStripColour(std::uint32_t colour);
    void setCloseMarkHot(bool hot);
    void sayNotChanged(const QString &what, const QString &rawError);

    bool closeHot_ = false;
};

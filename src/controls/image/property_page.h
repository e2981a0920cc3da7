#pragma once
// The image control's design-time property page: a preview of the selected control's
// picture, "打开图片" to choose a PNG or APNG file, "删除图片" to remove it, and applying
// the choice to the first selected control.

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class png;

class ppPage : public QDialog {
public:
    explicit ppPage(QWidget *parent = nullptr);

    // The designer's selection changed (the first control is the one shown and changed).
    void SelectionChanged(const QList<png *> &selected);
    // Applies the page to the first selected control when something was changed.
    void ApplyChanges();
    bool changed() const { return changed_; }

    png *png1;
    QPushButton *cmdOpen;
    QPushButton *cmdClear;
    QLabel *lblWarn[2];
    QString SelectedFile;

private:
    void cmdOpen_Click();
    void cmdClear_Click();
    QString ShowOpenDialog(const QString &title);

    QList<png *> selected_;
    bool changed_ = false;
};

#pragma once
// The modal About dialog: title and version, the author's texts and three
// links. It draws and forwards mouse moves and clicks to AboutLinks.
#include <array>
#include <iterator>

#include <QDialog>

#include "app/about_links.h"
#include "app/shell.h"
#include "frontends/qt/desktop/message_box.h"

class QLabel;
class QPushButton;

namespace klavion::about {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(app::Shell& shell, QWidget* parent = nullptr);

    QLabel* versionLabel() const { return lblApp_; }
    QLabel* link(int index) const { return lblWeb_.at(index); }
    QLabel* iconLabel() const { return img1_; }
    QPushButton* okButton() const { return cmdOK_; }
    const app::AboutLinks& links() const { return links_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void Build();
    void Load();
    void Centre();
    QWidget* WidgetOf(const app::AboutElement& element) const;

    desktop::QtMessageBoxes boxes_;
    app::AboutLinks links_;
    QLabel* lblApp_ = nullptr;
    QLabel* img1_ = nullptr;
    std::array<QLabel*, 3> lblWeb_{};
    QPushButton* cmdOK_ = nullptr;
    std::array<QLabel*, std::size(app::about::Texts)> texts_{};  // by index in Texts
    bool centredOnFrame_ = false;
};

// The banner's click: builds a new dialog, shows it modally and returns
// once it has closed.
void OpenAboutDialog(app::Shell& shell, QWidget* parent);

}  // namespace klavion::about

#pragma once
// A 3D panel: a filled rectangle with an outer bevel (none, inset or raised)
// and an optional caption, and a 3D frame around a group of controls.
#include <QFrame>
#include <QString>
#include <QWidget>

namespace klavion::widgets {

enum class Bevel { None = 0, Inset = 1, Raised = 2 };

class Panel3D : public QWidget {
    Q_OBJECT
public:
    explicit Panel3D(QWidget* parent = nullptr);

    void setBevelOuter(Bevel bevel);
    Bevel bevelOuter() const { return bevel_; }
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    // Where the caption sits: the middle, or centred along the bottom edge.
    void setCaptionAtBottom(bool atBottom);
    void setBackColor(const QColor& color);
    void setForeColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Bevel bevel_ = Bevel::Raised;
    QString caption_;
    bool captionAtBottom_ = false;
    QColor back_ = Qt::lightGray;
    QColor fore_ = Qt::black;
};

class Frame3D : public QWidget {
    Q_OBJECT
public:
    explicit Frame3D(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace klavion::widgets

#include "frontends/qt/widgets/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "frontends/qt/widgets/horizontal_scroll_bar.h"
#include "frontends/qt/widgets/panel3d.h"
#include "frontends/qt/widgets/picture_box.h"

namespace klavion::widgets {

namespace {

constexpr const char* LinkProperty = "klavionLink";
constexpr const char* KeyProperty = "klavionKey";
// A key lit by the MIDI input carries this property.
constexpr const char* LitProperty = "klavionInputLit";

// A press through the accessibility interface is a left click on the
// widget's middle, so it takes the mouse's own way.
void Click(QWidget* widget)
{
    const QPointF middle = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(middle);
    QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

class PressableAccessible : public QAccessibleWidget {
public:
    PressableAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            Click(widget());
    }
};

// A key of the keyboard: a button named by the note it sounds, pressed while
// it is drawn flat or lit by the input.
class KeyAccessible : public QAccessibleWidget {
public:
    explicit KeyAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = static_cast<const Panel3D*>(widget())->bevelOuter() == Bevel::None ||
                        widget()->property(LitProperty).toBool();
        return state;
    }
};

// A bar as a slider whose value reads as its label shows it (channel 14 for
// channel index 13).
class BarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit BarAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(currentValue().toInt());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return Bar()->value() + Bar()->ShownOffset(); }
    void setCurrentValue(const QVariant& value) override { Bar()->setValue(value.toInt() - Bar()->ShownOffset()); }
    QVariant maximumValue() const override { return Bar()->maximum() + Bar()->ShownOffset(); }
    QVariant minimumValue() const override { return Bar()->minimum() + Bar()->ShownOffset(); }
    QVariant minimumStepSize() const override { return Bar()->singleStep(); }

private:
    HorizontalScrollBar* Bar() const { return static_cast<HorizontalScrollBar*>(widget()); }
};

QAccessibleInterface* Interface(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    if (className == HorizontalScrollBar::staticMetaObject.className())
        return new BarAccessible(widget);
    if (className == PictureBox::staticMetaObject.className())
        return new PressableAccessible(widget, QAccessible::Button);
    if (widget->property(LinkProperty).toBool())
        return new PressableAccessible(widget, QAccessible::Link);
    if (className == Panel3D::staticMetaObject.className() && widget->property(KeyProperty).toBool())
        return new KeyAccessible(widget);
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(Interface);
    installed = true;
}

void MarkAsLink(QWidget* label)
{
    label->setProperty(LinkProperty, true);
    // Setting the label's text made it a plain label's interface while a
    // screen reader listens; dropped, the next one asked for is ours.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void MarkAsKey(QWidget* key)
{
    // Marked as soon as it is made, before anything asks for its interface.
    key->setProperty(KeyProperty, true);
}

void MarkKeyLit(QWidget* key, bool lit)
{
    if (key->property(LitProperty).toBool() == lit)
        return;
    key->setProperty(LitProperty, lit);
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        changed.pressed = true;
        QAccessibleStateChangeEvent event(key, changed);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace klavion::widgets

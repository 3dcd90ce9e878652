#include "app/accessible_interfaces.h"

#include "app/widgets/captioned_panel.h"
#include "app/widgets/check_pager.h"
#include "app/widgets/html_label.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QTabBar>

namespace zarnex {

namespace {

// A label that takes the focus and answers Space and Enter: a push button.
class ActivatableLabelInterface : public QAccessibleWidget {
public:
    explicit ActivatableLabelInterface(HtmlLabel* label)
        : QAccessibleWidget(label, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction())
            static_cast<HtmlLabel*>(widget())->activate();
        else
            QAccessibleWidget::doAction(action);
    }
};

// The tab bar of a check pager: its children are the step boxes on the tabs
// (Qt's own tab bar leaves them out), its name the step shown.
class StepTabBarInterface : public QAccessibleWidget {
public:
    explicit StepTabBarInterface(QTabBar* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList) {}

    QString text(QAccessible::Text t) const override {
        const auto* bar = static_cast<const QTabBar*>(widget());
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return bar->tabText(bar->currentIndex());
        return QAccessibleWidget::text(t);
    }
};

// A list box that is named by its label and says its entry as its value.
// (Qt's own list box on Linux gives its entry as its name too, so that a
// screen reader hears "automatic" instead of "Number of digits".)
class ListBoxInterface : public QAccessibleWidget {
public:
    explicit ListBoxInterface(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return box()->currentText();
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }

    // The one child is the list that drops down.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == box()->view() ? 0 : -1;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view()->isVisible();
        return s;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* WindowInterfaces(const QString& className, QObject* object) {
    if (className == QLatin1String("zarnex::CaptionedPanel"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    if (className == QLatin1String("zarnex::HtmlLabel")) {
        auto* label = static_cast<HtmlLabel*>(object);
        if (label->focusPolicy() & Qt::TabFocus)
            return new ActivatableLabelInterface(label);
        return nullptr;
    }
    if (className == QLatin1String("QComboBox") && !static_cast<QComboBox*>(object)->isEditable())
        return new ListBoxInterface(static_cast<QComboBox*>(object));
    if (className == QLatin1String("QTabBar") && qobject_cast<CheckPager*>(object->parent()))
        return new StepTabBarInterface(static_cast<QTabBar*>(object));
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(WindowInterfaces);
}

} // namespace zarnex

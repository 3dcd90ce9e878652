/*
 * Moves single option values between a panel's widgets and OptionValue variants, choosing by the
 * type of the widget found by object name below a root. More than one name means a radio group
 * whose value is the position of its checked button.
 */
#include "app/wizard/option_controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace zarnex {

bool ShowInControl(QWidget* root, const QStringList& controls, const OptionValue& value) {
    if (controls.size() > 1) {
        // The value must hold an int here; std::get throws otherwise. An index outside the names,
        // such as 2 for two buttons, checks nothing and returns false.
        const int index = std::get<int>(value);
        auto* button = index >= 0 && index < controls.size()
                           ? root->findChild<QAbstractButton*>(controls.at(index))
                           : nullptr;
        if (button)
            button->setChecked(true);
        return button != nullptr;
    }
    QWidget* w = root->findChild<QWidget*>(controls.value(0));
    // Types are tried from the most specific down to the generic button; any other widget found
    // falls through to its checked property.
    if (auto* field = qobject_cast<QLineEdit*>(w))
        field->setText(std::get<QString>(value));
    else if (auto* number = qobject_cast<QSpinBox*>(w))
        number->setValue(std::get<int>(value));
    else if (auto* list = qobject_cast<QComboBox*>(w))
        list->setCurrentIndex(std::get<int>(value));
    else if (auto* box = qobject_cast<QAbstractButton*>(w))
        box->setChecked(std::get<bool>(value));
    else if (w) // a step page: its tab's check box
        w->setProperty("checked", std::get<bool>(value));
    return w != nullptr;
}

std::optional<OptionValue> ValueOfControl(const QWidget* root, const QStringList& controls, int min,
                                          int max) {
    if (controls.size() > 1) {
        for (int i = 0; i < controls.size(); ++i)
            if (const auto* button = root->findChild<QAbstractButton*>(controls.at(i)))
                if (button->isChecked())
                    return i;
        // No checked button yields no value, so ReadControls keeps the built-in default for that
        // option.
        return std::nullopt;
    }
    const QWidget* w = root->findChild<QWidget*>(controls.value(0));
    if (const auto* field = qobject_cast<const QLineEdit*>(w))
        return field->text();
    if (const auto* number = qobject_cast<const QSpinBox*>(w))
        return number->value();
    if (const auto* list = qobject_cast<const QComboBox*>(w))
        return std::clamp(list->currentIndex(), min, max);
    if (const auto* box = qobject_cast<const QAbstractButton*>(w))
        return box->isChecked();
    if (w)
        return w->property("checked").toBool();
    return std::nullopt;
}

} // namespace zarnex

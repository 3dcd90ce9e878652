#pragma once

#include "settings/option_schema.h"

#include <optional>

class QWidget;

namespace zarnex {

// Puts a value into the control named by the row's object names, below root:
// a check box or a step page (a switch), a text field, a number field, a list
// (the place of its item) or radio buttons (one per value). False when root
// holds no such control.
bool ShowInControl(QWidget* root, const QStringList& controls, const OptionValue& value);
// The value a control shows; a list's place is kept within [min, max].
std::optional<OptionValue> ValueOfControl(const QWidget* root, const QStringList& controls, int min,
                                          int max);

// Puts the options of a mode into the controls of its panel.
template <typename Options> void LoadControls(QWidget* root, const Options& options) {
    for (const OptionRow<Options>& row : OptionSchema<Options>())
        if (!row.controls.isEmpty())
            ShowInControl(root, row.controls, row.get(options));
}

// The controls of a mode's panel as its options; an option without a control
// keeps its built-in default.
template <typename Options> Options ReadControls(const QWidget* root) {
    Options options;
    for (const OptionRow<Options>& row : OptionSchema<Options>())
        if (!row.controls.isEmpty())
            if (const std::optional<OptionValue> v =
                    ValueOfControl(root, row.controls, row.min, row.max))
                row.set(options, *v);
    return options;
}

} // namespace zarnex

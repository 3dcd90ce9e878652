#include "app/accessible_names.h"

#include "app/widgets/captioned_panel.h"
#include "app/widgets/check_pager.h"
#include "i18n/message_table.h"
#include "i18n/plain_text.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <optional>
#include <vector>

namespace zarnex {

namespace {

// In object names "*" stands for each mode's word.
constexpr const char* kModeWords[] = {"Number", "Date", "Tag", "Individual"};

struct NamedBy {
    const char* control;
    // Widgets whose texts, joined by blanks, name the control.
    std::vector<const char*> labels;
    // A message that tells the control from its neighbour of the same label.
    std::optional<Msg> suffix = std::nullopt;
    // A message that says what the control takes.
    std::optional<Msg> description = std::nullopt;
};

// clang-format off
const std::vector<NamedBy>& NameTable() {
    static const std::vector<NamedBy> table = {
        // Page 1: the tree, by the request above it.
        {"JamShellTree*1", {"HTMLabel*1Select"}},
        {"AdvWiiProgressBar*1Wait", {"HTMLabel*1Wait"}},
        // The file name block of page 2.
        {"AdvEdit*2FilenameNew", {"RadioButton*2FilenameNew"}},
        {"AdvEdit*2FilenameReplaceOld", {"RadioButton*2FilenameReplace"}},
        {"AdvEdit*2FilenameReplaceNew", {"RadioButton*2FilenameReplace", "Label*2FilenameReplace"}},
        {"AdvEdit*2FilenameAddFront", {"RadioButton*2FilenameAdd"}, Msg::AccessibleAddFront},
        {"AdvEdit*2FilenameAddEnd", {"RadioButton*2FilenameAdd"}, Msg::AccessibleAddEnd},
        {"ComboBox*2FilenameConvert", {"RadioButton*2FilenameConvert"}},
        // The placement of the number, the date or the tags.
        {"AdvEditNumber2NumberSeparator", {"CheckBoxNumber2NumberSeparator"}},
        {"ComboBoxNumber2NumberClamp", {"CheckBoxNumber2NumberClamp"}},
        {"AdvEditDate2DateSeparator", {"CheckBoxDate2DateSeparator"}},
        {"ComboBoxDate2DateClamp", {"CheckBoxDate2DateClamp"}},
        {"AdvEditTag2TagsSeparator", {"CheckBoxTag2TagsSeparator"}},
        {"ComboBoxTag2TagsClamp", {"CheckBoxTag2TagsClamp"}},
        // Numbering.
        {"ComboBoxNumber2NumberNumbers", {"LabelNumber2NumberNumbers"}},
        {"AdvEditNumber2NumberNumbers", {"LabelNumber2NumberNumbers"}},
        {"AdvEditNumber2NumberStart", {"CheckBoxNumber2NumberStart"}},
        // Dating and Tagging: the source and the template.
        {"ComboBoxDate2Date", {"LabelDate2Date"}},
        {"AdvEditDate2DateFormat", {"LabelDate2DateFormat"}},
        {"AdvEditTag2TagsFormat", {"LabelTag2TagsFormat"}},
        // Individual.
        {"AdvEditIndividual2NewFilename", {"AdvOfficePageIndividual2New"}, std::nullopt,
         Msg::AccessibleTemplateField},
        {"ComboBoxIndividual2NewTags2Base", {"LabelIndividual2NewTags2Base"}},
        {"AdvEditIndividual2ReplaceOld", {"LabelIndividual2ReplaceOld"}},
        {"AdvEditIndividual2ReplaceNew", {"LabelIndividual2ReplaceNew"}},
        {"ComboBoxIndividual2ReplaceCount", {"LabelIndividual2ReplaceCount"}},
        {"ComboBoxIndividual2ConvertApply", {"LabelIndividual2ConvertApply"}},
        {"AdvEditIndividual2Remove", {"LabelIndividual2Remove"}},
        {"AdvEditIndividual2RemoveFrom", {"CheckBoxIndividual2RemoveFrom"}},
        {"AdvEditIndividual2RemoveTo", {"CheckBoxIndividual2RemoveTo"}},
        // The clock shift of Dating and Individual: "Camera clock: days".
        {"SpinBox*2ShiftDays", {"Label*2Shift", "Label*2ShiftDays"}},
        {"SpinBox*2ShiftHours", {"Label*2Shift", "Label*2ShiftHours"}},
        {"SpinBox*2ShiftMinutes", {"Label*2Shift", "Label*2ShiftMinutes"}},
        // The presets panel of the settings page.
        {"ComboBoxSettingsPresets", {"AdvSmoothPanelSettingsPresets"}},
        {"AdvEditSettingsPresetName", {"AdvSmoothPanelSettingsPresets", "AdvEditSettingsPresetName"}},
        // Page 3 and the Result page.
        {"ComboBox*3Sort", {"Label*3Sort"}},
        {"AdvListView*3Preview", {"AdvSmoothPanel*3"}},
        {"AdvWiiProgressBar*3Wait", {"HTMLabel*3Wait"}},
        {"AdvListView*Result", {"Label*ResultTitle"}, Msg::AccessibleResultList},
        {"AdvWiiProgressBar*ResultWait", {"HTMLabel*ResultStep"}},
    };
    return table;
}
// clang-format on

// The words a widget shows, as a screen reader should say them.
QString ShownText(const QObject* o) {
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(o))
        text = button->text();
    else if (const auto* label = qobject_cast<const QLabel*>(o))
        text = label->textFormat() == Qt::PlainText ? label->text() : PlainText(label->text());
    else if (const auto* panel = qobject_cast<const CaptionedPanel*>(o))
        text = panel->caption();
    else if (const auto* page = qobject_cast<const CheckPage*>(o))
        text = page->caption();
    else if (const auto* field = qobject_cast<const QLineEdit*>(o))
        text = field->placeholderText(); // a field that names itself by its hint
    text.remove(u'&');
    text = text.simplified();
    while (text.endsWith(u':') || text.endsWith(u'.'))
        text.chop(1);
    return text;
}

void NameOne(QWidget* root, const NamedBy& row, const QString& word, const MessageTable& messages) {
    const auto find = [&](const char* pattern) {
        return root->findChild<QWidget*>(QString::fromLatin1(pattern).replace(u'*', word));
    };
    QWidget* control = find(row.control);
    if (control == nullptr)
        return;
    QStringList parts;
    for (const char* source : row.labels) {
        QWidget* label = find(source);
        if (label == nullptr)
            continue;
        parts.append(ShownText(label));
        // A label joined to its field: screen readers also read it as the
        // field's label (and Alt with its marked letter reaches the field).
        if (auto* l = qobject_cast<QLabel*>(label); l != nullptr && parts.size() == 1)
            l->setBuddy(control);
    }
    if (row.suffix)
        parts.append(messages.text(*row.suffix));
    parts.removeAll(QString());
    // A container that hands its focus on (the tree) names the control too.
    for (QWidget* named : {control, control->focusProxy()}) {
        if (named == nullptr)
            continue;
        if (!parts.isEmpty())
            named->setAccessibleName(parts.join(u' '));
        if (row.description)
            named->setAccessibleDescription(messages.text(*row.description));
    }
}

} // namespace

void NameControls(QWidget* root, const MessageTable& messages) {
    for (const NamedBy& row : NameTable()) {
        if (!QByteArray(row.control).contains('*')) {
            NameOne(root, row, QString(), messages);
            continue;
        }
        for (const char* word : kModeWords)
            NameOne(root, row, QString::fromLatin1(word), messages);
    }
}

} // namespace zarnex

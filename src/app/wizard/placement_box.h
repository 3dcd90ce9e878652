#pragma once

#include "naming/options.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace zarnex {

// Where the text a mode inserts goes: behind or before the name, with a
// separator and in clamps if wished. Object names are built from the mode's
// word and the inserted thing ("RadioButtonNumber2NumberBack",
// "CheckBoxTag2TagsClamp"); the captions name the inserted thing.
class PlacementBox : public QWidget {
    Q_OBJECT
public:
    struct Captions {
        QString back;  // "Nummerierung hinter Dateinamen anfügen"
        QString front; // "Nummerierung vor Dateinamen anfügen"
        QString clamp; // "Nummerierung einklammern"
    };

    // prefix: mode word + "2" + inserted word ("Number2Number", "Date2Date", "Tag2Tags").
    PlacementBox(const QString& prefix, const Captions& captions, QWidget* parent = nullptr);

    QRadioButton* backButton() const { return m_back; }
    QRadioButton* frontButton() const { return m_front; }
    QCheckBox* separatorBox() const { return m_useSeparator; }
    QLineEdit* separatorField() const { return m_separator; }
    QCheckBox* clampBox() const { return m_useClamps; }
    QComboBox* clampChoice() const { return m_clamps; }

signals:
    void changed();

private:
    QRadioButton* m_back;
    QRadioButton* m_front;
    QCheckBox* m_useSeparator;
    QLineEdit* m_separator;
    QCheckBox* m_useClamps;
    QComboBox* m_clamps;
};

} // namespace zarnex

#pragma once

#include "app/widgets/captioned_panel.h"
#include "naming/options.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace zarnex {

// The "file name" block that Numbering, Dating and Tagging share: keep the
// name, a new name, replace inside it, add around it, or convert its letter
// case. Object names carry the mode's word ("RadioButtonDate2FilenameNew").
// Only the checked choice decides which fields count; all stay editable.
class FilenameBlock : public CaptionedPanel {
    Q_OBJECT
public:
    // word: the mode's object word (Number, Date, Tag).
    explicit FilenameBlock(const QString& word, QWidget* parent = nullptr);

    QRadioButton* choiceButton(FilenameChoice choice) const;
    QLineEdit* newNameField() const { return m_new; }
    QLineEdit* replaceOldField() const { return m_replaceOld; }
    QLineEdit* replaceNewField() const { return m_replaceNew; }
    QLineEdit* addFrontField() const { return m_addFront; }
    QLineEdit* addEndField() const { return m_addEnd; }
    QComboBox* conversionBox() const { return m_convert; }
    QCheckBox* replaceRegexBox() const { return m_replaceRegex; }
    QCheckBox* makeUniqueBox() const { return m_makeUnique; }
    // A further choice of how names are made, below the others.
    void addBelow(QWidget* control);

signals:
    void changed();

private:
    QRadioButton* m_choices[5];
    QLineEdit* m_new;
    QLineEdit* m_replaceOld;
    QLineEdit* m_replaceNew;
    QLineEdit* m_addFront;
    QLineEdit* m_addEnd;
    QComboBox* m_convert;
    QCheckBox* m_replaceRegex;
    QCheckBox* m_makeUnique;
};

// Puts the file-name block and the mode's own panel side by side into owner,
// each half of the width whatever their contents ask for.
void PlaceBesideFilenameBlock(QWidget* owner, FilenameBlock* block, QWidget* panel);

} // namespace zarnex

/*
 * Declares the Individual options panel and exposes each of its controls through an accessor, so
 * code outside can drive or check them. Control pointers start null and are set while the
 * constructor builds the four pages through the private make*Page methods.
 */
#pragma once

#include "app/wizard/options_panel.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace zarnex {

class CheckPager;
class Tile;

// The Individual options: a pager of four steps, each switched on by the
// check box on its tab: a new name from a template with 27 placeholder
// tiles, replacing text, changing letter case and removing characters.
class IndividualOptionsPanel : public OptionsPanel {
    Q_OBJECT
public:
    // The values match the order in which the constructor adds the pages, so a Step is also a
    // pager index.
    enum Step { New = 0, Replace = 1, Convert = 2, Remove = 3 };

    explicit IndividualOptionsPanel(QWidget* parent = nullptr);

    void load(const ModeOptions& options) override;
    ModeOptions options() const override;
    void setMessageCaptions(const MessageTable& messages) override;
    QWidget* templateField() const override;

    CheckPager* pager() const { return m_pager; }
    QLineEdit* newFilenameField() const { return m_template; }
    QComboBox* dateBaseBox() const { return m_dateBase; }
    const QList<Tile*>& tiles() const { return m_tiles; }
    QLineEdit* replaceOldField() const { return m_replaceOld; }
    QLineEdit* replaceNewField() const { return m_replaceNew; }
    QComboBox* replaceCountBox() const { return m_replaceCount; }
    QCheckBox* replaceCaseBox() const { return m_replaceCase; }
    QCheckBox* replaceExtensionBox() const { return m_replaceExtension; }
    QCheckBox* replaceRegexBox() const { return m_replaceRegex; }
    QCheckBox* naturalOrderBox() const { return m_naturalOrder; }
    QCheckBox* makeUniqueBox() const { return m_makeUnique; }
    // No range check: rule must convert to a value below kConversionCount.
    QRadioButton* conversionButton(CaseRule rule) const { return m_conversions[int(rule)]; }
    QComboBox* convertApplyBox() const { return m_convertApply; }
    QLineEdit* removeField() const { return m_remove; }
    QCheckBox* removeCaseBox() const { return m_removeCase; }
    QCheckBox* removeExtensionBox() const { return m_removeExtension; }
    QCheckBox* removeFromBox() const { return m_removeFrom; }
    QLineEdit* removeFromField() const { return m_removeFromField; }
    QCheckBox* removeToBox() const { return m_removeTo; }
    QLineEdit* removeToField() const { return m_removeToField; }

private:
    QWidget* makeNewPage();
    QWidget* makeReplacePage();
    QWidget* makeConvertPage();
    QWidget* makeRemovePage();
    void insertDatePlaceholder(const QString& part);

    CheckPager* m_pager;
    // Null until makeNewPage runs. The make*Page methods fill these members during construction,
    // before anything can read them.
    QLineEdit* m_template = nullptr;
    QComboBox* m_dateBase = nullptr;
    // Every tile of the New page, placeholder and date tiles alike, in the order they were made.
    QList<Tile*> m_tiles;
    QLineEdit* m_replaceOld = nullptr;
    QLineEdit* m_replaceNew = nullptr;
    QComboBox* m_replaceCount = nullptr;
    QCheckBox* m_replaceCase = nullptr;
    QCheckBox* m_replaceExtension = nullptr;
    QCheckBox* m_replaceRegex = nullptr;
    QCheckBox* m_naturalOrder = nullptr;
    QCheckBox* m_makeUnique = nullptr;
    QCheckBox* m_companions = nullptr; // made with the camera rows of the New page
    // One more than Transliterate's value. This assumes Transliterate is the last CaseRule and the
    // rules start at 0; makeConvertPage's table has nine entries, so the count must not pass nine.
    static constexpr int kConversionCount = int(CaseRule::Transliterate) + 1;
    // Indexed by int(CaseRule); the empty initialiser starts every slot null.
    QRadioButton* m_conversions[kConversionCount] = {};
    QComboBox* m_convertApply = nullptr;
    QLineEdit* m_remove = nullptr;
    QCheckBox* m_removeCase = nullptr;
    QCheckBox* m_removeExtension = nullptr;
    QCheckBox* m_removeFrom = nullptr;
    QLineEdit* m_removeFromField = nullptr;
    QCheckBox* m_removeTo = nullptr;
    QLineEdit* m_removeToField = nullptr;
};

} // namespace zarnex

#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;

namespace zarnex {

// Beside the default box of an options page: the presets of the mode in an
// editable list, Load for the one chosen and Save for the name typed. The
// wizard does the loading and saving.
class PresetBar : public QWidget {
    Q_OBJECT
public:
    // word: the mode's object word (Number, Date, Tag, Individual).
    explicit PresetBar(const QString& word, QWidget* parent = nullptr);

    // Shows these names, keeping the text typed.
    void setNames(const QStringList& names);

    QComboBox* nameBox() const { return m_names; }
    QPushButton* loadButton() const { return m_load; }
    QPushButton* saveButton() const { return m_save; }

signals:
    void loadRequested(const QString& name);
    void saveRequested(const QString& name);

private:
    QComboBox* m_names;
    QPushButton* m_load;
    QPushButton* m_save;
};

} // namespace zarnex

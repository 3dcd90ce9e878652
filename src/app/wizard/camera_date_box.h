#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace zarnex {

// The camera-date controls of Dating and Individual: the shift of the
// camera's clock in days, hours and minutes, and which date of a video
// counts, and whether companion files are named as one shot. Object names
// carry the mode's word ("SpinBoxDate2ShiftDays").
class CameraDateBox : public QObject {
    Q_OBJECT
public:
    CameraDateBox(const QString& word, QObject* parent);

    QLabel* shiftLabel() const { return m_shiftLabel; }
    QWidget* shiftFields() const { return m_shiftFields; } // the three numbers with their units
    QLabel* mediaLabel() const { return m_mediaLabel; }
    QComboBox* mediaChoice() const { return m_mediaChoice; }
    QCheckBox* companions() const { return m_companions; }

signals:
    void changed();

private:
    QLabel* m_shiftLabel;
    QWidget* m_shiftFields;
    QLabel* m_mediaLabel;
    QComboBox* m_mediaChoice;
    QCheckBox* m_companions;
};

} // namespace zarnex

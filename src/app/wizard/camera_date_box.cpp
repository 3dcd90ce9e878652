/*
 * Creates the camera-date widgets for one mode, names them from the mode's word, and forwards each
 * of their edits as the single changed() signal. The widgets are created without a parent; the
 * owning panel takes them through the getters and places them in its rows.
 */
#include "app/wizard/camera_date_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace zarnex {

CameraDateBox::CameraDateBox(const QString& word, QObject* parent)
    : QObject(parent)
    , m_shiftLabel(new QLabel(QStringLiteral("Kamerauhr:")))
    , m_shiftFields(new QWidget)
    , m_mediaLabel(new QLabel(QStringLiteral("Videodatum:")))
    , m_mediaChoice(new QComboBox)
    , m_companions(new QCheckBox(QStringLiteral("Begleitdateien gemeinsam benennen"))) {
    // Example for word "Date": "LabelDate2Shift" and "ComboBoxDate2MediaDate". The check box
    // repeats the word: "CheckBoxDate2DateCompanions".
    const QString prefix = word + QStringLiteral("2");
    m_shiftLabel->setObjectName(QStringLiteral("Label") + prefix + QStringLiteral("Shift"));
    m_mediaLabel->setObjectName(QStringLiteral("Label") + prefix + QStringLiteral("MediaDate"));
    m_mediaChoice->setObjectName(QStringLiteral("ComboBox") + prefix + QStringLiteral("MediaDate"));
    m_companions->setObjectName(QStringLiteral("CheckBox") + prefix + word +
                                QStringLiteral("Companions"));
    m_mediaChoice->addItems(
        {QStringLiteral("Telefondatum, sonst Kodierdatum"), QStringLiteral("Nur das Kodierdatum")});

    auto* row = new QHBoxLayout(m_shiftFields);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // One spin box and one unit label per part. Days run over ±3650, hours ±23 and minutes ±59, so
    // the clock shift can be negative.
    struct Part {
        const char* role;
        const char* unit;
        int limit;
    };
    for (const Part& p :
         {Part{"Days", "Tage", 3650}, Part{"Hours", "Std.", 23}, Part{"Minutes", "Min.", 59}}) {
        auto* field = new QSpinBox;
        // The spin box and its unit label share the suffix, e.g. "SpinBoxDate2ShiftDays" and
        // "LabelDate2ShiftDays".
        field->setObjectName(QStringLiteral("SpinBox") + prefix + QStringLiteral("Shift") +
                             QLatin1String(p.role));
        field->setRange(-p.limit, p.limit);
        // Room for the longest value, however narrow the panel.
        field->setMinimumWidth(field->sizeHint().width());
        auto* unit = new QLabel(QString::fromUtf8(p.unit));
        unit->setObjectName(QStringLiteral("Label") + prefix + QStringLiteral("Shift") +
                            QLatin1String(p.role));
        row->addWidget(field);
        row->addWidget(unit);
        row->addSpacing(6);
        // valueChanged fires on every step or typed digit, not only when editing ends.
        connect(field, &QSpinBox::valueChanged, this, &CameraDateBox::changed);
    }
    row->addStretch(1);
    connect(m_mediaChoice, &QComboBox::currentIndexChanged, this, &CameraDateBox::changed);
    // Unlike toggled, clicked is not emitted by setChecked, so checking the box from code gives no
    // changed() from it.
    connect(m_companions, &QCheckBox::clicked, this, &CameraDateBox::changed);
}

} // namespace zarnex

/*
 * Builds the options panel of the Dating mode: a filename block placed beside a date template
 * panel, with the date-source choice and the camera-date controls added as rows of that template
 * panel. Each child's edits are forwarded to OptionsPanel::changed. load and options move values
 * between the controls and a DateOptions through LoadControls and ReadControls, which are given
 * the panel itself.
 */
#include "app/wizard/date_options_panel.h"

#include "app/wizard/camera_date_box.h"
#include "app/wizard/filename_block.h"
#include "app/wizard/option_controls.h"
#include "app/wizard/template_panel.h"
#include "i18n/message_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace zarnex {

DateOptionsPanel::DateOptionsPanel(QWidget* parent)
    : OptionsPanel(parent)
    , m_filename(new FilenameBlock(QStringLiteral("Date")))
    , m_datePanel(new TemplatePanel(
          QStringLiteral("Date2Date"), QStringLiteral("Datum"),
          {QStringLiteral("Datum hinter Dateinamen anfügen"),
           QStringLiteral("Datum vor Dateinamen anfügen"), QStringLiteral("Datum einklammern")},
          {{QStringLiteral("Year"), QStringLiteral("Jahr lang"), QStringLiteral("<YEAR>")},
           {QStringLiteral("Yr"), QStringLiteral("Jahr kurz"), QStringLiteral("<YR>")},
           {QStringLiteral("Month"), QStringLiteral("Monat"), QStringLiteral("<MONTH>")},
           {QStringLiteral("Day"), QStringLiteral("Tag"), QStringLiteral("<DAY>")},
           {QStringLiteral("Hour"), QStringLiteral("Stunde"), QStringLiteral("<HOUR>")},
           {QStringLiteral("Minute"), QStringLiteral("Minute"), QStringLiteral("<MINUTE>")},
           {QStringLiteral("Second"), QStringLiteral("Sekunde"), QStringLiteral("<SECOND>")}}))
    , m_source(new QComboBox) {
    setObjectName(QStringLiteral("PanelDate2Options"));
    m_source->setObjectName(QStringLiteral("ComboBoxDate2Date"));
    m_source->addItems({QStringLiteral("Erstellungsdatum"), QStringLiteral("Änderungsdatum"),
                        QStringLiteral("Aufnahmedatum"), QStringLiteral("Heute"),
                        QStringLiteral("Medium erstellt")});
    auto* sourceLabel = new QLabel(QStringLiteral("Basierend auf:"));
    sourceLabel->setObjectName(QStringLiteral("LabelDate2Date"));
    // The source choice comes first, so the date panel's rows run source, clock shift, then video
    // date.
    m_datePanel->addRow(sourceLabel, m_source);
    // The box is parented to this panel only to forward its changes; its widgets go wherever these
    // rows and the filename block put them.
    auto* camera = new CameraDateBox(QStringLiteral("Date"), this);
    m_datePanel->addRow(camera->shiftLabel(), camera->shiftFields());
    m_datePanel->addRow(camera->mediaLabel(), camera->mediaChoice());
    // Beside the other choices of how names are made, where there is room.
    m_filename->addBelow(camera->companions());
    connect(camera, &CameraDateBox::changed, this, &OptionsPanel::changed);

    PlaceBesideFilenameBlock(this, m_filename, m_datePanel);

    connect(m_filename, &FilenameBlock::changed, this, &OptionsPanel::changed);
    connect(m_datePanel, &TemplatePanel::changed, this, &OptionsPanel::changed);
    connect(m_source, &QComboBox::currentIndexChanged, this, &OptionsPanel::changed);
}

void DateOptionsPanel::load(const ModeOptions& options) {
    // Options of another mode are ignored, and the controls keep their present values.
    const auto* o = std::get_if<DateOptions>(&options);
    if (o == nullptr)
        return;
    LoadControls(this, *o);
}

ModeOptions DateOptionsPanel::options() const {
    // The DateOptions is returned inside the ModeOptions variant that load unpacks with
    // std::get_if.
    return ReadControls<DateOptions>(this);
}

// Both section captions come from the message table.
void DateOptionsPanel::setMessageCaptions(const MessageTable& messages) {
    m_filename->setCaption(messages.text(Msg::CaptionFilename));
    m_datePanel->setCaption(messages.text(Msg::CaptionDate));
}

QWidget* DateOptionsPanel::templateField() const {
    // The date panel's template field is handed out, not the filename block's.
    return m_datePanel->templateField();
}

} // namespace zarnex

/*
 * Builds the settings page: four program options as bold check boxes with grey explanations, the
 * protocol folder shown under the last one, and the presets panel below. load copies a
 * ProgramSettings into the boxes and refreshes the folder and the presets, values reads the four
 * boxes back into a new ProgramSettings, and the Cancel and Apply tiles only emit signals, so
 * applying is left to whoever handles them.
 */
#include "app/pages/settings_page.h"

#include "app/pages/presets_panel.h"

#include "app/widgets/captioned_panel.h"
#include "app/widgets/html_label.h"
#include "app/widgets/tile.h"
#include "base/app_paths.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace zarnex {

namespace {

// Adds a bold check box with its explanation below it to the layout and returns the box; the
// divider is a thin grey line that separates this option from the next.
QCheckBox* addOption(QVBoxLayout* layout, const char* boxName, const QString& caption,
                     const char* labelName, const QString& explanation, bool divider) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(boxName));
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    auto* label = new HtmlLabel(QString::fromLatin1(labelName), explanation);
    // Indented by 26 pixels, the same inset as the folder label below.
    label->setContentsMargins(26, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(label);
    // The protocols option passes false, because the folder label follows it instead of another
    // option.
    if (divider) {
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setStyleSheet(QStringLiteral("color: #5A5A5A"));
        layout->addWidget(line);
    }
    return box;
}

// Puts the given text, unchanged, inside a span that colours it light grey; used for every
// explanation below.
QString explanationHtml(const QString& text) {
    return QStringLiteral("<span style=\"color:#C8C8C8\">") + text + QStringLiteral("</span>");
}

} // namespace

SettingsPage::SettingsPage(QWidget* parent)
    : PageFrame(QStringLiteral("Settings"), parent) {
    setTitle(QStringLiteral("Einstellungen"), QStringLiteral(":/pictures/settings.svg"));
    stepLabel()->setText(QStringLiteral("<span style=\"font-size:11pt\">Legen Sie hier "
                                        "Programmeinstellungen von Zarnex fest.</span>"));

    m_panel = new CaptionedPanel(QStringLiteral("AdvSmoothPanelSettings"),
                                 QStringLiteral("Optionen"), content());
    // The panel owns this layout, and the widgets added to it become the panel's children.
    auto* options = new QVBoxLayout(m_panel);
    // Tight: four options, each with two lines of text, and the presets below
    // fit the smallest window.
    options->setSpacing(4);
    m_update = addOption(
        options, "CheckBoxSettingsUpdate", QStringLiteral("Beim Programmstart auf Updates prüfen"),
        "HTMLabelSettingsUpdate",
        explanationHtml(QStringLiteral(
            "Zarnex sieht bei jedem Start nach, ob eine neuere Version verfügbar ist. Sie können "
            "die Suche auch jederzeit selbst starten: Klicken Sie im Hauptmenü oben rechts auf "
            "die Versionsnummer.")),
        true);
    m_window = addOption(
        options, "CheckBoxSettingsWindow",
        QStringLiteral("Fenstergröße und Fensterposition speichern"), "HTMLabelSettingsWindow",
        explanationHtml(QStringLiteral("Zarnex merkt sich beim Beenden Größe und Position des "
                                       "Fensters und öffnet sich beim nächsten Start wieder so.")),
        true);
    m_contrast = addOption(
        options, "CheckBoxSettingsContrast", QStringLiteral("Höherer Kontrast"),
        "HTMLabelSettingsContrast",
        explanationHtml(QStringLiteral(
            "Kräftigere Kachelfarben, dunklere Farben in den Listen und helle Ränder um Felder "
            "und Schaltflächen: Jeder Text hebt sich deutlich von seinem Hintergrund ab.")),
        true);
    m_logs = addOption(
        options, "CheckBoxSettingsLogs", QStringLiteral("Protokolle erstellen"),
        "HTMLabelSettingsLogs",
        explanationHtml(QStringLiteral(
            "Nach jeder Umbenennung wird ein Protokoll gespeichert, das Sie im Hauptmenü unter "
            "„Protokolle“ wieder öffnen können. Die Protokolle liegen in diesem Ordner:")),
        false);
    // The folder as it is on this machine (it follows XDG_DATA_HOME).
    m_logsFolder = new QLabel;
    m_logsFolder->setObjectName(QStringLiteral("LabelSettingsLogsFolder"));
    // Plain text, so characters in the path are never read as markup.
    m_logsFolder->setTextFormat(Qt::PlainText);
    // Selectable, so the path can be copied.
    m_logsFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_logsFolder->setContentsMargins(26, 0, 0, 0);
    m_logsFolder->setWordWrap(true);
    options->addWidget(m_logsFolder);
    // Filled here as well as in load, so the folder shows even before any settings are loaded.
    showLogsFolder();
    // The stretch keeps the options at the top when the panel is taller than they need.
    options->addStretch(1);

    m_presets = new PresetsPanel(content());

    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_panel);
    layout->addWidget(m_presets);

    connect(addCancelTile(QStringLiteral("Abbrechen")), &Tile::clicked, this,
            &SettingsPage::cancelClicked);
    connect(addForwardTile(QStringLiteral("Übernehmen"), QStringLiteral("Apply")), &Tile::clicked,
            this, &SettingsPage::applyClicked);
    // Focus goes to the first option when the page is entered.
    setInitialFocus(m_update);
}

void SettingsPage::showLogsFolder() {
    m_logsFolder->setText(QDir::toNativeSeparators(QDir::cleanPath(ProtocolFolder())));
}

void SettingsPage::load(const ProgramSettings& s) {
    // The folder and the presets are read again each time settings are loaded, so both show their
    // current state.
    showLogsFolder();
    m_presets->refresh();
    m_update->setChecked(s.updateCheck);
    m_window->setChecked(s.saveWindowPos);
    m_logs->setChecked(s.createProtocols);
    m_contrast->setChecked(s.higherContrast);
}

ProgramSettings SettingsPage::values() const {
    // Only the four options are set from the boxes; any other field keeps the value a
    // default-constructed ProgramSettings has.
    ProgramSettings s;
    s.updateCheck = m_update->isChecked();
    s.saveWindowPos = m_window->isChecked();
    s.createProtocols = m_logs->isChecked();
    s.higherContrast = m_contrast->isChecked();
    return s;
}

} // namespace zarnex

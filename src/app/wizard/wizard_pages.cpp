/*
 * Builds the four pages of a rename wizard (selection, options, preview and result), each a
 * PageFrame with the mode's title and picture, a step label and its tiles. Widget object names
 * join a kind, the page's word and a page-specific rest. The selection, preview and result pages
 * each swap between a working view and a wait view through setListing, setBuilding and setRunning.
 * These calls also enable or disable tiles and move focus to Cancel. The preview page turns its
 * model's row flags into warning counts and shrinks its list columns to fit narrow windows.
 */
#include "app/wizard/wizard_pages.h"

#include "app/wizard/preset_bar.h"

#include "app/filetree/file_tree.h"
#include "app/lists/list_views.h"
#include "app/lists/preview_model.h"
#include "app/lists/result_model.h"
#include "app/theme.h"
#include "app/widgets/captioned_panel.h"
#include "app/widgets/focus_steps.h"
#include "app/widgets/html_label.h"
#include "app/widgets/progress_indicator.h"
#include "app/widgets/text_slot.h"
#include "app/widgets/tile.h"
#include "app/wizard/count_label.h"
#include "app/wizard/options_panel.h"
#include "app/wizard/wizard_modes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zarnex {

namespace {

// Plain concatenation: name("Label", "Tag", "1Found") gives "LabelTag1Found".
QString name(const char* kind, const QString& word, const char* rest) {
    return QLatin1String(kind) + word + QLatin1String(rest);
}

// The wait text of a page: a first line in larger type, "Bitte warten..." below.
QString waitHtml(const QString& first) {
    // first is inserted as is, so it may carry markup of its own.
    return QStringLiteral("<span style=\"font-size:13pt\">") + first +
           QStringLiteral("</span>\n<br><span style=\"font-size:10pt\">Bitte warten...</span>");
}

// A box that stands in for a list while it is being made: text, bar, count.
QWidget* waitBox(HtmlLabel* label, ProgressIndicator* progress, QWidget* extra = nullptr) {
    // Stretches of 1 above and 2 below split the spare height 1:2, so the text, bar and count sit
    // a third of the way down rather than centred.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(40, 0, 40, 0);
    layout->setSpacing(12);
    layout->addStretch(1);
    layout->addWidget(label);
    layout->addWidget(progress);
    if (extra != nullptr)
        layout->addWidget(extra);
    layout->addStretch(2);
    return box;
}

// Keeps the design widths of a list's columns while they fit, and shrinks
// them alike when the window is narrower, so the last column (the new name,
// the error text) keeps at least lastMinimum pixels and no column hides.
class ColumnFitter : public QObject {
public:
    // Parented to the view, so it is deleted with it; it watches the viewport, whose width is the
    // space the columns share.
    ColumnFitter(QTableView* view, std::vector<int> widths, int lastMinimum)
        : QObject(view)
        , m_view(view)
        , m_widths(std::move(widths))
        , m_lastMinimum(lastMinimum) {
        view->viewport()->installEventFilter(this);
    }

protected:
    // Returns false, so the viewport still handles every event, resizes included.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    // Example with the preview's widths {200, 260} and lastMinimum 300: a 600 px viewport leaves
    // room 300 against 460 designed, so scale is about 0.652 and the columns get 130 and 169 px;
    // at 800 px room is 500 and the design widths stay. Columns beyond m_widths are not sized
    // here.
    void fit() {
        int designed = 0;
        for (const int w : m_widths)
            designed += w;
        const int room = m_view->viewport()->width() - m_lastMinimum;
        const double scale = designed > room && designed > 0 ? double(room) / designed : 1.0;
        QHeaderView* header = m_view->horizontalHeader();
        for (size_t i = 0; i < m_widths.size(); ++i)
            if (!m_view->isColumnHidden(int(i)))
                header->resizeSection(int(i), int(m_widths[i] * scale));
    }

    QTableView* m_view;
    std::vector<int> m_widths;
    int m_lastMinimum;
};

// The title is UTF-8 because the design texts carry umlauts; the picture is a resource path.
void setUpPage(PageFrame& page, const WizardMode& mode) {
    page.setTitle(QString::fromUtf8(mode.title), QString::fromLatin1(mode.picture));
}

} // namespace

// ---------------------------------------------------------------------------

SelectionPage::SelectionPage(const QString& word, const WizardMode& mode, QWidget* parent)
    : PageFrame(word + QStringLiteral("1"), parent)
    , m_select(new HtmlLabel(name("HTMLabel", word, "1Select"), QString::fromUtf8(mode.selectText),
                             content()))
    , m_tree(new FileTree(content()))
    , m_progress(new ProgressIndicator(name("AdvWiiProgressBar", word, "1Wait"), content()))
    , m_found(new CountLabel(name("Label", word, "1Found"), QStringLiteral("%1 Dateien gefunden"),
                             content())) {
    setUpPage(*this, mode);
    setStep(QStringLiteral("Schritt 1:"), QStringLiteral("Datenauswahl"));
    m_tree->setObjectName(name("JamShellTree", word, "1"));
    auto* waitLabel = new HtmlLabel(name("HTMLabel", word, "1Wait"),
                                    waitHtml(QStringLiteral("Dateien werden gesucht.")));
    // The count goes up many times a second while the files are listed.
    m_found->setPatternOne(QStringLiteral("1 Datei gefunden"));
    // The wait box is made without a parent and moved into the content here; it starts hidden, so
    // the tree shows first.
    m_wait = waitBox(waitLabel, m_progress, new TextSlot(m_found));
    m_wait->setParent(content());
    m_wait->hide();

    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_select);
    // The tree and the wait box share the same stretch; setListing keeps only one of them visible,
    // so each in turn takes the page's height.
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_wait, 1);

    addCancelTile(QStringLiteral("Abbrechen"));
    addForwardTile(QStringLiteral("Weiter"));
    setInitialFocus(m_tree);
}

// Read from the wait box's own hidden state, not from a flag: isHidden reports the explicit hide,
// so the answer holds even while the page itself is not on screen.
bool SelectionPage::isListing() const {
    return !m_wait->isHidden();
}

// Forward is off while listing, but Cancel stays enabled so the listing can be stopped. Starting a
// listing also restarts the busy bar and puts the found count back to 0, so no count from an
// earlier listing is shown.
void SelectionPage::setListing(bool listing) {
    m_tree->setVisible(!listing);
    m_wait->setVisible(listing);
    forwardTile()->setEnabled(!listing);
    if (listing) {
        m_progress->setBusy();
        m_found->setCount(0);
        FocusIfShown(cancelTile());
    }
}

// ---------------------------------------------------------------------------

OptionsPage::OptionsPage(const QString& word, const WizardMode& mode, OptionsPanel* panel,
                         QWidget* parent)
    : PageFrame(word + QStringLiteral("2"), parent)
    , m_panel(panel)
    , m_samplePanel(new CaptionedPanel(name("AdvSmoothPanel", word, "2Sample"),
                                       QStringLiteral("Beispiel"), content()))
    , m_sample(new HtmlLabel(
          name("HTMLabel", word, "2Sample"),
          QStringLiteral("<span style=\"font-size:8pt; color:#E87400\">Vorher: </span>sample.ext"
                         "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<span style=\"font-size:8pt; "
                         "color:#61CC00\">Nachher: </span>sample 001.ext"),
          m_samplePanel))
    , m_default(new QCheckBox(QStringLiteral("Als Standard-Einstellung speichern")))
    , m_presets(new PresetBar(word, nullptr)) {
    setUpPage(*this, mode);
    setStep(QStringLiteral("Schritt 2:"), QStringLiteral("Optionen"));
    m_default->setObjectName(name("CheckBox", word, "2Default"));
    // Ticked by default.
    m_default->setChecked(true);
    // One line, never wrapped, and selectable so the sample name can be copied.
    m_sample->setWordWrap(false);
    m_sample->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* sampleLayout = new QHBoxLayout(m_samplePanel);
    sampleLayout->setContentsMargins(12, 6, 12, 8);
    sampleLayout->addWidget(m_sample, 1);

    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The page takes the panel made by the mode's factory, which had no parent until now.
    panel->setParent(content());
    layout->addWidget(panel, 1);
    layout->addWidget(m_samplePanel);
    // Placed only now, so that Tab reaches them after the panel's controls;
    // the presets stand beside the default box: both keep the options.
    auto* keep = new QHBoxLayout;
    keep->addWidget(m_default);
    keep->addStretch(1);
    keep->addWidget(m_presets);
    layout->addLayout(keep);

    addCancelTile(QStringLiteral("Abbrechen"));
    addBackTile(QStringLiteral("Zurück"));
    addForwardTile(QStringLiteral("Weiter"));
    setInitialFocus(panel);
}

// ---------------------------------------------------------------------------

PreviewPage::PreviewPage(const QString& word, const WizardMode& mode, bool userOrder,
                         QWidget* parent)
    : PageFrame(word + QStringLiteral("3"), parent)
    , m_model(new PreviewModel(this))
    , m_stack(new QStackedWidget(content()))
    , m_panel(new CaptionedPanel(name("AdvSmoothPanel", word, "3"), QStringLiteral("Vorschau")))
    , m_conflicts(new CountLabel(name("Label", word, "3Conflicts"),
                                 QStringLiteral("%1 Dateien können so nicht umbenannt werden "
                                                "(Einzelheiten beim Zeigen auf die Zeile)."),
                                 m_panel))
    , m_asks(new CountLabel(name("Label", word, "3Asks"),
                            QStringLiteral("%1 neue Namen sind schon vergeben: Vor dem Ersetzen "
                                           "einer Datei wird gefragt."),
                            m_panel))
    , m_hidden(new CountLabel(name("Label", word, "3Hidden"),
                              QStringLiteral("%1 Dateien werden versteckt: Ihr neuer Name beginnt "
                                             "mit einem Punkt."),
                              m_panel))
    , m_unread(new CountLabel(name("Label", word, "3Unread"),
                              QStringLiteral("%1 Ordner oder Einträge konnten nicht gelesen "
                                             "werden; ihre Dateien fehlen in der Liste "
                                             "(Einzelheiten beim Zeigen auf diese Zeile)."),
                              m_panel))
    , m_list(new QTableView(m_panel))
    , m_progress(new ProgressIndicator(name("AdvWiiProgressBar", word, "3Wait"), nullptr)) {
    setUpPage(*this, mode);
    setStep(QStringLiteral("Schritt 3:"), QString::fromUtf8(mode.previewStep));
    m_list->setObjectName(name("AdvListView", word, "3Preview"));
    // The panel's count labels and the list are children of m_panel, which the stack shows while
    // no build is waiting.
    SetUpPreviewList(*m_list, *m_model);
    // The new name is what the user checks: it gets the most room.
    new ColumnFitter(m_list, {200, 260}, 300);
    m_conflicts->setItems({
        QStringLiteral("Eine andere Datei dieser Umbenennung erhält denselben Namen."),
        QStringLiteral("Im Ordner gibt es bereits einen Eintrag mit diesem Namen."),
        QStringLiteral("Dieser Name ist als Dateiname nicht möglich."),
        QStringLiteral("Der neue Name beginnt mit einem Punkt: Die Datei wird versteckt."),
        // Where a row's time came from in the capture-date orders.
        QStringLiteral("Eingeordnet nach dem Aufnahmedatum (EXIF)."),
        QStringLiteral("Eingeordnet nach dem Datum des Mediums (kein Aufnahmedatum)."),
        QStringLiteral("Eingeordnet nach dem Änderungsdatum (weder Aufnahme- noch Mediendatum)."),
    });
    // Long warnings wrap instead of widening the window.
    for (CountLabel* label : {m_conflicts, m_asks, m_hidden, m_unread})
        label->setWordWrap(true);
    // Set here and again on every palette change, since the warning colour comes from the current
    // look.
    showWarningColour();
    // Each count label gets its own wording for a count of exactly one, next to the %1 pattern for
    // other counts.
    m_conflicts->setPatternOne(
        QStringLiteral("1 Datei kann so nicht umbenannt werden (Einzelheiten beim Zeigen auf die "
                       "Zeile)."));
    m_asks->setPatternOne(QStringLiteral(
        "1 neuer Name ist schon vergeben: Vor dem Ersetzen der Datei wird gefragt."));
    m_hidden->setPatternOne(
        QStringLiteral("1 Datei wird versteckt: Ihr neuer Name beginnt mit einem Punkt."));
    m_unread->setItems({QStringLiteral("Nicht lesbar:")});
    m_unread->setPatternOne(QStringLiteral(
        "1 Ordner oder Eintrag konnte nicht gelesen werden; seine Dateien fehlen in der Liste "
        "(Einzelheiten beim Zeigen auf diese Zeile)."));

    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    panelLayout->setSpacing(8);
    // Only modes whose preview order the user chooses get the sort row, and it then sits above
    // every warning line.
    if (userOrder) {
        auto* sortLabel = new QLabel(QStringLiteral("Reihenfolge ändern:"));
        sortLabel->setObjectName(name("Label", word, "3Sort"));
        m_sort = new QComboBox;
        m_sort->setObjectName(name("ComboBox", word, "3Sort"));
        m_sort->addItems({QStringLiteral("Alphanumerisch aufsteigend"),
                          QStringLiteral("Alphanumerisch absteigend"),
                          QStringLiteral("Nach Erstelldatum aufsteigend"),
                          QStringLiteral("Nach Erstelldatum absteigend"),
                          QStringLiteral("Nach Änderungsdatum aufsteigend"),
                          QStringLiteral("Nach Änderungsdatum absteigend"),
                          QStringLiteral("Nach Aufnahmedatum aufsteigend"),
                          QStringLiteral("Nach Aufnahmedatum absteigend")});
        auto* sortRow = new QHBoxLayout;
        sortRow->setSpacing(8);
        sortRow->addWidget(sortLabel);
        sortRow->addWidget(m_sort);
        sortRow->addStretch(1);
        panelLayout->addLayout(sortRow);
    }
    // The warning lines stack above the list, which takes all remaining height.
    panelLayout->addWidget(m_unread);
    panelLayout->addWidget(m_conflicts);
    panelLayout->addWidget(m_asks);
    panelLayout->addWidget(m_hidden);
    panelLayout->addWidget(m_list, 1);

    auto* waitLabel =
        new HtmlLabel(name("HTMLabel", word, "3Wait"), waitHtml(QString::fromUtf8(mode.waitText)));
    // No extra count here, unlike the selection page's wait box.
    m_wait = waitBox(waitLabel, m_progress);
    // The panel is added first, so it is the stack's current page until the wait timer fires.
    m_stack->addWidget(m_panel);
    m_stack->addWidget(m_wait);
    // A build done within a moment (names made again from kept facts) shows
    // no wait page: it would only flicker before the rows.
    m_waitDelay = new QTimer(this);
    m_waitDelay->setSingleShot(true);
    m_waitDelay->setInterval(150);
    // The wait page appears only if the build is still running 150 ms after setBuilding(true);
    // setBuilding(false) stops the timer before it fires.
    connect(m_waitDelay, &QTimer::timeout, this, [this] { m_stack->setCurrentWidget(m_wait); });

    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack, 1);

    addCancelTile(QStringLiteral("Abbrechen"));
    addBackTile(QStringLiteral("Zurück"));
    // The run starts only from its tile: a click, Space on it or its Alt
    // letter; Enter never starts it, wherever the focus is.
    Tile* start = addForwardTile(QStringLiteral("Dateien &umbenennen"), QStringLiteral("Start"));
    // The & in the caption makes Alt+U the tile's key.
    start->setMnemonicEnabled(true);
    start->setEnterActivates(false);
    setReturnForward(false);
    setInitialFocus(m_list);
}

// Reads CurrentLook() on every call, so a new look colours all four labels.
void PreviewPage::showWarningColour() {
    for (CountLabel* label : {m_conflicts, m_asks, m_hidden, m_unread}) {
        QPalette warn = label->palette();
        warn.setColor(QPalette::WindowText, CurrentLook().warningText);
        label->setPalette(warn);
    }
}

// The base class handles the event first; only then are the warning colours set again.
void PreviewPage::changeEvent(QEvent* event) {
    PageFrame::changeEvent(event);
    // The window's look changed.
    if (event->type() == QEvent::PaletteChange)
        showWarningColour();
}

// One conflicts figure covers the Duplicate, InvalidName and HiddenByValue flags together; Taken
// and BecomesHidden each get their own line. m_unread is not set here.
void PreviewPage::showMarks() {
    m_conflicts->setCount(m_model->countWith(quint16(RowFlag::Duplicate) |
                                             quint16(RowFlag::InvalidName) |
                                             quint16(RowFlag::HiddenByValue)));
    m_asks->setCount(m_model->countWith(quint16(RowFlag::Taken)));
    m_hidden->setCount(m_model->countWith(quint16(RowFlag::BecomesHidden)));
}

// Kept as a flag because during the 150 ms delay the stack still shows the panel, so the stack
// alone cannot tell whether a build runs.
bool PreviewPage::isBuilding() const {
    return m_building;
}

// Ending a build always shows the panel again, whether or not the wait page ever appeared. Back
// and forward are off while building; Cancel stays usable.
void PreviewPage::setBuilding(bool building) {
    m_building = building;
    if (building) {
        m_waitDelay->start();
    } else {
        m_waitDelay->stop();
        m_stack->setCurrentWidget(m_panel);
    }
    backTile()->setEnabled(!building);
    forwardTile()->setEnabled(!building);
    if (building) {
        m_progress->setBusy();
        FocusIfShown(cancelTile());
    }
}

// ---------------------------------------------------------------------------

ResultPage::ResultPage(const QString& word, const WizardMode& mode, QWidget* parent)
    : PageFrame(word + QStringLiteral("Result"), parent)
    , m_model(new ResultModel(this))
    , m_waitLabel(new HtmlLabel(
          name("HTMLabel", word, "ResultWait"),
          QStringLiteral("<span style=\"font-size:10pt\">Aktuelle Datei: </span><span "
                         "style=\"font-size:10pt; color:#7DA824\">...</span>"),
          content()))
    , m_progress(new ProgressIndicator(name("AdvWiiProgressBar", word, "ResultWait"), content()))
    , m_list(new QTableView(content())) {
    setUpPage(*this, mode);
    setStep(QStringLiteral("Vorgang:"), QStringLiteral("Dateien werden umbenannt"));
    m_list->setObjectName(name("AdvListView", word, "Result"));
    SetUpResultList(*m_list, *m_model);
    // The first column keeps width 0 at any scale, and the last column keeps at least 200 px.
    new ColumnFitter(m_list, {0, 160, 220, 240}, 200);
    m_waitLabel->setWordWrap(false);
    // Lets the layout shrink the unwrapped label below its text's width, so a long current file
    // name cannot widen the window.
    m_waitLabel->setMinimumWidth(1);

    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The file in hand changes many times a second while the run goes on.
    layout->addWidget(new TextSlot(m_waitLabel));
    layout->addWidget(m_progress);
    layout->addWidget(m_list, 1);
    layout->addStretch(0);

    addCancelTile(QStringLiteral("Abbrechen"));
    addForwardTile(QStringLiteral("Zum Hauptmenü"), QStringLiteral("Finish"));
    setInitialFocus(m_list);
}

// Read from the progress bar's hidden state, as setRunning shows the bar only while running.
bool ResultPage::isRunning() const {
    return !m_progress->isHidden();
}

// The tiles swap roles: Cancel works only during the run and the finish tile only after it, and
// focus moves to whichever tile is enabled.
void ResultPage::setRunning(bool running) {
    m_progress->setVisible(running);
    m_list->setVisible(!running);
    cancelTile()->setEnabled(running);
    forwardTile()->setEnabled(!running);
    if (running) {
        m_progress->setBusy();
        FocusIfShown(cancelTile());
    } else {
        FocusIfShown(forwardTile());
    }
}

} // namespace zarnex

/*
 * Builds the main window as a stacked widget of full-size pages, with the main menu added first.
 * The constructor connects the main-menu signals to the settings page, to placeholder pages for
 * the four modes and Reports, and to the language menu; it also creates the shared task dialogs.
 * setModeEntry and setReportsEntry later replace a placeholder with the real entry. startUp
 * translates, sizes the window and applies the language; showPlaced then positions and shows it.
 * On close, the size, place and maximized state are written back to the settings store.
 */
#include "app/main_window.h"

#include "app/accessible_interfaces.h"
#include "app/accessible_names.h"
#include "app/desktop_open.h"
#include "app/jobs/overwrite_dialog.h"
#include "app/pages/main_menu_page.h"
#include "app/pages/presets_panel.h"
#include "app/pages/settings_page.h"
#include "app/theme.h"
#include "app/widget_adapters.h"
#include "app/widgets/captioned_panel.h"
#include "app/widgets/html_label.h"
#include "app/widgets/page_frame.h"
#include "app/widgets/svg_picture.h"
#include "app/widgets/task_dialog.h"
#include "app/widgets/tile.h"
#include "app/window_place.h"
#include "app/window_translation.h"
#include "base/app_paths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <utility>

namespace zarnex {

namespace {

// Only the version label's first line starts an update check: clicks in the
// top 26 pixels of the client area.
constexpr int kVersionClickHeight = 26;

// Describes one mode's placeholder page: object-name key, title and title picture resource; entry
// i becomes the placeholder entered for RenameMode(i).
struct ModePage {
    const char* key;
    const char* title;
    const char* picture;
};

constexpr ModePage kModePages[4] = {
    {"Number1", "Nummerieren", ":/pictures/numbering.svg"},
    {"Date1", "Datieren", ":/pictures/dating.svg"},
    {"Tag1", "Taggen", ":/pictures/tagging.svg"},
    {"Individual1", "Individuell", ":/pictures/individual.svg"},
};

// Default missing-language handler: warns, then asks the event loop to end with status 2, the code
// main also returns when start-up finds no language file.
void defaultMissingLanguageFiles() {
    QMessageBox::warning(nullptr, QStringLiteral("Zarnex"), MissingLanguageFilesText());
    QCoreApplication::exit(2);
}

} // namespace

MainWindow::MainWindow(MainWindowEnvironment env, QWidget* parent)
    : QMainWindow(parent)
    , m_env(std::move(env))
    , m_languages(m_env.programDataFolder)
    , m_stack(new QStackedWidget(this))
    , m_mainMenu(new MainMenuPage)
    , m_settingsPage(new SettingsPage) {
    // The store is dereferenced throughout the window, so a window without one is stopped here in
    // debug builds.
    Q_ASSERT(m_env.store != nullptr);
    InstallAccessibleInterfaces();
    // Empty hooks get their defaults here, so later calls through m_env can invoke them without
    // checking.
    if (!m_env.openUrl)
        m_env.openUrl = OpenWithDesktop;
    if (!m_env.missingLanguageFiles)
        m_env.missingLanguageFiles = defaultMissingLanguageFiles;

    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Zarnex"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/zarnex.svg")));
    setMinimumSize(kDesignSize);
    resize(kDesignSize);
    m_stack->setObjectName(QStringLiteral("PageStack"));
    setCentralWidget(m_stack);

    // The main menu goes in first: the first widget added to an empty QStackedWidget becomes
    // current, so it is the page showPlaced shows.
    addPage(m_mainMenu);
    addPage(m_settingsPage);

    // The dialogs must exist before the presets panel is handed them further down.
    m_messageDialog = new TaskDialog(QStringLiteral("AdvTaskDialogMessage"),
                                     TaskDialog::Icon::Information, TaskDialog::Buttons::Ok, this);
    m_errorDialog = new TaskDialog(QStringLiteral("AdvTaskDialogError"), TaskDialog::Icon::Error,
                                   TaskDialog::Buttons::Ok, this);
    m_questionDialog = new TaskDialog(QStringLiteral("AdvTaskDialogQuestion"),
                                      TaskDialog::Icon::Question, TaskDialog::Buttons::YesNo, this);
    m_overwriteDialog = new OverwriteDialog(this);

    m_languageMenu = new QMenu(this);
    m_languageMenu->setObjectName(QStringLiteral("PopupMenuLanguages"));
    // The menu is refilled each time it opens, so it lists the language files present at that
    // moment.
    connect(m_languageMenu, &QMenu::aboutToShow, this, &MainWindow::rebuildLanguageMenu);

    // Each mode starts on a placeholder whose forward tile is disabled; its entry lambda shows it,
    // and the pointer is kept so setModeEntry can delete it later.
    for (int i = 0; i < 4; ++i) {
        const ModePage& m = kModePages[i];
        PageFrame* placeholder =
            placeholderPage(QString::fromLatin1(m.key), QString::fromUtf8(m.title));
        placeholder->titleImage()->setPicture(QString::fromLatin1(m.picture));
        placeholder->setStep(QStringLiteral("Schritt 1:"), QStringLiteral("Datenauswahl"));
        placeholder->addForwardTile(QStringLiteral("Weiter"))->setEnabled(false);
        m_modeEntries[i] = [this, placeholder] { showPage(placeholder); };
        m_modePlaceholders[i] = placeholder;
    }
    PageFrame* reports = placeholderPage(QStringLiteral("Reports"), QStringLiteral("Protokolle"));
    reports->titleImage()->setPicture(QStringLiteral(":/pictures/reports.svg"));
    reports->cancelTile()->setCaption(QStringLiteral("Zum Hauptmenü"));
    m_reportsEntry = [this, reports] { showPage(reports); };
    m_reportsPlaceholder = reports;

    connect(m_mainMenu, &MainMenuPage::renameClicked, this, &MainWindow::enterMode);
    connect(m_mainMenu, &MainMenuPage::optionsClicked, this, &MainWindow::openSettings);
    connect(m_mainMenu, &MainMenuPage::reportsClicked, this, &MainWindow::enterReports);
    connect(m_mainMenu, &MainMenuPage::helpClicked, this, &MainWindow::openManual);
    connect(m_mainMenu->versionLabel(), &HtmlLabel::clicked, this, &MainWindow::onVersionClicked);
    connect(m_mainMenu->languageLabel(), &HtmlLabel::clicked, this, &MainWindow::openLanguageMenu);
    connect(m_settingsPage, &SettingsPage::applyClicked, this, &MainWindow::applySettings);
    connect(m_settingsPage, &SettingsPage::cancelClicked, this, &MainWindow::showMainMenu);
    m_settingsPage->presetsPanel()->setDialogs(m_messageDialog, m_questionDialog, &messages());

    // The translator is configured and the window registered as a root before startUp's first
    // translation walks the widgets.
    m_languages.formTranslator().settings() = MainWindowTranslationSettings();
    AddStandardWidgetAdapters(m_languages.formTranslator().adapters());
    m_languages.addRoot(this);
    m_languages.setLanguageLabel(m_mainMenu->languageLabel());
    m_languages.setVersionLabel(m_mainMenu->versionLabel());
    m_languages.setStoreLanguage([this](const QString& code) { store().setLanguage(code); });
    // Sets captions that are not translated as widget texts; startUp's hook is added after this
    // one, so it sees them.
    m_languages.addMessageCaptionHook([this](const MessageTable& m) {
        m_settingsPage->panel()->setCaption(m.text(Msg::CaptionSettings));
        m_settingsPage->presetsPanel()->setCaption(m.text(Msg::CaptionPresets));
    });
}

MainWindow::~MainWindow() = default;

// Makes a stack page holding only a centred note and a cancel tile back to the main menu; the key
// in the note's object name keeps the placeholders' labels apart.
PageFrame* MainWindow::placeholderPage(const QString& key, const QString& title) {
    auto* page = new PageFrame(key);
    page->setTitle(title);
    auto* note = new QLabel(QStringLiteral("Diese Seite folgt in Kürze."), page->content());
    note->setObjectName(QStringLiteral("LabelPlaceholder") + key);
    auto* layout = new QVBoxLayout(page->content());
    layout->addWidget(note, 1, Qt::AlignCenter);
    connect(page->addCancelTile(QStringLiteral("Abbrechen")), &Tile::clicked, this,
            &MainWindow::showMainMenu);
    addPage(page);
    return page;
}

bool MainWindow::startUp() {
    // Added last, so the names are made from every caption set before.
    m_languages.addMessageCaptionHook([this](const MessageTable& m) {
        NameControls(this, m);
        HtmlLabel* language = m_mainMenu->languageLabel();
        language->setAccessibleName(language->toolTip() + QStringLiteral(": ") + language->text());
    });
    // Texts a later language lacks read German.
    m_languages.translateWithDefault();
    // Creates the data folder before anything writes to it; mkpath also succeeds when the folder
    // already exists.
    QDir().mkpath(DataFolder());
    applyTileMargins();
    // restoreSize reads saveWindowPos itself; the full assignment that follows replaces m_settings
    // with the same stored values.
    restoreSize();
    m_settings = store().programSettings();
    // Calls the language manager directly rather than applyLanguage, so the missing-files handler
    // does not run; a false result is left to the caller.
    return m_languages.applyLanguage(StartupLanguage(store().language(), m_env.systemLocale)) ==
           LanguageOutcome::Applied;
}

void MainWindow::applyTileMargins() {
    m_mainMenu->setTileMargin(Scaled(20, this));
}

// Only the size is restored before showing; the place is set in showPlaced. A maximized window
// keeps its current size as its normal size.
void MainWindow::restoreSize() {
    const ProgramSettings stored = store().programSettings();
    m_settings.saveWindowPos = stored.saveWindowPos;
    if (!stored.saveWindowPos)
        return;
    const WindowValues v = store().windowValues();
    m_maximized = v.maximized;
    if (v.maximized)
        return;
    resize(RestoredWindowSize(v, kDesignSize, logicalDpiX(), devicePixelRatioF()));
}

void MainWindow::showPlaced() {
    QList<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens())
        screens.append(s->availableGeometry());
    const WindowValues v = store().windowValues();
    bool placed = false;
    // Both coordinates must be present. The check gets the window's whole rectangle at the size
    // restoreSize gave it.
    if (m_settings.saveWindowPos && v.left && v.top) {
        const QRect stored(QPoint(*v.left, *v.top), size());
        // A place on no present screen (a monitor unplugged since) would
        // leave the window where nobody can reach it.
        if (PlaceIsOnAScreen(stored, screens)) {
            move(stored.topLeft());
            placed = true;
        }
    }
    // Without a usable stored place the window is centred on the primary screen's available area;
    // with no primary screen it is left where it is.
    if (!placed) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen != nullptr)
            move(CentredPlace(size(), screen->availableGeometry()));
    }
    if (m_maximized)
        showMaximized();
    else
        show();
    // The page in view has the focus from the start.
    showPage(currentPage());
}

void MainWindow::storeWindowValues() {
    if (!m_settings.saveWindowPos)
        return;
    const double dpr = devicePixelRatioF();
    // A maximized window's geometry fills the screen, so its normal geometry is stored instead,
    // and the next start restores the un-maximized size under the maximized state.
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    WindowValues v;
    v.maximized = isMaximized();
    // Values are stored in device pixels: at pixel ratio 1.5 and logical 96 dpi, a 900 by 600
    // window is stored as 1350 by 900 with savedPpi 144.
    v.savedPpi = int(std::lround(logicalDpiX() * dpr));
    v.width = int(std::lround(normal.width() * dpr));
    v.height = int(std::lround(normal.height() * dpr));
    // pos() includes the window frame, the same position move() takes in showPlaced.
    const QPoint place = isMaximized() ? normal.topLeft() : pos();
    v.left = place.x();
    v.top = place.y();
    store().setWindowValues(v);
    // Writes at once, so the values survive even if the process ends right after closing.
    store().sync();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    storeWindowValues();
    event->accept();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // From the first show on, isUserChange answers true.
    m_userChange = true;
    // windowHandle is null until the native window exists, so the screen signals are wired on the
    // first show that has one, and only once.
    if (!m_screenWatched && windowHandle() != nullptr) {
        m_screenWatched = true;
        // The screen the window opens on may change its density too, not
        // only the screens it is moved to.
        const auto watchDensity = [this](QScreen* screen) {
            if (screen != nullptr)
                connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                        &MainWindow::applyTileMargins, Qt::UniqueConnection);
        };
        watchDensity(windowHandle()->screen());
        // On a move to another screen the margins follow that screen's density at once, and the
        // new screen is watched for later density changes.
        connect(windowHandle(), &QWindow::screenChanged, this,
                [this, watchDensity](QScreen* screen) {
                    applyTileMargins();
                    watchDensity(screen);
                });
    }
}

void MainWindow::addPage(QWidget* page) {
    m_stack->addWidget(page);
}

// A page not yet in the stack is added first, so callers may show a page they never added. Focus
// goes to a PageFrame's initial control, or to the main menu's first tile.
void MainWindow::showPage(QWidget* page) {
    if (page == nullptr)
        return;
    if (m_stack->indexOf(page) < 0)
        addPage(page);
    m_stack->setCurrentWidget(page);
    if (auto* frame = qobject_cast<PageFrame*>(page))
        frame->focusInitial();
    else if (page == m_mainMenu)
        m_mainMenu->tiles().first()->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showMainMenu() {
    showPage(m_mainMenu);
}

QWidget* MainWindow::currentPage() const {
    return m_stack->currentWidget();
}

// Linear search in stack order; with duplicate object names the first match wins.
QWidget* MainWindow::page(const QString& objectName) const {
    for (int i = 0; i < m_stack->count(); ++i) {
        if (m_stack->widget(i)->objectName() == objectName)
            return m_stack->widget(i);
    }
    return nullptr;
}

QList<QWidget*> MainWindow::pages() const {
    QList<QWidget*> list;
    for (int i = 0; i < m_stack->count(); ++i)
        list.append(m_stack->widget(i));
    return list;
}

// The new entry replaces the lambda that pointed at the placeholder before the placeholder is
// deleted, and std::exchange clears the pointer, so a second call for the same mode deletes
// nothing.
void MainWindow::setModeEntry(RenameMode mode, std::function<void()> enter) {
    m_modeEntries[int(mode)] = std::move(enter);
    if (PageFrame* placeholder = std::exchange(m_modePlaceholders[int(mode)], nullptr)) {
        m_stack->removeWidget(placeholder);
        delete placeholder;
    }
}

// Same order as setModeEntry: the new entry replaces the lambda pointing at the placeholder before
// the placeholder is deleted.
void MainWindow::setReportsEntry(std::function<void()> enter) {
    m_reportsEntry = std::move(enter);
    if (PageFrame* placeholder = std::exchange(m_reportsPlaceholder, nullptr)) {
        m_stack->removeWidget(placeholder);
        delete placeholder;
    }
}

// An empty function handed to setModeEntry makes the tile do nothing.
void MainWindow::enterMode(RenameMode mode) {
    if (m_modeEntries[int(mode)])
        m_modeEntries[int(mode)]();
}

void MainWindow::enterReports() {
    if (m_reportsEntry)
        m_reportsEntry();
}

void MainWindow::openSettings() {
    // The page is reloaded from the window's copy on each opening, so edits left with cancel do
    // not carry over.
    m_settingsPage->load(m_settings);
    showPage(m_settingsPage);
}

void MainWindow::applySettings() {
    // The look is compared before m_settings is overwritten; the look is reapplied only when the
    // contrast setting changed.
    const bool lookChanged = m_settingsPage->values().higherContrast != m_settings.higherContrast;
    m_settings = m_settingsPage->values();
    if (lookChanged)
        ApplyLook(*qApp, m_settings.higherContrast);
    store().setProgramSettings(m_settings);
    store().sync();
    showMainMenu();
}

bool MainWindow::applyLanguage(const QString& code) {
    if (m_languages.applyLanguage(code) == LanguageOutcome::Applied)
        return true;
    m_env.missingLanguageFiles();
    return false;
}

void MainWindow::rebuildLanguageMenu() {
    m_languageMenu->clear();
    const QStringList items = LanguageMenuItems(m_languages.folder());
    for (const QString& item : items) {
        QAction* action = m_languageMenu->addAction(item);
        connect(action, &QAction::triggered, this, [this, action] {
            // Desktop themes may add accelerator marks to menu texts.
            QString code = action->text();
            code.remove(u'&');
            applyLanguage(code);
        });
    }
}

void MainWindow::openLanguageMenu() {
    HtmlLabel* label = m_mainMenu->languageLabel();
    // Pops up at the label's bottom-left corner, right under the label.
    m_languageMenu->popup(label->mapToGlobal(QPoint(0, label->height())));
}

void MainWindow::onVersionClicked(const QPoint& pos) {
    // With the label at y 3, as the menu page places it, and the page at the client's top, a click
    // at label y 20 maps to 23 and asks for a check; one at y 24 maps to 27 and does nothing.
    const QPoint inClient = m_mainMenu->versionLabel()->mapTo(centralWidget(), pos);
    if (inClient.y() < kVersionClickHeight)
        emit manualUpdateCheckRequested();
}

void MainWindow::openManual() {
    const QDir folder(m_languages.folder());
    const QString current = m_mainMenu->languageLabel()->text().toLower();
    // The language label's text, lowercased, serves as the code, so a label reading DE looks for
    // de.pdf in the language folder. Empty codes and codes holding a slash are skipped.
    for (const QString& code : {current, QStringLiteral("en"), QStringLiteral("de")}) {
        if (code.isEmpty() || code.contains(u'/'))
            continue;
        const QString path = folder.filePath(code + QStringLiteral(".pdf"));
        if (QFileInfo(path).isFile()) {
            openUrl(QUrl::fromLocalFile(path));
            return;
        }
    }
    const MessageTable& m = messages();
    // Names the searched folder in native form, so the user knows where to put the manual.
    m_messageDialog->ask(m.text(Msg::ManualMissingTitle),
                         m.text(Msg::ManualMissingText) + QStringLiteral("\n\n") +
                             QDir::toNativeSeparators(folder.absolutePath()));
}

// When no program takes the URL, tells the user, naming the local path for files or the full
// address otherwise.
bool MainWindow::openUrl(const QUrl& url) {
    if (m_env.openUrl(url))
        return true;
    const MessageTable& m = messages();
    const QString what = url.isLocalFile() ? url.toLocalFile() : url.toString();
    m_messageDialog->ask(
        m.text(Msg::OpenFailedTitle),
        m.text(url.isLocalFile() ? Msg::OpenFailedText : Msg::OpenAddressFailedText) +
            QStringLiteral("\n\n") + what);
    return false;
}

} // namespace zarnex

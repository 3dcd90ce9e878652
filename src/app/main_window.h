#pragma once

#include "i18n/language_manager.h"
#include "run/rows.h"
#include "settings/settings_store.h"

#include <QList>
#include <QLocale>
#include <QMainWindow>
#include <QUrl>

#include <functional>
#include <utility>

class QMenu;
class QStackedWidget;

namespace zarnex {

class MainMenuPage;
class OverwriteDialog;
class PageFrame;
class SettingsPage;
class TaskDialog;

// What the window needs from outside; tests put fakes here.
struct MainWindowEnvironment {
    QString programDataFolder; // language files and manuals
    SettingsStore* store = nullptr;
    QLocale systemLocale = QLocale::system();
    // Opens a manual or a protocol; OpenWithDesktop when empty. False: no
    // program took it.
    std::function<bool(const QUrl&)> openUrl;
    // Runs when a language switch finds no language file at all; by default
    // a warning box, then the program ends.
    std::function<void()> missingLanguageFiles;
};

// The program's one window: a stack of full-size pages of which one is
// shown, the main menu, the settings page, the four task dialogs, the
// language menu and the window's size and place.
//
// Order of use: construct, add further pages (addPage), startUp(), showPlaced().
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(MainWindowEnvironment env, QWidget* parent = nullptr);
    ~MainWindow() override;

    static constexpr QSize kDesignSize{900, 600};

    // The start-up steps: first translation, data folder, tile margins, size,
    // program settings, language. False when no language file exists at all:
    // the caller tells the user (MissingLanguageFilesText) and ends.
    bool startUp();
    // Moves the window to its stored place (or centres it) and shows it,
    // maximized when it was closed so.
    void showPlaced();

    // Pages. Every page is a child of the stack; showPage hides the current
    // one, shows the given one and gives it the focus.
    void addPage(QWidget* page);
    void showPage(QWidget* page);
    void showMainMenu();
    QWidget* currentPage() const;
    // The page with this object name ("AdvPanelSettings"), or nullptr.
    QWidget* page(const QString& objectName) const;
    QList<QWidget*> pages() const;

    // What the main-menu tiles open. Until a wizard or the Reports page sets
    // its own, a placeholder page is shown; setting a mode's entry removes
    // that mode's placeholder (its object names belong to the wizard then);
    // setting the Reports entry removes the Reports placeholder.
    void setModeEntry(RenameMode mode, std::function<void()> enter);
    // Enters a mode as its main-menu tile does.
    void enterModeOf(RenameMode mode) { enterMode(mode); }
    // Paths handed over at start (a file manager's selection): the next
    // wizard entered ticks them, once.
    void setPendingSelection(const QStringList& paths) { m_pendingSelection = paths; }
    QStringList takePendingSelection() { return std::exchange(m_pendingSelection, {}); }
    void setReportsEntry(std::function<void()> enter);

    MainMenuPage* mainMenu() const { return m_mainMenu; }
    SettingsPage* settingsPage() const { return m_settingsPage; }
    TaskDialog* messageDialog() const { return m_messageDialog; }
    TaskDialog* errorDialog() const { return m_errorDialog; }
    TaskDialog* questionDialog() const { return m_questionDialog; }
    OverwriteDialog* overwriteDialog() const { return m_overwriteDialog; }
    QMenu* languageMenu() const { return m_languageMenu; }

    LanguageManager& languages() { return m_languages; }
    const MessageTable& messages() const { return m_languages.langStrings(); }
    SettingsStore& store() { return *m_env.store; }
    const ProgramSettings& programSettings() const { return m_settings; }
    // False until the window was first shown.
    bool isUserChange() const { return m_userChange; }

    // Applies a language; with no language file at all, runs the
    // missing-files handler and answers false.
    bool applyLanguage(const QString& code);
    // Opens the manual of the current language, else en, else de; says so
    // when there is none.
    void openManual();
    // Hands a file to the desktop's default program for it; tells the user
    // when no program took it.
    bool openUrl(const QUrl& url);
    // Fills the language menu from the language files present.
    void rebuildLanguageMenu();
    // The horizontal text margin of the main-menu tiles for the present density.
    void applyTileMargins();

signals:
    // The version label's top line was clicked: the user asks for an update check.
    void manualUpdateCheckRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void restoreSize();
    void storeWindowValues();
    void openSettings();
    void applySettings();
    void enterMode(RenameMode mode);
    void enterReports();
    PageFrame* placeholderPage(const QString& key, const QString& title);
    void onVersionClicked(const QPoint& pos);
    void openLanguageMenu();

    MainWindowEnvironment m_env;
    LanguageManager m_languages;
    QStackedWidget* m_stack;
    MainMenuPage* m_mainMenu;
    SettingsPage* m_settingsPage;
    TaskDialog* m_messageDialog;
    TaskDialog* m_errorDialog;
    TaskDialog* m_questionDialog;
    OverwriteDialog* m_overwriteDialog;
    QMenu* m_languageMenu;
    std::function<void()> m_modeEntries[4];
    PageFrame* m_modePlaceholders[4] = {};
    std::function<void()> m_reportsEntry;
    PageFrame* m_reportsPlaceholder = nullptr;
    ProgramSettings m_settings;
    QStringList m_pendingSelection;
    bool m_maximized = false;
    bool m_userChange = false;
    bool m_screenWatched = false;
};

} // namespace zarnex

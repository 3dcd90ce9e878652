#pragma once

#include "update/update_client.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace zarnex {

class MessageTable;
class SettingsStore;
class UpdatePopup;

// The update check of the main window: the automatic check at start-up, the
// manual one (the window decides which clicks on the version label ask for
// it), the popup below the label, the download and the start of the
// installer. Dialogs are the window's: the controller asks for them through
// its signals.
//
// Wiring in the main window:
//   m_update = new UpdateController(versionLabel, store(), m_languages.langStrings(), this);
//   connect(this, &MainWindow::manualUpdateCheckRequested, m_update,
//           &UpdateController::checkManually);
//   connect(m_update, &UpdateController::messageRequested, ...); // information dialog
//   connect(m_update, &UpdateController::errorRequested, ...);   // error dialog
//   connect(m_update, &UpdateController::quitRequested, this, &QWidget::close);
//   m_languages.addMessageCaptionHook([this](const MessageTable&) { m_update->retranslate(); });
//   m_update->checkAtStartup();                                 // last start-up step
class UpdateController : public QObject {
    Q_OBJECT
public:
    // The popup's top edge, in window pixels: just below the label's first line.
    static constexpr int kPopupTop = 26;
    // The popup's left edge lies this far right of the label's left edge.
    static constexpr int kPopupIndent = 13;

    // The label and the message table must outlive the controller; the popup
    // is a child window of the label's window.
    UpdateController(QWidget* versionLabel, SettingsStore& settings, const MessageTable& messages,
                     QObject* parent = nullptr);
    ~UpdateController() override;

    // Start-up: checks in the background when UpdateCheck is on. Reports
    // nothing unless a newer version exists.
    void checkAtStartup();
    // The user asked: also says when no newer version exists.
    void checkManually();
    bool isAutomaticCheck() const { return m_automatic; }

    // The popup's button captions from the current messages; call after a
    // language is applied.
    void retranslate();

    // A program installed by the distribution's package manager is updated
    // there: the popup says so instead of offering the download. Detected
    // from the program's path; tests set it.
    void setDistributionInstall(bool packaged) { m_packaged = packaged; }

    UpdateClient& client() { return m_client; }
    UpdatePopup* popup() const { return m_popup; }

signals:
    void messageRequested(const QString& title, const QString& text);
    void errorRequested(const QString& title, const QString& text);
    // The installer runs: the program ends now.
    void quitRequested();

private:
    void startCheck(bool automatic);
    void onChecked(UpdateVerdict verdict);
    void showPopup();
    void onPopupButton(int button);
    void onDownloaded(DownloadOutcome outcome);
    void closePopup();

    QPointer<QWidget> m_label;
    SettingsStore& m_settings;
    const MessageTable& m_messages;
    QPointer<UpdatePopup> m_popup;
    UpdateClient m_client;
    bool m_automatic = false;
    bool m_packaged = false;
};

} // namespace zarnex

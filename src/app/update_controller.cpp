/*
 * Runs the update check behind the version label: startCheck hands the configured server to the
 * client, and onChecked turns its verdict into the popup or, for manual checks only, a message.
 * The popup's buttons either close it, cancelling any download, or start a download whose outcome
 * onDownloaded turns into a quit or an error request. The automatic flag is state shared between
 * calls: set when a check starts, read when its verdict arrives. Distribution installs get a
 * close-only popup with the packaged text.
 */
#include "app/update_controller.h"

#include "app/update_popup.h"
#include "i18n/message_table.h"
#include "settings/settings_store.h"
#include "update/installer.h"

#include <QCoreApplication>
#include <QWidget>

namespace zarnex {

namespace {

// Message ids of the update texts.
enum Msg {
    HeaderStart = 6,
    HeaderEnd = 7,
    InfoStart = 8,
    InfoEnd = 9,
    NoNewerTitle = 10,
    NoNewerText = 11,
    TooSmallTitle = 12,
    TooSmallText = 13,
    FailedTitle = 14,
    FailedText = 15,
    CannotDeleteTitle = 61,
    CannotDeleteText = 62,
    Button0 = 72,
    Button1 = 73,
    PackagedStart = 91,
    PackagedEnd = 92,
    PackagedClose = 93,
    CheckFailedTitle = 110,
    CheckFailedText = 111,
};

} // namespace

// m_packaged is worked out once from the executable's path; setDistributionInstall can overwrite
// it afterwards.
UpdateController::UpdateController(QWidget* versionLabel, SettingsStore& settings,
                                   const MessageTable& messages, QObject* parent)
    : QObject(parent)
    , m_label(versionLabel)
    , m_settings(settings)
    , m_messages(messages)
    , m_packaged(IsDistributionInstall(QCoreApplication::applicationFilePath())) {
    // With no label the popup has no parent window, and the destructor deletes it; with one, the
    // label's window owns it.
    m_popup = new UpdatePopup(versionLabel != nullptr ? versionLabel->window() : nullptr);
    connect(m_popup, &UpdatePopup::buttonClicked, this, &UpdateController::onPopupButton);
    connect(&m_client, &UpdateClient::checkFinished, this, &UpdateController::onChecked);
    connect(&m_client, &UpdateClient::downloadFinished, this, &UpdateController::onDownloaded);
}

UpdateController::~UpdateController() {
    // The client aborts what runs as it goes; its last signals find no one.
    disconnect(&m_client, nullptr, this, nullptr);
    // A popup without a window to belong to goes with the controller.
    if (m_popup && m_popup->parent() == nullptr)
        delete m_popup;
}

void UpdateController::checkAtStartup() {
    if (m_settings.programSettings().updateCheck)
        startCheck(true);
}

void UpdateController::checkManually() {
    startCheck(false);
}

void UpdateController::startCheck(bool automatic) {
    // A click during a running check makes that check a manual one and
    // starts nothing new.
    m_automatic = automatic;
    // The server is read again at every check, so a changed setting applies to the next check.
    m_client.setServer(m_settings.updateServer());
    m_client.check();
}

void UpdateController::onChecked(UpdateVerdict verdict) {
    switch (verdict) {
    case UpdateVerdict::Newer:
        // A popup already showing stays as it is.
        if (!m_popup->isVisible())
            showPopup();
        break;
    case UpdateVerdict::NoNewer:
        // An automatic check that finds nothing stays silent.
        if (!m_automatic)
            emit messageRequested(m_messages.text(NoNewerTitle), m_messages.text(NoNewerText));
        break;
    case UpdateVerdict::Silent:
        // A check the user asked for answers, even when no server did.
        if (!m_automatic)
            emit messageRequested(m_messages.text(CheckFailedTitle),
                                  m_messages.text(CheckFailedText));
        break;
    }
}

void UpdateController::retranslate() {
    // In a packaged install button 0 carries the close caption and button 1, the download, is
    // hidden, so closing is the only choice left.
    m_popup->setButtonCaptions(m_messages.text(m_packaged ? PackagedClose : Button0),
                               m_messages.text(Button1));
    m_popup->setButton1Visible(!m_packaged);
}

void UpdateController::showPopup() {
    // The version comes from the server: it enters the rich text escaped.
    const QString version = m_client.netVersion();
    const QString shown = version.toHtmlEscaped();
    // The header label is plain text and gets the version unescaped; the info label is rich text
    // and gets the escaped one.
    m_popup->setHeader(m_messages.text(HeaderStart) + version + m_messages.text(HeaderEnd));
    m_popup->setInfoHtml(m_packaged
                             ? m_messages.text(PackagedStart) + shown + m_messages.text(PackagedEnd)
                             : m_messages.text(InfoStart) + shown + m_messages.text(InfoEnd));
    // Captions and button visibility are set anew at every showing, and setBusy(false) clears a
    // marquee left over from an earlier download.
    retranslate();
    m_popup->setBusy(false);

    // Example: a label at x 40 in its window gives window point (53, 26), then mapped to the
    // screen; with no label or no window, (0, 26) is passed on unmapped.
    QPoint at(0, kPopupTop);
    QWidget* window = m_popup->parentWidget();
    if (m_label && window != nullptr) {
        at.setX(m_label->mapTo(window, QPoint(0, 0)).x() + kPopupIndent);
        at = window->mapToGlobal(at);
    }
    m_popup->showAt(at);
}

void UpdateController::onPopupButton(int button) {
    // Button 0, or either button in a packaged install, cancels a running download and closes the
    // popup.
    if (button != 1 || m_packaged) {
        m_client.cancelDownload();
        closePopup();
        return;
    }
    // A second click while a download runs starts nothing.
    if (m_client.isDownloading())
        return;
    m_popup->setBusy(true);
    // false means no download started, so the marquee stops and button 1 is enabled again.
    if (!m_client.download())
        m_popup->setBusy(false);
}

void UpdateController::closePopup() {
    // m_popup is a QPointer: it turns null once the popup's parent window has deleted it.
    if (!m_popup)
        return;
    m_popup->setBusy(false);
    m_popup->hide();
}

void UpdateController::onDownloaded(DownloadOutcome outcome) {
    // Every outcome closes the popup first; Cancelled then reports nothing.
    closePopup();
    switch (outcome) {
    case DownloadOutcome::Started:
        emit quitRequested();
        break;
    case DownloadOutcome::CannotDelete:
        // The installer's path follows the text after an empty line.
        emit errorRequested(m_messages.text(CannotDeleteTitle), m_messages.text(CannotDeleteText) +
                                                                    QStringLiteral("\n\n") +
                                                                    m_client.installerPath());
        break;
    case DownloadOutcome::TooSmall:
        emit errorRequested(m_messages.text(TooSmallTitle), m_messages.text(TooSmallText));
        break;
    case DownloadOutcome::Failed:
    // A bad signature gets the same failure message as any other failed download.
    case DownloadOutcome::BadSignature:
        emit errorRequested(m_messages.text(FailedTitle), m_messages.text(FailedText));
        break;
    case DownloadOutcome::Cancelled:
        break;
    }
}

} // namespace zarnex

#pragma once

#include "update/update_info.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

namespace zarnex {

enum class Reachability { Online, Offline, Unknown };

// What the system's network information says; Unknown where no backend can
// tell (no network manager in a container, say), so a check is tried anyway.
Reachability SystemReachability();

enum class DownloadOutcome {
    Started,      // verified, moved to its final name and started
    CannotDelete, // an earlier download at the final name could not be removed
    TooSmall,     // 2200 bytes or fewer: no installer
    Failed,       // transfer failed, digest mismatch, or the installer did not start
    BadSignature, // whole and matching its digest, but no trusted key signed it
    Cancelled,
};

// Fetches the update information and the installer over HTTPS. One check and
// one download at a time; a request while one runs is ignored. Every result
// arrives as a signal on the thread that owns the client.
class UpdateClient : public QObject {
    Q_OBJECT
public:
    explicit UpdateClient(QObject* parent = nullptr);
    ~UpdateClient() override;

    // The folder that holds update.ini and the installer. Anything but an
    // https:// address disables the check.
    void setServer(const QString& address);
    QUrl serverUrl() const { return m_server; }
    void setReachabilityProbe(std::function<Reachability()> probe);
    // The running version in "1.234" form (default: this program's).
    void setRunningVersion(const QString& version) { m_runningVersion = version; }
    const QString& runningVersion() const { return m_runningVersion; }
    // Where the installer is downloaded to (default: the data folder).
    void setDownloadFolder(const QString& folder) { m_downloadFolder = folder; }
    // The installer's final name in the download folder.
    QString installerPath() const;
    // The raw Ed25519 public keys a download must be signed with (default:
    // the keys built into the program).
    void setTrustedKeys(const QList<QByteArray>& keys) { m_trustedKeys = keys; }

    // Starts the check; false (and no signal) when one is running, the
    // address is not HTTPS or the system reports no connection.
    bool check();
    bool isChecking() const { return !m_checkReply.isNull(); }
    // The result of the last check that received a text (netVersion is the
    // running version until a server names another).
    const UpdateInfo& info() const { return m_info; }
    QString netVersion() const;

    // Downloads the installer of the last newer check, verifies its size,
    // SHA-256 and signature and starts it. False when a download runs or the
    // check gave no digest and signature; otherwise downloadFinished follows
    // (at once for CannotDelete).
    bool download();
    bool isDownloading() const { return !m_downloadReply.isNull(); }
    void cancelDownload();

signals:
    // Every check that started ends here; a failed request is Silent.
    void checkFinished(zarnex::UpdateVerdict verdict);
    void downloadFinished(zarnex::DownloadOutcome outcome);

private:
    QNetworkReply* get(const QUrl& url);
    void onCheckFinished();
    void onDownloadData();
    void onDownloadFinished();
    void finishDownload(DownloadOutcome outcome);
    DownloadOutcome verifyAndStart();
    bool signedByTrustedKey();

    std::unique_ptr<QNetworkAccessManager> m_network;
    QUrl m_server;
    std::function<Reachability()> m_probe;
    QString m_runningVersion;
    QString m_downloadFolder;
    QList<QByteArray> m_trustedKeys;
    UpdateInfo m_info;

    QPointer<QNetworkReply> m_checkReply;
    QPointer<QNetworkReply> m_downloadReply;
    std::unique_ptr<QTemporaryFile> m_partFile;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_received = 0;
    bool m_writeFailed = false;
    bool m_cancelled = false;
};

} // namespace zarnex

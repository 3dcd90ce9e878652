/*
 * Runs the update check and the installer download, driven by Qt network signals. check() fetches
 * update.ini from the HTTPS server folder, and onCheckFinished parses it into m_info and emits the
 * verdict that EvaluateUpdate gives. download() is refused unless that stored info still evaluates
 * as Newer. While the installer downloads, onDownloadData streams each chunk into a temporary
 * .part file, feeds it to the SHA-256 hash and counts its bytes. onDownloadFinished then hands the
 * end to verifyAndStart, which checks size, digest and signature before renaming and starting the
 * installer; finishDownload releases the temporary file and emits downloadFinished.
 */
#include "update/update_client.h"

#include "base/app_paths.h"
#include "i18n/version_label.h"
#include "update/installer.h"
#include "update/installer_signature.h"
#include "update/update_keys.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTemporaryFile>

namespace zarnex {

namespace {

// The information file is a few lines; anything far larger is not one.
constexpr qint64 kMaxInfoSize = 64 * 1024;
// A stalled transfer ends after this long without data.
constexpr int kInfoTimeoutMs = 30 * 1000;
// Used for every request whose file name is not update.ini, so for the installer. Like the
// information timeout it is a transfer timeout: it counts time without data, not total time.
constexpr int kDownloadTimeoutMs = 60 * 1000;

// check() resolves this name against the server folder, and get() compares a URL's file name with
// it to choose the shorter timeout.
QString InfoFileName() {
    return QStringLiteral("update.ini");
}

} // namespace

// Loads the default backend on first use. When no backend loads, or the backend cannot report
// reachability, the answer is Unknown and check() still tries. Disconnected, local-only and
// site-only states all map to Offline.
Reachability SystemReachability() {
    if (QNetworkInformation::instance() == nullptr && !QNetworkInformation::loadDefaultBackend())
        return Reachability::Unknown;
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (info == nullptr || !info->supports(QNetworkInformation::Feature::Reachability))
        return Reachability::Unknown;
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Online:
        return Reachability::Online;
    case QNetworkInformation::Reachability::Unknown:
        return Reachability::Unknown;
    default:
        return Reachability::Offline;
    }
}

// The network manager is held by unique_ptr rather than by a Qt parent. The setters can replace
// the default probe, version, folder and keys before the first check.
UpdateClient::UpdateClient(QObject* parent)
    : QObject(parent)
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_probe(SystemReachability)
    , m_runningVersion(VersionText(ThisProgramVersion()))
    , m_downloadFolder(DataFolder())
    , m_trustedKeys(BuiltInUpdateKeys()) {
    // Redirects may move to another HTTPS address, never down to plain HTTP.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

// m_cancelled is set before the abort so that, should the abort run onDownloadFinished, it reports
// Cancelled rather than Failed.
UpdateClient::~UpdateClient() {
    if (m_checkReply)
        m_checkReply->abort();
    if (m_downloadReply) {
        m_cancelled = true;
        m_downloadReply->abort();
    }
}

// Strict parsing, the https scheme and a non-empty host are all required. Otherwise m_server
// becomes an invalid QUrl, and check() and download() then return false.
void UpdateClient::setServer(const QString& address) {
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty()) {
        m_server = QUrl();
        return;
    }
    // The address names a folder; the file names are resolved inside it.
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    m_server = url;
}

void UpdateClient::setReachabilityProbe(std::function<Reachability()> probe) {
    // An empty function falls back to SystemReachability, so check() can call m_probe without
    // testing it.
    m_probe = probe ? std::move(probe) : SystemReachability;
}

QString UpdateClient::installerPath() const {
    // download() uses this path to remove a stale file, and verifyAndStart() uses it for the final
    // rename and for the start.
    return QDir(m_downloadFolder).filePath(InstallerFileName());
}

QString UpdateClient::netVersion() const {
    // Only a Read status supplies a server version; NoMarker and Incomplete fall back to the
    // running version.
    return m_info.status == UpdateInfo::Status::Read ? m_info.netVersion : m_runningVersion;
}

// Builds each request of the client. Caching is bypassed on both load and save, so every check
// sees the file the server holds now.
QNetworkReply* UpdateClient::get(const QUrl& url) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Brisko UpdInfo"));
    request.setRawHeader("Referer", "Zarnex - Update Wizard");
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(url.fileName() == InfoFileName() ? kInfoTimeoutMs
                                                                : kDownloadTimeoutMs);
    return m_network->get(request);
}

// Returns false without any signal when a check is running, no valid server is set or the probe
// reports Offline. An Unknown result still proceeds.
bool UpdateClient::check() {
    if (isChecking() || !m_server.isValid())
        return false;
    if (m_probe() == Reachability::Offline)
        return false;
    m_checkReply = get(m_server.resolved(QUrl(InfoFileName())));
    // The lambda captures a raw pointer because onCheckFinished clears m_checkReply. With this as
    // the context, the connection ends when the client is destroyed.
    QNetworkReply* reply = m_checkReply.data();
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        // Once more than 64 KiB has arrived the transfer is aborted. It then finishes with an
        // error, and the check ends Silent.
        if (received > kMaxInfoSize)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, &UpdateClient::onCheckFinished);
    return true;
}

void UpdateClient::onCheckFinished() {
    QNetworkReply* reply = m_checkReply.data();
    // Clearing first makes isChecking() false before the verdict is emitted, so a slot on
    // checkFinished may start a new check.
    m_checkReply.clear();
    if (reply == nullptr)
        return;
    // Deletion is deferred, so reply stays usable for the rest of this function.
    reply->deleteLater();
    // Network errors, timeouts and the size abort all end Silent and leave the previous m_info in
    // place.
    if (reply->error() != QNetworkReply::NoError) {
        emit checkFinished(UpdateVerdict::Silent);
        return;
    }
    // At most 64 KiB is read, even if more arrived before the abort. The parsed result replaces
    // m_info, which download() evaluates again later.
    m_info = ParseUpdateInfo(reply->read(kMaxInfoSize));
    emit checkFinished(EvaluateUpdate(m_info, m_runningVersion));
}

// Returns false, with no signal, when a download is running, no server is set or the stored info
// is not a verifiable newer version. After a true return, downloadFinished follows: before
// returning for CannotDelete or an unopenable temporary file, otherwise when the reply finishes.
bool UpdateClient::download() {
    if (isDownloading() || !m_server.isValid() ||
        EvaluateUpdate(m_info, m_runningVersion) != UpdateVerdict::Newer)
        return false;

    // An earlier installer at the final name goes first; what cannot be
    // removed is reported with its path.
    const QString target = installerPath();
    const QFileInfo existing(target);
    // isSymLink() is tested as well because exists() follows the link and is false for a dangling
    // one.
    if ((existing.exists() || existing.isSymLink()) && !QFile::remove(target)) {
        emit downloadFinished(DownloadOutcome::CannotDelete);
        return true;
    }

    // The bytes go to a private temporary name and reach the final name only
    // once their size, digest and signature have been checked.
    QDir().mkpath(m_downloadFolder);
    // QTemporaryFile replaces XXXXXX with a unique suffix and deletes the file on destruction
    // unless auto-remove is turned off. So every reset of m_partFile before that point discards
    // the partial download.
    m_partFile = std::make_unique<QTemporaryFile>(
        QDir(m_downloadFolder).filePath(QStringLiteral("zarnex-setup-XXXXXX.part")));
    if (!m_partFile->open()) {
        m_partFile.reset();
        emit downloadFinished(DownloadOutcome::Failed);
        return true;
    }
    // Per-download state is reset here because one client may run several downloads one after
    // another.
    m_hash.reset();
    m_received = 0;
    m_writeFailed = false;
    m_cancelled = false;
    m_downloadReply = get(m_server.resolved(QUrl(InstallerFileName())));
    // readyRead streams chunks to disk as they arrive, instead of holding the whole installer in
    // memory.
    connect(m_downloadReply.data(), &QNetworkReply::readyRead, this, &UpdateClient::onDownloadData);
    connect(m_downloadReply.data(), &QNetworkReply::finished, this,
            &UpdateClient::onDownloadFinished);
    return true;
}

// Only sets the flag and aborts; the Cancelled outcome arrives through onDownloadFinished.
void UpdateClient::cancelDownload() {
    if (m_downloadReply) {
        m_cancelled = true;
        m_downloadReply->abort();
    }
}

// Runs on every readyRead, and once more from onDownloadFinished to drain what is left.
void UpdateClient::onDownloadData() {
    if (!m_downloadReply || !m_downloadReply->isOpen() || !m_partFile)
        return;
    const QByteArray chunk = m_downloadReply->readAll();
    // After a failed write, further data is read and dropped, so the hash and the count stop at
    // the failure.
    if (chunk.isEmpty() || m_writeFailed)
        return;
    // A short write marks the failure and aborts the transfer; the finished handler then reports
    // Failed.
    if (m_partFile->write(chunk) != chunk.size()) {
        m_writeFailed = true;
        m_downloadReply->abort();
        return;
    }
    // Hashing exactly the chunk that was written keeps m_hash and m_received in step with the
    // file. For example, chunks of 16384 and 1000 bytes give m_received 17384.
    m_hash.addData(chunk);
    m_received += chunk.size();
}

void UpdateClient::onDownloadFinished() {
    QNetworkReply* reply = m_downloadReply.data();
    if (reply == nullptr)
        return;
    // Any bytes still buffered are written and hashed before the reply is detached.
    onDownloadData();
    m_downloadReply.clear();
    reply->deleteLater();
    // Cancel is tested before the error because abort() itself leaves OperationCanceledError on
    // the reply.
    if (m_cancelled)
        finishDownload(DownloadOutcome::Cancelled);
    else if (reply->error() != QNetworkReply::NoError || m_writeFailed)
        finishDownload(DownloadOutcome::Failed);
    else
        finishDownload(verifyAndStart());
}

// The checks run from cheapest to costliest. Every failure returns before the rename, so
// finishDownload then deletes the temporary file.
DownloadOutcome UpdateClient::verifyAndStart() {
    // m_received counts written bytes, so the size test needs no file access.
    if (m_received < kSmallestInstallerSize)
        return DownloadOutcome::TooSmall;
    // The digest tells a damaged transfer; only the signature tells who made it.
    if (m_hash.result() != m_info.sha256)
        return DownloadOutcome::Failed;
    // The flush makes the written bytes reach the file before it is mapped for the signature
    // check.
    if (!m_partFile->flush())
        return DownloadOutcome::Failed;
    if (!signedByTrustedKey())
        return DownloadOutcome::BadSignature;
    m_partFile->close();
    // Owner-only read, write and execute: the installer can be started, and other users get no
    // access to it.
    if (!m_partFile->setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return DownloadOutcome::Failed;
    // rename() never replaces: a file that appeared at the final name in the
    // meantime stops the update instead of being overwritten.
    if (!m_partFile->rename(installerPath()))
        return DownloadOutcome::Failed;
    // After the rename the file is the installer, so auto-remove is turned off and the reset in
    // finishDownload leaves it in place.
    m_partFile->setAutoRemove(false);
    // The download folder is the working directory. If the start fails, Failed is reported, but
    // the renamed file stays.
    if (!QProcess::startDetached(installerPath(), InstallerArguments(), m_downloadFolder))
        return DownloadOutcome::Failed;
    return DownloadOutcome::Started;
}

bool UpdateClient::signedByTrustedKey() {
    // The signature covers the bytes as they lie in the file that is started.
    uchar* bytes = m_partFile->map(0, m_received);
    // A mapping that fails counts as unsigned, which gives BadSignature.
    if (bytes == nullptr)
        return false;
    // SignedByAnyKey receives the mapped bytes, the signatures read from update.ini and the
    // trusted keys; its result decides between BadSignature and going on.
    const bool verified =
        SignedByAnyKey(QByteArrayView(bytes, m_received), m_info.signatures, m_trustedKeys);
    // The mapping is released before the file is closed and renamed.
    m_partFile->unmap(bytes);
    return verified;
}

void UpdateClient::finishDownload(DownloadOutcome outcome) {
    // Anything not started is removed; a started installer stays for the
    // next download to replace.
    m_partFile.reset();
    // The file is released before the signal, so a slot may start another download at once.
    emit downloadFinished(outcome);
}

} // namespace zarnex

/*
 * Chooses a language code, loads its INI file into the message list and the registered window
 * trees, then passes the result to the labels, the settings store and the caption hooks.
 * applyLanguage lowers the code, falls back to "de" when that file is absent, stores the code,
 * loads the file, and copies the in-use ids from the message list into LangStrings before it
 * updates the labels and runs the hooks. load only overwrites messages that the file has. A
 * translateWithDefault pass made first therefore leaves German text under any message a later file
 * lacks, and m_lastFileLacked records whether that happened for an id in use.
 */
#include "i18n/language_manager.h"

#include "i18n/language_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QObject>

namespace zarnex {

namespace {

// The fallback file (de.ini) and the start-up choice for a German system language.
const QString kDefaultCode = QStringLiteral("de");

} // namespace

LanguageManager::LanguageManager(QString folder)
    : m_folder(std::move(folder)) {}

// A null root is ignored; roots are held as QPointers, so a window destroyed later reads as null
// instead of dangling.
void LanguageManager::addRoot(QObject* root) {
    if (root != nullptr)
        m_roots.append(root);
}

void LanguageManager::setLanguageLabel(QObject* label, const QByteArray& property) {
    m_languageLabel = label;
    m_languageLabelProperty = property;
}

void LanguageManager::setVersionLabel(QObject* label, const QByteArray& property) {
    m_versionLabel = label;
    m_versionLabelProperty = property;
}

void LanguageManager::setStoreLanguage(std::function<void(const QString&)> store) {
    m_store = std::move(store);
}

void LanguageManager::addMessageCaptionHook(std::function<void(const MessageTable&)> hook) {
    if (hook)
        m_captionHooks.push_back(std::move(hook));
}

QString LanguageManager::languageFilePath(const QString& code) const {
    return QDir(m_folder).filePath(code + QStringLiteral(".ini"));
}

bool LanguageManager::hasLanguageFile(const QString& code) const {
    // A code is a file name, never a path: a stored value like "../x" must
    // not reach files outside the folder.
    if (code.contains(u'/') || code.contains(QChar(0)))
        return false;
    // isFile is false for a missing entry and for a folder named like "x.ini".
    return QFileInfo(languageFilePath(code)).isFile();
}

// Each id 0..kCount-1 is looked up as "Str<id>". value() gives nullopt for an absent or empty
// value, so an empty value also keeps the old text. Only in-use ids set the flag: a missing Str85
// (inside 80..90) does not count.
void LanguageManager::load(const LanguageFile& file) {
    // A message the file lacks keeps its text.
    m_lastFileLacked = false;
    for (int id = 0; id < MessageTable::kCount; ++id) {
        if (auto v = file.value(MessageTable::nameOf(id)))
            m_messageList.setText(id, *v);
        else if (MessageTable::inUse(id))
            m_lastFileLacked = true;
    }
    // Trees are translated after the messages, in the order their roots were added.
    for (const QPointer<QObject>& root : std::as_const(m_roots))
        m_translator.translate(root.data(), file);
}

// Does nothing when de.ini is absent; applyLanguage reports that case.
void LanguageManager::translateWithDefault() {
    if (hasLanguageFile(kDefaultCode))
        load(LanguageFile::read(languageFilePath(kDefaultCode)));
}

// "EN" becomes "en"; if en.ini is missing, "de" is tried. If neither file exists, the method
// returns before anything is stored, loaded or changed.
LanguageOutcome LanguageManager::applyLanguage(const QString& requested) {
    QString code = requested.toLower();
    if (!hasLanguageFile(code)) {
        code = kDefaultCode;
        if (!hasLanguageFile(code))
            return LanguageOutcome::MissingLanguageFiles;
    }
    m_code = code;
    if (m_store)
        m_store(code);

    load(LanguageFile::read(languageFilePath(code)));
    // Only in-use ids are copied, so Str80..Str90 stay empty in LangStrings even when the file
    // defines them.
    for (int id = 0; id < MessageTable::kCount; ++id) {
        if (MessageTable::inUse(id))
            m_langStrings.setText(id, m_messageList.text(id));
    }

    // The label shows the code applied after any fallback, e.g. "de" gives "DE".
    if (m_languageLabel)
        m_languageLabel->setProperty(m_languageLabelProperty.constData(), LanguageLabelText(code));
    if (m_versionLabel)
        m_versionLabel->setProperty(m_versionLabelProperty.constData(),
                                    VersionLabelHtml(m_version));
    // Hooks see LangStrings already filled and run in the order they were added.
    for (const auto& hook : m_captionHooks)
        hook(m_langStrings);
    return LanguageOutcome::Applied;
}

// A stored code is returned unchecked; applyLanguage falls back to "de" when its file is missing.
QString StartupLanguage(const std::optional<QString>& stored, const QLocale& system) {
    if (stored)
        return *stored;
    return system.language() == QLocale::German ? kDefaultCode : QStringLiteral("en");
}

QStringList LanguageMenuItems(const QString& folder) {
    QStringList items;
    QDirIterator it(folder, {QStringLiteral("*.ini")},
                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        // Folders, pipes and devices are no language files: choosing one
        // could only fall back to German.
        if (!it.fileInfo().isFile())
            continue;
        // The label comes from the file name, e.g. "en.ini" gives "EN".
        items.append(LanguageLabelText(it.fileName()));
    }
    return items;
}

// left(2) of a shorter code keeps all of it, so "x" gives "X".
QString LanguageLabelText(const QString& code) {
    return code.left(2).toUpper();
}

QString MissingLanguageFilesText() {
    return QStringLiteral("Sprachdateien nicht gefunden, bitte nehmen Sie\n"
                          "eine Neuinstallation der Software vor!");
}

} // namespace zarnex

#pragma once

#include "i18n/form_translator.h"
#include "i18n/message_table.h"
#include "i18n/version_label.h"

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace zarnex {

class LanguageFile;

enum class LanguageOutcome {
    Applied,
    // Neither the chosen file nor de.ini exists: the caller tells the user
    // (MissingLanguageFilesText) and ends the program.
    MissingLanguageFiles,
};

// Chooses, loads and applies languages: owns the message list (Str0..Str93,
// loaded from each file) and LangStrings (the ids in use, copied at each apply),
// and translates the registered object trees. Language files are
// "<code>.ini" in one folder, normally ProgramDataFolder().
class LanguageManager {
public:
    explicit LanguageManager(QString folder);

    const QString& folder() const { return m_folder; }
    FormTranslator& formTranslator() { return m_translator; }

    // Trees translated at every apply (each root is a window, object name "FormMain").
    void addRoot(QObject* root);
    // Objects whose property receives the language code in capitals and the version text.
    void setLanguageLabel(QObject* label, const QByteArray& property = "text");
    void setVersionLabel(QObject* label, const QByteArray& property = "text");
    void setProgramVersion(const ProgramVersion& v) { m_version = v; }
    // Stores the code in effect (the settings value "Language").
    void setStoreLanguage(std::function<void(const QString&)> store);
    // Runs after every apply, with LangStrings filled: captions that come
    // from messages (panels, pop-up buttons, list columns).
    void addMessageCaptionHook(std::function<void(const MessageTable&)> hook);

    // The pass made while the window is built: loads de.ini into the message
    // list and the registered trees, so texts a later language lacks read
    // German. Stores nothing and leaves LangStrings alone.
    void translateWithDefault();

    // Applies a language code (any letter case). A missing file falls back to "de".
    LanguageOutcome applyLanguage(const QString& code);

    // Whether the file last loaded lacked a message in use: only then do the
    // texts of translateWithDefault show through.
    bool lastFileLackedMessages() const { return m_lastFileLacked; }

    // The code last applied, lower case; empty before the first apply.
    const QString& currentCode() const { return m_code; }
    // Str0..Str79 and Str91.. as of the last apply (Str80..Str90 stay empty); empty before it.
    const MessageTable& langStrings() const { return m_langStrings; }
    // Every message as loaded from the files so far.
    const MessageTable& messageList() const { return m_messageList; }

    QString languageFilePath(const QString& code) const;

private:
    bool hasLanguageFile(const QString& code) const;
    void load(const LanguageFile& file);

    QString m_folder;
    FormTranslator m_translator;
    QList<QPointer<QObject>> m_roots;
    QPointer<QObject> m_languageLabel;
    QByteArray m_languageLabelProperty;
    QPointer<QObject> m_versionLabel;
    QByteArray m_versionLabelProperty;
    ProgramVersion m_version = ThisProgramVersion();
    std::function<void(const QString&)> m_store;
    std::vector<std::function<void(const MessageTable&)>> m_captionHooks;
    MessageTable m_messageList;
    MessageTable m_langStrings;
    bool m_lastFileLacked = false;
    QString m_code;
};

// The language to apply at start-up: the stored one as it stands, else "de"
// for a German system language, else "en".
QString StartupLanguage(const std::optional<QString>& stored,
                        const QLocale& system = QLocale::system());

// Items of the language menu: for every "*.ini" file in the folder that is
// not a folder, hidden ones included, in directory order, the first two
// characters of its name in capitals. Equal items may repeat.
QStringList LanguageMenuItems(const QString& folder);

// The language label's text for a code: its first two characters in capitals.
QString LanguageLabelText(const QString& code);

// The text shown (and printed) when no language file can be found.
QString MissingLanguageFilesText();

} // namespace zarnex

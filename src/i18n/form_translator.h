#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QObject;
struct QMetaObject;

namespace zarnex {

class LanguageFile;

// Reaches texts that a class does not publish as a Q_PROPERTY under the names
// the language files use (a check box's "Caption" is its "text", a combo box's
// "Items" are its item texts, a table's column captions live in its model).
// Entries are matched in the order they were added, by QMetaObject::inherits,
// so more specific classes go first.
class PropertyAdapters {
public:
    using TextSetter = std::function<void(QObject*, const QString&)>;
    using ListGetter = std::function<QStringList(const QObject*)>;
    using ListSetter = std::function<void(QObject*, const QStringList&)>;
    using ColumnCount = std::function<int(const QObject*)>;
    using ColumnSetter = std::function<void(QObject*, int, const QString&)>;

    void addText(const QMetaObject& type, const QByteArray& name, TextSetter set);
    // The file's name stands for an existing Qt property of another name.
    void addTextAlias(const QMetaObject& type, const QByteArray& name,
                      const QByteArray& qtProperty);
    void addList(const QMetaObject& type, const QByteArray& name, ListGetter get, ListSetter set);
    // Marks a class as a list view: only its column captions are translated.
    void addColumns(const QMetaObject& type, ColumnCount count, ColumnSetter set);

    const TextSetter* text(const QObject* object, const QByteArray& name) const;
    struct List {
        ListGetter get;
        ListSetter set;
    };
    const List* list(const QObject* object, const QByteArray& name) const;
    struct Columns {
        ColumnCount count;
        ColumnSetter set;
    };
    const Columns* columns(const QObject* object) const;

private:
    template <typename T> struct Entry {
        const QMetaObject* type;
        QByteArray name;
        T value;
    };
    std::vector<Entry<TextSetter>> m_texts;
    std::vector<Entry<List>> m_lists;
    std::vector<Entry<Columns>> m_columns;
};

// What the form translator touches.
struct TranslationSettings {
    // Names of text properties, tried in this order.
    QList<QByteArray> stringProperties{"Caption"};
    // Names of string-list properties, translated line by line (Name_Prop[i]).
    QList<QByteArray> stringsProperties{"Tabs", "Items"};
    // Object names that are never touched (exact match).
    QStringList ignoreControls;
    // Leaves the root's own "Caption" alone.
    bool ignoreFormCaption = false;
};

// Replaces the texts of a QObject tree by the texts of a language file, keyed
// by object name and property name. A missing key leaves the current text, so
// texts a language lacks keep those of the language loaded before.
class FormTranslator {
public:
    TranslationSettings& settings() { return m_settings; }
    const TranslationSettings& settings() const { return m_settings; }
    PropertyAdapters& adapters() { return m_adapters; }

    // The root is the window itself; every named descendant follows in tree order.
    void translate(QObject* root, const LanguageFile& file) const;

private:
    void translateProperties(QObject* object, const QString& name, const LanguageFile& file,
                             bool isRoot) const;
    void translateText(QObject* object, const QString& name, const QByteArray& property,
                       const LanguageFile& file) const;
    void translateList(QObject* object, const QString& name, const QByteArray& property,
                       const LanguageFile& file) const;

    TranslationSettings m_settings;
    PropertyAdapters m_adapters;
};

} // namespace zarnex

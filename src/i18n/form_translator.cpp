/*
 * Texts from a LanguageFile are written into a QObject tree. Keys take the form "Name_Property"
 * for single texts, "Name_Property[i]" for list lines and "Name_ColumnCaption[i]" for column
 * captions. A property the class declares is written through Qt's meta-object system; otherwise
 * the first matching PropertyAdapters entry registered for the class, or a base of it, is used.
 * Adapters have to be registered before translate runs, and objects without a name are skipped.
 */
#include "i18n/form_translator.h"

#include "i18n/language_file.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>

namespace zarnex {

namespace {

// This returns the first entry in registration order whose class the object inherits. A null name
// matches any entry, which is how columns are looked up. The result points into the vector, so
// adding entries later can invalidate it.
template <typename Entries>
auto findEntry(const Entries& entries, const QObject* object, const QByteArray* name)
    -> decltype(&entries.front().value) {
    const QMetaObject* mo = object->metaObject();
    for (const auto& e : entries) {
        if ((name == nullptr || e.name == *name) && mo->inherits(e.type))
            return &e.value;
    }
    return nullptr;
}

QString listKey(const QString& object, const QByteArray& property, int line) {
    // For example, ("cbMode", "Items", 2) gives "cbMode_Items[2]".
    return object + u'_' + QLatin1String(property) + u'[' + QString::number(line) + u']';
}

// Replaces the lines the file holds; lines are never added or removed.
bool translateLines(QStringList& lines, const QString& object, const QByteArray& property,
                    const LanguageFile& file) {
    bool changed = false;
    for (int i = 0; i < lines.size(); ++i) {
        // Only indexes below the current line count are looked up, so a key such as "[7]" on a
        // three-line list is ignored.
        if (auto v = file.value(listKey(object, property, i))) {
            lines[i] = *v;
            changed = true;
        }
    }
    return changed;
}

// Objects that carry no text a language file names: timers and menu items.
bool isSkippedClass(const QObject* object) {
    // Classes are matched by name through inherits, so subclasses are skipped too.
    return object->inherits("QTimer") || object->inherits("QAction");
}

} // namespace

void PropertyAdapters::addText(const QMetaObject& type, const QByteArray& name, TextSetter set) {
    // Only a pointer to the meta-object is kept, which relies on it living as long as the
    // adapters, as static meta-objects do.
    m_texts.push_back({&type, name, std::move(set)});
}

void PropertyAdapters::addTextAlias(const QMetaObject& type, const QByteArray& name,
                                    const QByteArray& qtProperty) {
    addText(type, name, [qtProperty](QObject* o, const QString& v) {
        o->setProperty(qtProperty.constData(), v);
    });
}

void PropertyAdapters::addList(const QMetaObject& type, const QByteArray& name, ListGetter get,
                               ListSetter set) {
    m_lists.push_back({&type, name, List{std::move(get), std::move(set)}});
}

void PropertyAdapters::addColumns(const QMetaObject& type, ColumnCount count, ColumnSetter set) {
    // Column entries have an empty name because they are matched by class alone.
    m_columns.push_back({&type, QByteArray(), Columns{std::move(count), std::move(set)}});
}

const PropertyAdapters::TextSetter* PropertyAdapters::text(const QObject* object,
                                                           const QByteArray& name) const {
    return findEntry(m_texts, object, &name);
}

const PropertyAdapters::List* PropertyAdapters::list(const QObject* object,
                                                     const QByteArray& name) const {
    return findEntry(m_lists, object, &name);
}

const PropertyAdapters::Columns* PropertyAdapters::columns(const QObject* object) const {
    return findEntry(m_columns, object, nullptr);
}

void FormTranslator::translate(QObject* root, const LanguageFile& file) const {
    if (root == nullptr)
        return;
    // The root is translated only when it has a name. It is marked as root so the Caption
    // exclusion applies to it alone.
    if (!root->objectName().isEmpty())
        translateProperties(root, root->objectName(), file, true);

    // The search is recursive by default, so nested descendants at any depth are included.
    const auto descendants = root->findChildren<QObject*>();
    for (QObject* object : descendants) {
        const QString name = object->objectName();
        // A nameless object has no keys; Qt creates many of them inside widgets.
        if (name.isEmpty() || isSkippedClass(object) || m_settings.ignoreControls.contains(name))
            continue;
        // A class registered for columns gets only its column captions; Caption, Tabs and Items
        // are never applied to it.
        if (const PropertyAdapters::Columns* columns = m_adapters.columns(object)) {
            // The count is read once, before any caption is written.
            const int count = columns->count(object);
            for (int i = 0; i < count; ++i) {
                const QString key =
                    name + QStringLiteral("_ColumnCaption[") + QString::number(i) + u']';
                if (auto v = file.value(key))
                    columns->set(object, i, *v);
            }
            continue;
        }
        translateProperties(object, name, file, false);
    }
}

void FormTranslator::translateProperties(QObject* object, const QString& name,
                                         const LanguageFile& file, bool isRoot) const {
    for (const QByteArray& property : m_settings.stringProperties) {
        // The exclusion compares against the literal property name "Caption".
        if (isRoot && m_settings.ignoreFormCaption && property == "Caption")
            continue;
        translateText(object, name, property, file);
    }
    for (const QByteArray& property : m_settings.stringsProperties)
        translateList(object, name, property, file);
}

void FormTranslator::translateText(QObject* object, const QString& name, const QByteArray& property,
                                   const LanguageFile& file) const {
    const QMetaObject* mo = object->metaObject();
    const int index = mo->indexOfProperty(property.constData());
    const PropertyAdapters::TextSetter* adapter = nullptr;
    // A declared property takes precedence over any adapter. A declared property that is not a
    // writable QString blocks the adapter for that name as well.
    if (index >= 0) {
        // A property of that name that is not writable text (a list, say)
        // is left as it is.
        const QMetaProperty p = mo->property(index);
        if (p.metaType().id() != QMetaType::QString || !p.isWritable())
            return;
    } else {
        adapter = m_adapters.text(object, property);
        if (adapter == nullptr)
            return;
    }
    const auto value = file.value(name + u'_' + QLatin1String(property));
    // A missing or empty value leaves the current text in place.
    if (!value)
        return;
    if (adapter != nullptr)
        (*adapter)(object, *value);
    else
        mo->property(index).write(object, *value);
}

void FormTranslator::translateList(QObject* object, const QString& name, const QByteArray& property,
                                   const LanguageFile& file) const {
    const QMetaObject* mo = object->metaObject();
    const int index = mo->indexOfProperty(property.constData());
    if (index >= 0) {
        const QMetaProperty p = mo->property(index);
        if (p.metaType().id() != QMetaType::QStringList || !p.isWritable())
            return;
        // The current list is read first, so lines without keys keep their text and the line count
        // stays the same.
        QStringList lines = p.read(object).toStringList();
        // The property is written only when at least one line was replaced.
        if (translateLines(lines, name, property, file))
            p.write(object, lines);
        return;
    }
    // Adapters are used only when the class declares no property of that name.
    if (const PropertyAdapters::List* adapter = m_adapters.list(object, property)) {
        QStringList lines = adapter->get(object);
        if (translateLines(lines, name, property, file))
            adapter->set(object, lines);
    }
}

} // namespace zarnex

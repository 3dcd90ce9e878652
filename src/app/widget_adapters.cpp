/*
 * Registers how each name used by the language files reads and writes standard Qt widgets. Text
 * aliases map a name onto a Qt property, list adapters read and write a widget's indexed texts as
 * a string list, and column adapters read and set a view's horizontal header captions through its
 * model. Templates reduce each class's entry to pointers to its count, get and set members.
 */
#include "app/widget_adapters.h"

#include "i18n/form_translator.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace zarnex {

namespace {

// A list property made of the indexed texts of a widget (combo items, tab captions).
template <typename W>
void addIndexedList(PropertyAdapters& a, const QByteArray& name, int (W::*count)() const,
                    QString (W::*get)(int) const, void (W::*set)(int, const QString&)) {
    // The getter lists every index; the setter writes only the indexes both sides have, so surplus
    // lines are dropped and surplus items keep their text: 3 lines on a 2-item combo box set items
    // 0 and 1 only.
    a.addList(
        W::staticMetaObject, name,
        [count, get](const QObject* o) {
            // The cast assumes o is a W, the class the adapter is registered under.
            const auto* w = static_cast<const W*>(o);
            QStringList lines;
            for (int i = 0; i < (w->*count)(); ++i)
                lines.append((w->*get)(i));
            return lines;
        },
        [count, set](QObject* o, const QStringList& lines) {
            auto* w = static_cast<W*>(o);
            for (int i = 0; i < lines.size() && i < (w->*count)(); ++i)
                (w->*set)(i, lines.at(i));
        });
}

// A view without a model reports zero columns, so no caption is read.
int headerColumns(const QAbstractItemView* view) {
    return view->model() != nullptr ? view->model()->columnCount() : 0;
}

void setHeaderCaption(QAbstractItemView* view, int column, const QString& caption) {
    // The caption is stored as the model's header data, so replacing the model drops it.
    if (view->model() != nullptr)
        view->model()->setHeaderData(column, Qt::Horizontal, caption, Qt::DisplayRole);
}

template <typename View> void addHeaderColumns(PropertyAdapters& a) {
    a.addColumns(
        View::staticMetaObject,
        [](const QObject* o) { return headerColumns(static_cast<const View*>(o)); },
        [](QObject* o, int column, const QString& caption) {
            setHeaderCaption(static_cast<View*>(o), column, caption);
        });
}

} // namespace

void AddStandardWidgetAdapters(PropertyAdapters& a) {
    // Tree and table views are list views: only their column captions.
    addHeaderColumns<QTreeView>(a);
    addHeaderColumns<QTableView>(a);

    a.addTextAlias(QAbstractButton::staticMetaObject, "Caption", "text");
    a.addTextAlias(QLabel::staticMetaObject, "Caption", "text");
    // "Caption" and "HTMLText" both reach a label's text; "HTMLText" also has the list form below.
    a.addTextAlias(QLabel::staticMetaObject, "HTMLText", "text");
    a.addTextAlias(QGroupBox::staticMetaObject, "Caption", "title");
    a.addTextAlias(QGroupBox::staticMetaObject, "Title", "title");
    a.addTextAlias(QMainWindow::staticMetaObject, "Caption", "windowTitle");
    a.addTextAlias(QDialog::staticMetaObject, "Caption", "windowTitle");
    a.addTextAlias(QDialog::staticMetaObject, "Title", "windowTitle");
    a.addTextAlias(QLineEdit::staticMetaObject, "Text", "text");
    a.addTextAlias(QLineEdit::staticMetaObject, "TextHint", "placeholderText");
    a.addTextAlias(QTextEdit::staticMetaObject, "TextHint", "placeholderText");
    a.addTextAlias(QPlainTextEdit::staticMetaObject, "TextHint", "placeholderText");
    a.addTextAlias(QComboBox::staticMetaObject, "TextHint", "placeholderText");
    // Registered on QWidget, so "Hint" reaches the tool tip of every widget class.
    a.addTextAlias(QWidget::staticMetaObject, "Hint", "toolTip");

    addIndexedList<QComboBox>(a, "Items", &QComboBox::count, &QComboBox::itemText,
                              &QComboBox::setItemText);
    addIndexedList<QTabWidget>(a, "Tabs", &QTabWidget::count, &QTabWidget::tabText,
                               &QTabWidget::setTabText);
    // QTabWidget and QTabBar are separate classes, so each gets its own "Tabs" list.
    addIndexedList<QTabBar>(a, "Tabs", &QTabBar::count, &QTabBar::tabText, &QTabBar::setTabText);
    // Multi-line HTML labels are stored line by line (Name_HTMLText[i]); a
    // QLabel keeps them as one text with line breaks.
    a.addList(
        QLabel::staticMetaObject, "HTMLText",
        [](const QObject* o) { return static_cast<const QLabel*>(o)->text().split(u'\n'); },
        [](QObject* o, const QStringList& lines) {
            // Reading splits at each line break and writing joins with one, so the text comes back
            // unchanged.
            static_cast<QLabel*>(o)->setText(lines.join(u'\n'));
        });
    a.addList(
        QListWidget::staticMetaObject, "Items",
        [](const QObject* o) {
            const auto* w = static_cast<const QListWidget*>(o);
            QStringList lines;
            for (int i = 0; i < w->count(); ++i)
                lines.append(w->item(i)->text());
            return lines;
        },
        [](QObject* o, const QStringList& lines) {
            auto* w = static_cast<QListWidget*>(o);
            // The same bound as the template: surplus lines are dropped and surplus items keep
            // their text.
            for (int i = 0; i < lines.size() && i < w->count(); ++i)
                w->item(i)->setText(lines.at(i));
        });
}

} // namespace zarnex

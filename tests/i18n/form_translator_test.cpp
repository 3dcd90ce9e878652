/*
 * Checks that FormTranslator carries the [FormMain] section of a language file onto a window and
 * the widgets beneath it. Keys take the form ObjectName_Property, matched without regard to case,
 * and an index in brackets picks one entry of a list; standard Qt widgets are reached through the
 * adapter table, the program's own widgets through their Q_PROPERTY names. Under the settings the
 * fixture installs, the form caption and some named controls keep their texts. A value wrapped in
 * angle brackets loses one pair of them, which lets leading spaces, inner markup or an empty text
 * through.
 */
#include "i18n/form_translator.h"
#include "i18n/language_file.h"

#include "app/widget_adapters.h"
#include "app/window_translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zarnex {
namespace {

// Stand-ins for the program's own widgets, which publish the file's names.
class Panel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(QString HeaderCaption MEMBER headerCaption)
public:
    using QWidget::QWidget;
    // Defaults differ from the translations the tests write, so a changed or untouched property
    // shows in the result.
    QString caption = QStringLiteral("Optionen");
    QString headerCaption = QStringLiteral("Kopf");
};

// Holds its HTML as a list property, unlike the QLabel of the first test, whose text is indexed by
// line.
class HtmlLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList HTMLText MEMBER lines)
public:
    using QWidget::QWidget;
    QStringList lines{QStringLiteral("Zeile 1"), QStringLiteral("Zeile 2")};
};

// A bare empty value, as in CustomButtons[1]=, leaves the button text B in place, while <> on the
// combo box does give an empty item.
class TaskDialog : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Title MEMBER title)
    Q_PROPERTY(QStringList CustomButtons MEMBER buttons)
public:
    using QWidget::QWidget;
    QString title = QStringLiteral("Datei existiert bereits");
    QStringList buttons{QStringLiteral("A"), QStringLiteral("B")};
};

// Properties under the file's names that are no writable texts.
class Odd : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Caption MEMBER number)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Items MEMBER items)
public:
    using QWidget::QWidget;
    // Title has no WRITE, so Odd_Title cannot change it.
    QString title() const { return QStringLiteral("fixed"); }
    // Caption is an int, not a text: Odd_Caption=5 leaves it at 1.
    int number = 1;
    // A plain QString under Items, the name the combo box list uses; the test expects neither
    // Odd_Items nor Odd_Items[0] to change it.
    QString items = QStringLiteral("plain");
};

// The parent takes ownership and deletes the widget with the form; the object name is what a key's
// prefix is matched against.
template <typename W> W* make(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

class FormTranslatorTest : public ::testing::Test {
protected:
    FormTranslatorTest() {
        // Resets to the main-window settings, which include ignoreFormCaption.
        translator.settings() = MainWindowTranslationSettings();
        // Registers how texts reach QCheckBox, QComboBox, QTabWidget and the other standard
        // widgets.
        AddStandardWidgetAdapters(translator.adapters());
        // Must equal the section name translate() writes, or no key would match the window.
        form.setObjectName(QStringLiteral("FormMain"));
        // A known title, so a skipped FormMain_Caption can be told apart from an applied one.
        form.setWindowTitle(QStringLiteral("Zarnex"));
        form.setCentralWidget(central);
    }

    // Each call parses and applies a whole new language file, prefixed with the [FormMain] header
    // so tests list only their keys.
    void translate(const char* body) {
        translator.translate(&form, LanguageFile::parse(QByteArray("[FormMain]\n") + body));
    }

    FormTranslator translator;
    QMainWindow form;
    // Created by its initializer before the constructor body runs, so setCentralWidget receives a
    // live widget; the form then owns it.
    QWidget* central = new QWidget;
};

TEST_F(FormTranslatorTest, StandardWidgetsThroughTheAdapterTable) {
    auto* check = make<QCheckBox>(central, "CheckBoxSettingsWindow");
    auto* edit = make<QLineEdit>(central, "AdvEditFind");
    auto* combo = make<QComboBox>(central, "ComboBoxNumber3Sort");
    combo->addItems({QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")});
    auto* group = make<QGroupBox>(central, "GroupBoxOptions");
    auto* nested = make<QPushButton>(group, "ButtonNested");
    auto* label = make<QLabel>(central, "HTMLabelPlain");
    auto* lines = make<QLabel>(central, "HTMLabelReportsStep");
    lines->setText(QStringLiteral("<b>Zeile 1</b>\nZeile 2"));
    auto* tabs = make<QTabWidget>(central, "PagerMain");
    tabs->addTab(new QWidget, QStringLiteral("Seite 1"));
    tabs->addTab(new QWidget, QStringLiteral("Seite 2"));
    auto* nameless = new QLabel(QStringLiteral("unbenannt"), central);

    // Keys match whatever their case; indexes past the end, empty, non-numeric or negative, the
    // unindexed combo key, keys for a property the widget lacks and the nameless _Caption all
    // leave texts unchanged.
    translate("FormMain_Caption=Other title\n"
              "formmain_hint=Window hint\n"
              "CHECKBOXSETTINGSWINDOW_CAPTION=Remember window size\n"
              "CheckBoxSettingsWindow_Hint=<  spaced hint  >\n"
              "CheckBoxSettingsWindow_TextHint=no such property\n"
              "AdvEditFind_TextHint=Search\n"
              "AdvEditFind_Text=typed\n"
              "ComboBoxNumber3Sort_Items[0]=one\n"
              "ComboBoxNumber3Sort_Items[2]=<>\n"
              "ComboBoxNumber3Sort_Items[3]=past the end\n"
              "ComboBoxNumber3Sort_Items[]=no number\n"
              "ComboBoxNumber3Sort_Items[x]=no number\n"
              "ComboBoxNumber3Sort_Items[-1]=negative\n"
              "ComboBoxNumber3Sort_Items=whole list\n"
              "GroupBoxOptions_Caption=Options\n"
              "ButtonNested_Caption=Nested\n"
              "HTMLabelPlain_HTMLText=<<b>bold</b>>\n"
              "HTMLabelReportsStep_HTMLText[1]=<<i>Line 2</i>>\n"
              "HTMLabelReportsStep_HTMLText[2]=past the end\n"
              "PagerMain_Tabs[1]=Page 2\n"
              "_Caption=nameless\n");

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zarnex"));
    // The hint applies through its lowercase key, even though the caption of the same form is
    // skipped.
    EXPECT_EQ(form.toolTip(), QStringLiteral("Window hint"));
    EXPECT_EQ(check->text(), QStringLiteral("Remember window size"));
    // Only the brackets go, so the spaces inside stay.
    EXPECT_EQ(check->toolTip(), QStringLiteral("  spaced hint  "));
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("Search"));
    EXPECT_EQ(edit->text(), QStringLiteral("typed"));
    // Items[3] is past the last item and adds none.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("one"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("zwei"));
    // <> empties item 2 rather than leaving drei.
    EXPECT_EQ(combo->itemText(2), QString());
    EXPECT_EQ(group->title(), QStringLiteral("Options"));
    EXPECT_EQ(nested->text(), QStringLiteral("Nested"));
    // Only the outer pair goes: <<b>bold</b>> becomes <b>bold</b>.
    EXPECT_EQ(label->text(), QStringLiteral("<b>bold</b>"));
    EXPECT_EQ(lines->text(), QStringLiteral("<b>Zeile 1</b>\n<i>Line 2</i>"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Seite 1"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Page 2"));
    // A widget without an object name matches no key, not even _Caption.
    EXPECT_EQ(nameless->text(), QStringLiteral("unbenannt"));
}

TEST_F(FormTranslatorTest, OwnWidgetsByPropertyName) {
    auto* panel = make<Panel>(central, "AdvSmoothPanelSettings");
    auto* html = make<HtmlLabel>(central, "HTMLabelReportsStep");
    auto* dialog = make<TaskDialog>(central, "AdvTaskDialogOverwrite");
    auto* odd = make<Odd>(central, "Odd");

    translate("AdvSmoothPanelSettings_Caption=Options\n"
              "AdvSmoothPanelSettings_HeaderCaption=Header\n"
              "AdvSmoothPanelSettings_Hint=Panel hint\n"
              // HTMLText is a list here: only the numbered keys apply.
              "HTMLabelReportsStep_HTMLText=whole text\n"
              "HTMLabelReportsStep_HTMLText[1]=<<font color=\"#8DFF42\">line 2</font>>\n"
              "HTMLabelReportsStep_HTMLText[2]=past the end\n"
              "AdvTaskDialogOverwrite_Title=File exists\n"
              "AdvTaskDialogOverwrite_CustomButtons[0]=Overwrite\n"
              "AdvTaskDialogOverwrite_CustomButtons[1]=\n"
              "Odd_Caption=5\n"
              "Odd_Title=changed\n"
              "Odd_Items=changed\n"
              "Odd_Items[0]=changed\n");

    EXPECT_EQ(panel->caption, QStringLiteral("Options"));
    EXPECT_EQ(panel->headerCaption, QStringLiteral("Header"));
    // Hint reaches an own widget as its tool tip, as it does for the standard ones.
    EXPECT_EQ(panel->toolTip(), QStringLiteral("Panel hint"));
    EXPECT_EQ(html->lines, (QStringList{QStringLiteral("Zeile 1"),
                                        QStringLiteral("<font color=\"#8DFF42\">line 2</font>")}));
    EXPECT_EQ(dialog->title, QStringLiteral("File exists"));
    EXPECT_EQ(dialog->buttons, (QStringList{QStringLiteral("Overwrite"), QStringLiteral("B")}));
    EXPECT_EQ(odd->number, 1);
    EXPECT_EQ(odd->items, QStringLiteral("plain"));
}

TEST_F(FormTranslatorTest, ListViewsGetColumnCaptionsOnly) {
    auto* tree = make<QTreeWidget>(central, "AdvListViewNumber3Preview");
    tree->setHeaderLabels({QStringLiteral("Ordner"), QStringLiteral("Alt"), QStringLiteral("Neu")});
    auto* table = make<QTableView>(central, "AdvListViewReportsTable");
    // The table's column captions are the model's horizontal header data, which is where the
    // checks read them.
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Eins"), QStringLiteral("Zwei")});
    table->setModel(&model);

    // The lowercase key still reaches column 2; [3] adds no column, and Hint is not applied to
    // list views.
    translate("AdvListViewNumber3Preview_ColumnCaption[0]=Folder\n"
              "advlistviewnumber3preview_columncaption[2]=New name\n"
              "AdvListViewNumber3Preview_ColumnCaption[3]=past the end\n"
              "AdvListViewNumber3Preview_Hint=not for list views\n"
              "AdvListViewReportsTable_ColumnCaption[1]=Two\n");

    EXPECT_EQ(tree->columnCount(), 3);
    EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Folder"));
    EXPECT_EQ(tree->headerItem()->text(1), QStringLiteral("Alt"));
    EXPECT_EQ(tree->headerItem()->text(2), QStringLiteral("New name"));
    EXPECT_TRUE(tree->toolTip().isEmpty());
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Eins"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Two"));
}

TEST_F(FormTranslatorTest, IgnoredControlsAndTheFormCaptionKeepTheirTexts) {
    auto* separator = make<QLineEdit>(central, "AdvEditNumber2NumberSeparator");
    separator->setText(QStringLiteral("_"));
    // Column 0 has an empty caption; the key targets column 1, which stays Ordner because the
    // whole control is skipped.
    auto* results = make<QTreeWidget>(central, "AdvListViewNumberResult");
    results->setHeaderLabels({QString(), QStringLiteral("Ordner")});
    // Ignoring a control does not ignore what lies inside it.
    auto* ignoredPanel = make<Panel>(central, "HTMLabelVersion");
    auto* inside = make<QCheckBox>(ignoredPanel, "CheckBoxInside");

    translate("FormMain_Caption=Other\n"
              "AdvEditNumber2NumberSeparator_Text=-\n"
              "AdvEditNumber2NumberSeparator_Hint=hint\n"
              "AdvListViewNumberResult_ColumnCaption[1]=Folder\n"
              "HTMLabelVersion_Caption=v9\n"
              "CheckBoxInside_Caption=Inside\n");

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zarnex"));
    EXPECT_EQ(separator->text(), QStringLiteral("_"));
    EXPECT_TRUE(separator->toolTip().isEmpty());
    EXPECT_EQ(results->headerItem()->text(1), QStringLiteral("Ordner"));
    EXPECT_EQ(ignoredPanel->caption, QStringLiteral("Optionen"));
    EXPECT_EQ(inside->text(), QStringLiteral("Inside"));

    // Without IgnoreFormCaption the window's caption is a text like any other.
    translator.settings().ignoreFormCaption = false;
    translate("FormMain_Caption=Other\n");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Other"));
}

} // namespace
} // namespace zarnex

#include "form_translator_test.moc"

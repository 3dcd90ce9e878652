#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QStackedWidget;
class QTabBar;

namespace zarnex {

// One page of a CheckPager. Its caption is the tab's text (the language
// files set it under "Caption"); whether it is checked is the state of the
// check box on its tab.
class CheckPage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked NOTIFY checkedChanged)

public:
    CheckPage(const QString& objectName, const QString& caption, bool checked,
              QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool isChecked() const { return m_checked; }
    void setChecked(bool on);

signals:
    void captionChanged(const QString& caption);
    void checkedChanged(bool on);

private:
    QString m_caption;
    bool m_checked;
};

// Tabs that each carry a check box switching their page's step on or off;
// the tab shown and the boxes ticked are independent.
class CheckPager : public QWidget {
    Q_OBJECT

public:
    explicit CheckPager(QWidget* parent = nullptr);
    CheckPager(const QString& objectName, QWidget* parent);

    // Takes the page; returns its index.
    int addPage(CheckPage* page);
    int count() const { return int(m_pages.size()); }
    CheckPage* page(int index) const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    // Shows the first checked page; with none checked the shown page stays.
    void showFirstChecked();
    QCheckBox* tabCheckBox(int index) const;
    QTabBar* tabBar() const { return m_bar; }

signals:
    void currentChanged(int index);
    // A tab's box was ticked or unticked (by the user or by code).
    void checkToggled(int index, bool on);

private:
    QTabBar* m_bar;
    QStackedWidget* m_stack;
    QList<CheckPage*> m_pages;
    QList<QCheckBox*> m_boxes;
};

} // namespace zarnex

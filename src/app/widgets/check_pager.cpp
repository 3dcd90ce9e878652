#include "app/widgets/check_pager.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QProxyStyle>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QTabBar>
#include <QVBoxLayout>

namespace zarnex {

namespace {

// Fusion with half the padding around a tab's text, so that four captions of
// a pager fit beside each other in the narrowest window. (Fusion itself, not
// the window's style: a style inside two proxies measures a tab's text with
// the inner one's padding.) The boxes on the tabs keep the window's style.
class CompactTabStyle : public QProxyStyle {
public:
    CompactTabStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? value / 2 : value;
    }
};

} // namespace

CheckPage::CheckPage(const QString& objectName, const QString& caption, bool checked,
                     QWidget* parent)
    : QWidget(parent)
    , m_caption(caption)
    , m_checked(checked) {
    setObjectName(objectName);
}

void CheckPage::setCaption(const QString& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit captionChanged(caption);
}

void CheckPage::setChecked(bool on) {
    if (on == m_checked)
        return;
    m_checked = on;
    emit checkedChanged(on);
}

CheckPager::CheckPager(QWidget* parent)
    : QWidget(parent)
    , m_bar(new QTabBar(this))
    , m_stack(new QStackedWidget(this)) {
    m_bar->setExpanding(false);
    m_bar->setDrawBase(true);
    auto* style = new CompactTabStyle;
    style->setParent(m_bar);
    m_bar->setStyle(style);
    // Every tab stays in view: should the captions still not fit (a longer
    // language), the tabs shrink and their texts end in "..." instead of
    // scrolling the last tab away.
    m_bar->setUsesScrollButtons(false);
    m_bar->setElideMode(Qt::ElideRight);
    m_stack->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_stack, 1);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        m_stack->setCurrentIndex(index);
        // The bar is named after the step shown.
        QAccessibleEvent named(m_bar, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        emit currentChanged(index);
    });
}

CheckPager::CheckPager(const QString& objectName, QWidget* parent)
    : CheckPager(parent) {
    setObjectName(objectName);
}

int CheckPager::addPage(CheckPage* page) {
    const int index = int(m_pages.size());
    m_pages.append(page);
    m_stack->addWidget(page);
    m_bar->addTab(page->caption());

    auto* box = new QCheckBox(m_bar);
    box->setChecked(page->isChecked());
    box->setAccessibleName(page->caption());
    m_bar->setTabButton(index, QTabBar::LeftSide, box);
    // The boxes sit on the tabs: Tab reaches them right after the tab bar,
    // before the fields of the page shown.
    QWidget::setTabOrder(m_boxes.isEmpty() ? static_cast<QWidget*>(m_bar) : m_boxes.last(), box);
    m_boxes.append(box);

    connect(box, &QCheckBox::toggled, page, &CheckPage::setChecked);
    connect(page, &CheckPage::checkedChanged, this, [this, box, index](bool on) {
        box->setChecked(on);
        emit checkToggled(index, on);
    });
    connect(page, &CheckPage::captionChanged, this, [this, box, index](const QString& caption) {
        m_bar->setTabText(index, caption);
        box->setAccessibleName(caption);
    });
    return index;
}

CheckPage* CheckPager::page(int index) const {
    return m_pages.value(index);
}

QCheckBox* CheckPager::tabCheckBox(int index) const {
    return m_boxes.value(index);
}

int CheckPager::currentIndex() const {
    return m_bar->currentIndex();
}

void CheckPager::setCurrentIndex(int index) {
    m_bar->setCurrentIndex(index);
}

void CheckPager::showFirstChecked() {
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i)->isChecked()) {
            setCurrentIndex(i);
            return;
        }
    }
}

} // namespace zarnex

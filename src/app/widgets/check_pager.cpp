#include "app/widgets/check_pager.h"

#include <QCheckBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace zarnex {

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
    m_stack->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_stack, 1);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        m_stack->setCurrentIndex(index);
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

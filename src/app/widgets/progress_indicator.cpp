#include "app/widgets/progress_indicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zarnex {

namespace {
constexpr int kSteps = 1000;
} // namespace

ProgressIndicator::ProgressIndicator(QWidget* parent)
    : QWidget(parent)
    , m_bar(new QProgressBar(this))
    , m_count(new QLabel(this))
    , m_fileLabel(new QLabel(this))
    , m_countFormat(QStringLiteral("%1 von %2")) {
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(14);
    m_fileLabel->setTextFormat(Qt::PlainText);
    m_fileLabel->setMinimumWidth(1);
    m_count->setTextFormat(Qt::PlainText);
    auto* texts = new QHBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->addWidget(m_count);
    texts->addSpacing(12);
    texts->addWidget(m_fileLabel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_bar);
    layout->addLayout(texts);
    setBusy();
}

ProgressIndicator::ProgressIndicator(const QString& objectName, QWidget* parent)
    : ProgressIndicator(parent) {
    setObjectName(objectName);
}

void ProgressIndicator::setCountFormat(const QString& format) {
    m_countFormat = format;
    if (!m_busy)
        m_count->setText(countText());
}

void ProgressIndicator::setBusy() {
    m_busy = true;
    m_done = m_total = 0;
    m_file.clear();
    // A range of 0..0 makes the bar move back and forth.
    m_bar->setRange(0, 0);
    m_count->clear();
    m_fileLabel->clear();
}

void ProgressIndicator::setProgress(qint64 done, qint64 total, const QString& currentFile) {
    m_busy = false;
    m_done = done;
    m_total = total;
    m_file = currentFile;
    m_bar->setRange(0, kSteps);
    m_bar->setValue(total > 0 ? int(std::min(done, total) * kSteps / total) : 0);
    m_count->setText(countText());
    showFile();
}

QString ProgressIndicator::countText() const {
    if (m_busy)
        return QString();
    return m_countFormat.arg(m_done).arg(m_total);
}

void ProgressIndicator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    showFile();
}

void ProgressIndicator::showFile() {
    // Long paths lose their middle, so folder start and file name stay readable.
    const QString shown =
        m_fileLabel->fontMetrics().elidedText(m_file, Qt::ElideMiddle, m_fileLabel->width());
    m_fileLabel->setText(shown);
    m_fileLabel->setToolTip(shown == m_file ? QString() : m_file);
}

} // namespace zarnex

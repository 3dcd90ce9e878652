#include "app/widgets/progress_indicator.h"

#include "app/widgets/text_slot.h"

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
    , m_line(new QLabel)
    , m_countFormat(QStringLiteral("%1 von %2")) {
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(14);
    m_line->setTextFormat(Qt::PlainText);
    m_line->setMinimumWidth(1);
    // "n of N" and the file change many times a second: one line that repaints.
    auto* slot = new TextSlot(m_line, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_bar);
    layout->addWidget(slot);
    setBusy();
}

ProgressIndicator::ProgressIndicator(const QString& objectName, QWidget* parent)
    : ProgressIndicator(parent) {
    setObjectName(objectName);
}

void ProgressIndicator::setCountFormat(const QString& format) {
    m_countFormat = format;
    if (!m_busy)
        showLine();
}

void ProgressIndicator::setBusy() {
    m_busy = true;
    m_done = m_total = 0;
    m_file.clear();
    // A range of 0..0 makes the bar move back and forth.
    m_bar->setRange(0, 0);
    m_line->clear();
}

void ProgressIndicator::setProgress(qint64 done, qint64 total, const QString& currentFile) {
    m_busy = false;
    m_done = done;
    m_total = total;
    m_file = currentFile;
    m_bar->setRange(0, kSteps);
    m_bar->setValue(total > 0 ? int(std::min(done, total) * kSteps / total) : 0);
    showLine();
}

QString ProgressIndicator::countText() const {
    if (m_busy)
        return QString();
    return m_countFormat.arg(m_done).arg(m_total);
}

void ProgressIndicator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    showLine();
}

void ProgressIndicator::showLine() {
    if (m_busy) {
        m_line->clear();
        return;
    }
    // Long paths lose their middle, so folder start and file name stay readable.
    const QString count = countText() + QStringLiteral("    ");
    const QFontMetrics metrics = m_line->fontMetrics();
    // The line spans the indicator, whose width is known first on a resize.
    const int room = width() - metrics.horizontalAdvance(count);
    const QString shown = metrics.elidedText(m_file, Qt::ElideMiddle, std::max(room, 0));
    m_line->setText(count + shown);
    m_line->setToolTip(shown == m_file ? QString() : m_file);
}

} // namespace zarnex

#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace zarnex {

// Shows how far long work got: a bar, "n of N" and the file in hand, or, in
// its busy mode, a bar that only says that something is going on.
class ProgressIndicator : public QWidget {
    Q_OBJECT
    // The "n of N" pattern, %1 = done, %2 = total; the language files set it.
    Q_PROPERTY(QString Text READ countFormat WRITE setCountFormat)

public:
    explicit ProgressIndicator(QWidget* parent = nullptr);
    ProgressIndicator(const QString& objectName, QWidget* parent);

    QString countFormat() const { return m_countFormat; }
    void setCountFormat(const QString& format);

    // Indeterminate: no count yet (listing, sorting).
    void setBusy();
    bool isBusy() const { return m_busy; }
    void setProgress(qint64 done, qint64 total, const QString& currentFile = QString());

    QString countText() const;
    QString currentFile() const { return m_file; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showLine();

    QProgressBar* m_bar;
    QLabel* m_line;
    QString m_countFormat;
    QString m_file;
    qint64 m_done = 0;
    qint64 m_total = 0;
    bool m_busy = true;
};

} // namespace zarnex

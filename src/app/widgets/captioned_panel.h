#pragma once

#include <QString>
#include <QWidget>

namespace zarnex {

// A framed area with a caption strip along its top. Put a layout on it; the
// contents margins already leave room for the strip. The caption is set by
// code (from messages), so the form translator does not see it.
class CaptionedPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit CaptionedPanel(QWidget* parent = nullptr);
    CaptionedPanel(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    static constexpr int kCaptionHeight = 30;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

} // namespace zarnex

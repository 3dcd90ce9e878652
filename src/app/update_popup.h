#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zarnex {

// The popup that announces a newer version below the version label: a
// header, an information text, a busy marquee for the download and two
// buttons (0 at the bottom left, 1 at the bottom right). A frameless window
// that stays on top, with an arrow at its top centre pointing at the label.
class UpdatePopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 317;
    static constexpr int kHeight = 266;
    static constexpr int kArrowHeight = 10;

    explicit UpdatePopup(QWidget* parent = nullptr);

    void setHeader(const QString& text);
    void setInfoHtml(const QString& html);
    void setButtonCaptions(const QString& button0, const QString& button1);
    void setButton1Visible(bool visible);
    // The marquee turns while a download runs; button 1 waits meanwhile.
    void setBusy(bool busy);

    // Shows the popup with its top left at the given screen point, moved as
    // little as needed to lie within that screen's free area.
    void showAt(const QPoint& globalTopLeft);

signals:
    void buttonClicked(int button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_header;
    QLabel* m_info;
    QProgressBar* m_marquee;
    QPushButton* m_buttons[2];
};

} // namespace zarnex

#pragma once

#include <QTreeView>

namespace zarnex {

// The tree of a file tree widget. It knows whether the change it is making
// comes from the user's mouse or keyboard, so a folder the user picks can be
// told from one the program selects.
class FileTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit FileTreeView(QWidget* parent = nullptr);

    bool handlingUserInput() const { return m_userInput > 0; }

signals:
    void userInputStarted();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    template <typename Handler> void asUserInput(Handler handler);

    int m_userInput = 0;
};

} // namespace zarnex

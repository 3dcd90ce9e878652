#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QBoxLayout;

namespace zarnex {

// A modal question or notice with an icon, a bold title, a content text and
// its buttons. The window keeps one per kind and sets title and content just
// before it asks.
//
// Answers of ask(): OK and Yes give kYes, No gives kNo, custom buttons give
// kFirstCustom + their position. Escape and the frame's close button give the
// escape answer: kYes for OK, kNo for Yes/No, else what setEscapeAnswer set.
// Yes/No dialogs press No on Enter unless another button has the focus.
class TaskDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Title READ title WRITE setTitle)
    Q_PROPERTY(QStringList CustomButtons READ customButtons WRITE setCustomButtons)

public:
    enum class Icon { Information, Error, Question };
    enum class Buttons { Ok, YesNo, Custom };
    static constexpr int kNo = 0;
    static constexpr int kYes = 1;
    static constexpr int kFirstCustom = 100;

    TaskDialog(const QString& objectName, Icon icon, Buttons buttons, QWidget* parent);

    QString title() const;
    void setTitle(const QString& title);
    QString content() const;
    // Plain text; line breaks are kept.
    void setContent(const QString& text);
    // The button texts, in order: custom buttons, or OK, or Yes and No (so
    // the language files reach the standard buttons the same way).
    QStringList customButtons() const { return m_customTexts; }
    void setCustomButtons(const QStringList& texts);

    void setEscapeAnswer(int answer) { m_escapeAnswer = answer; }
    // The button that Enter presses when no other button has the focus.
    void setDefaultAnswer(int answer);

    // Sets title and content, shows the dialog modally and returns the answer.
    int ask(const QString& title, const QString& content);

    // The button that gives an answer, or nullptr.
    QPushButton* button(int answer) const;

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildButtons();
    QPushButton* addButton(const QString& text, int answer, QBoxLayout* row);
    int answerOf(int position) const;

    Buttons m_buttons;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_content = nullptr;
    QBoxLayout* m_buttonRow = nullptr;
    QStringList m_customTexts;
    QList<QPushButton*> m_buttonList;
    int m_escapeAnswer = kNo;
    int m_defaultAnswer = -1;
};

} // namespace zarnex

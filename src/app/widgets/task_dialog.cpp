/*
 * A modal message dialog: an icon beside a bold title and wrapping plain-text content, with
 * buttons below. The button set (Ok, YesNo or Custom) fixes each button's answer code through
 * answerOf. Every button ends exec with its code via done, and Escape returns m_escapeAnswer
 * through reject. rebuildButtons recreates the buttons from m_customTexts, and the default and
 * focused button are found by their "answer" property. ask fills in the texts, sizes the dialog
 * and runs it.
 */
#include "app/widgets/task_dialog.h"

#include "app/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zarnex {

namespace {

QStyle::StandardPixmap iconPixmap(TaskDialog::Icon icon) {
    switch (icon) {
    case TaskDialog::Icon::Error:
        return QStyle::SP_MessageBoxCritical;
    case TaskDialog::Icon::Question:
        return QStyle::SP_MessageBoxQuestion;
    case TaskDialog::Icon::Information:
        // Information falls through to the same information pixmap as any value outside the
        // switch.
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

} // namespace

TaskDialog::TaskDialog(const QString& objectName, Icon icon, Buttons buttons, QWidget* parent)
    : QDialog(parent)
    , m_buttons(buttons) {
    setObjectName(objectName);
    setModal(true);

    m_icon = new QLabel(this);
    // The current style's standard icon is rendered at 40 by 40 pixels.
    m_icon->setPixmap(style()->standardIcon(iconPixmap(icon)).pixmap(40, 40));
    m_icon->setAlignment(Qt::AlignTop);

    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(0x6C, 0xC4, 0xFF));
    m_title->setPalette(titlePalette);

    m_content = new QLabel(this);
    m_content->setTextFormat(Qt::PlainText);
    m_content->setWordWrap(true);
    // The text stays selectable so it can be copied.
    m_content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_content->setMinimumWidth(360);
    m_content->setMaximumWidth(560);

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_title);
    texts->addWidget(m_content);
    texts->addStretch(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    // Custom answers are long texts: they stand one below the other.
    if (buttons == Buttons::Custom)
        m_buttonRow = new QVBoxLayout;
    else
        m_buttonRow = new QHBoxLayout;
    // The fixed-size constraint on this layout keeps the dialog at the height its texts need.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 16);
    // The dialog takes the height its texts need at its width, no more.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setSpacing(18);
    outer->addLayout(top);
    outer->addLayout(m_buttonRow);

    // With Ok the single button and Escape both answer kYes. With YesNo, No is the default button.
    if (buttons == Buttons::Ok) {
        m_customTexts = {QStringLiteral("OK")};
        m_escapeAnswer = kYes;
    } else if (buttons == Buttons::YesNo) {
        m_customTexts = {QStringLiteral("Ja"), QStringLiteral("Nein")};
        m_defaultAnswer = kNo;
    }
    rebuildButtons();
}

QString TaskDialog::title() const {
    return m_title->text();
}

void TaskDialog::setTitle(const QString& title) {
    m_title->setText(title);
    setWindowTitle(title);
}

QString TaskDialog::content() const {
    QString text = m_content->text();
    return text.remove(QChar(0x200B));
}

void TaskDialog::setContent(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Screen readers get the text as it was given.
    m_content->setAccessibleName(plain);
    // Long paths have no blanks: a zero-width space after each '/' lets them
    // wrap instead of widening the dialog past the screen.
    plain.replace(u'/', QStringLiteral("/\u200B"));
    m_content->setText(plain);
}

void TaskDialog::setCustomButtons(const QStringList& texts) {
    m_customTexts = texts;
    // The translator walks the dialog's children while it sets these texts:
    // the buttons that exist keep living and only change their text.
    if (texts.size() == m_buttonList.size()) {
        // The answers stay valid because they depend only on position.
        for (int i = 0; i < texts.size(); ++i)
            m_buttonList.at(i)->setText(texts.at(i));
        return;
    }
    rebuildButtons();
}

void TaskDialog::setDefaultAnswer(int answer) {
    m_defaultAnswer = answer;
    // When no button carries this answer, none becomes the default.
    for (QPushButton* b : std::as_const(m_buttonList))
        b->setDefault(b->property("answer").toInt() == m_defaultAnswer);
}

QPushButton* TaskDialog::addButton(const QString& text, int answer, QBoxLayout* row) {
    auto* b = new QPushButton(text, this);
    b->setProperty("answer", answer);
    b->setMinimumHeight(30);
    b->setMinimumWidth(96);
    // done(answer) ends exec, which returns answer.
    connect(b, &QPushButton::clicked, this, [this, answer] { done(answer); });
    row->addWidget(b);
    m_buttonList.append(b);
    return b;
}

void TaskDialog::rebuildButtons() {
    for (QPushButton* b : std::as_const(m_buttonList)) {
        b->hide();
        // hide removes them from view at once; deleteLater frees them once control returns to the
        // event loop.
        b->deleteLater();
    }
    m_buttonList.clear();
    // Deleting a layout item removes the stretch and the button entries but not the widgets
    // themselves.
    while (QLayoutItem* item = m_buttonRow->takeAt(0))
        delete item;

    // In a horizontal row the leading stretch pushes the buttons to the right; the Custom column
    // has no stretch.
    if (m_buttons != Buttons::Custom)
        m_buttonRow->addStretch();
    for (int i = 0; i < m_customTexts.size(); ++i)
        addButton(m_customTexts.at(i), answerOf(i), m_buttonRow);
    for (QPushButton* b : std::as_const(m_buttonList))
        b->setDefault(b->property("answer").toInt() == m_defaultAnswer);
}

int TaskDialog::answerOf(int position) const {
    switch (m_buttons) {
    case Buttons::Ok:
        return kYes;
    case Buttons::YesNo:
        return position == 0 ? kYes : kNo;
    case Buttons::Custom:
        break;
    }
    // Custom answers count up from kFirstCustom: the third text answers kFirstCustom + 2.
    return kFirstCustom + position;
}

QPushButton* TaskDialog::button(int answer) const {
    // The first button with a matching answer is returned.
    for (QPushButton* b : m_buttonList) {
        if (b->property("answer").toInt() == answer)
            return b;
    }
    return nullptr;
}

int TaskDialog::ask(const QString& title, const QString& content) {
    setTitle(title);
    setContent(content);
    // The size is adjusted before exec so the fixed-size layout fits the new texts.
    adjustSize();
    return exec();
}

void TaskDialog::reject() {
    // Escape and closing the window both end here.
    done(m_escapeAnswer);
}

void TaskDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The default answer's button gets the focus, else the first button; with no buttons nothing
    // is focused.
    if (QPushButton* b = button(m_defaultAnswer))
        b->setFocus();
    else if (!m_buttonList.isEmpty())
        m_buttonList.first()->setFocus();
}

} // namespace zarnex

/*
 * Makes name fields and swaps their validators. A field accepts only text free of a refused
 * character class, or anything at all while it holds a pattern.
 */
#include "app/wizard/name_field.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace zarnex {

QLineEdit* MakeNameField(const QString& objectName, QWidget* parent, AngleBrackets brackets) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    SetFieldText(field, FieldText::Name, brackets);
    return field;
}

// Name and Replacement accept any run of characters outside a class. Refused gives [^\\/:*?"<>|]*,
// and Allowed drops < > | from it. Replacement also drops the backslash. Pattern removes the
// validator.
void SetFieldText(QLineEdit* field, FieldText text, AngleBrackets brackets) {
    const QValidator* old = field->validator();
    if (text == FieldText::Pattern) {
        field->setValidator(nullptr);
    } else {
        const QString backslash =
            text == FieldText::Replacement ? QString() : QStringLiteral("\\\\");
        const QString refused = QStringLiteral("[^") + backslash +
                                (brackets == AngleBrackets::Refused ? QStringLiteral("/:*?\"<>|]*")
                                                                    : QStringLiteral("/:*?\"]*"));
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(refused), field));
    }
    // The old validator is deleted only after the field holds its successor. On a new field it is
    // null, and delete does nothing.
    delete old;
}

} // namespace zarnex

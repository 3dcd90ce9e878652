#include "app/wizard/name_field.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace zarnex {

QLineEdit* MakeNameField(const QString& objectName, QWidget* parent, AngleBrackets brackets) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    const QString refused = brackets == AngleBrackets::Refused ? QStringLiteral("[^\\\\/:*?\"<>|]*")
                                                               : QStringLiteral("[^\\\\/:*?\"]*");
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(refused), field));
    return field;
}

} // namespace zarnex

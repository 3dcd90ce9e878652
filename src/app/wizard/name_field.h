#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace zarnex {

// A text field for a part of a file name: it refuses, as typed or pasted, the
// nine characters no name may hold (\ / : * ? " < > |). Template fields keep
// the angle brackets, which their placeholders need, and the bar that
// separates the names of a fallback; the template check refuses either
// outside a placeholder.
enum class AngleBrackets { Refused, Allowed };
QLineEdit* MakeNameField(const QString& objectName, QWidget* parent = nullptr,
                         AngleBrackets brackets = AngleBrackets::Refused);

// What a replace field takes while its text is a regular expression: the
// pattern anything, the replacement also the backslash of its \1 ... \9.
enum class FieldText { Name, Pattern, Replacement };
void SetFieldText(QLineEdit* field, FieldText text,
                  AngleBrackets brackets = AngleBrackets::Refused);

} // namespace zarnex

#pragma once

#include "i18n/form_translator.h"

namespace zarnex {

// What the form translator touches in the main window: the property names
// the language files use, and the controls whose texts the program sets
// itself (fields the user edits, the file trees, the version label, the
// lists whose captions come from messages).
TranslationSettings MainWindowTranslationSettings();

} // namespace zarnex

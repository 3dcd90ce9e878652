#pragma once

#include "run/folder_view.h"
#include "run/mode.h"
#include "run/rows.h"

#include <vector>

namespace zarnex {

// Whether the options order names naturally (digit runs by value): the name
// orders of Numbering, the file order of Individual's <FILENUMBER>.
bool OrdersNaturally(const ModeOptions& options);

// The forward step's check of a replace pattern that is in use: refused with
// the library's words and place when it is no valid regular expression.
TemplateCheck CheckReplacePattern(const ModeOptions& options);

// Whether the options make equal new names unique.
bool MakesNamesUnique(const ModeOptions& options);

// The second and later rows whose new name equals that of an earlier row in
// the same folder get "name (2).ext", "name (3).ext", ...: the first number
// whose name no row of the preview gives or has and no other entry of the
// folder holds. Names are compared as the folder's file system compares them.
void MakeNamesUnique(std::vector<PreviewRow>& rows, FolderView& view);

} // namespace zarnex

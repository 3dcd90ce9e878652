#pragma once

class QTableView;

namespace zarnex {

class PreviewModel;
class ResultModel;

// Sets a table view up as one of the wizard's row lists and gives it its
// model: read-only, whole rows selected, no sorting by a click on a caption,
// one row height for all rows (so a million rows scroll), the column widths
// of the list with the last column taking the rest. The page only places it.
void SetUpPreviewList(QTableView& view, PreviewModel& model);
void SetUpResultList(QTableView& view, ResultModel& model);

} // namespace zarnex

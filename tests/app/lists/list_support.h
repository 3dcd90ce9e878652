#pragma once

#include "facts/file_facts.h"
#include "i18n/message_table.h"
#include "run/preview.h"
#include "run/run_support.h"

#include <QStringList>

#include <vector>

namespace zarnex::test {

// Messages of the run plus the list captions.
inline MessageTable ListMessages() {
    MessageTable m = RunMessages();
    m.setText(74, QStringLiteral("Folder"));
    m.setText(75, QStringLiteral("Old name"));
    m.setText(76, QStringLiteral("New name"));
    m.setText(77, QStringLiteral("Error"));
    return m;
}

// A Numbering preview of the files, by name, under the default options.
inline std::vector<PreviewRow> NumberingRows(const QStringList& files,
                                             const NumberOptions& options = {}) {
    FileFacts facts;
    const MessageTable messages = ListMessages();
    CancelFlag cancel{false};
    PreviewContext ctx{&facts, messages, cancel, {}};
    return BuildPreview(files, options, PreviewSortOrder::NameAscending, ctx);
}

inline QStringList Column(const std::vector<PreviewRow>& rows, QString PreviewRow::*field) {
    QStringList texts;
    for (const PreviewRow& row : rows)
        texts.append(row.*field);
    return texts;
}

} // namespace zarnex::test

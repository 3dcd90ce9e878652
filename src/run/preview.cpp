#include "run/preview.h"

#include "i18n/message_table.h"

namespace zarnex {

bool HasNoValueMarker(const PreviewRow& row, RenameMode mode, const MessageTable& messages) {
    int marker = -1;
    if (mode == RenameMode::Dating)
        marker = 18;
    else if (mode == RenameMode::Tagging)
        marker = 19;
    if (marker < 0)
        return false;
    const QString text = messages.text(marker);
    return !text.isEmpty() && row.newName.contains(text, Qt::CaseSensitive);
}

} // namespace zarnex

#pragma once

#include "run/mode.h"

#include <QWidget>

namespace zarnex {

class MessageTable;

// The part of a wizard's options page that belongs to one mode: its controls,
// loaded from and read into the mode's option set. The wizard keeps the rest
// of the page (the sample line, the default box, the tiles) and asks the
// pipeline for the sample whenever the panel reports a change.
class OptionsPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Puts an option set of this panel's mode into the controls.
    virtual void load(const ModeOptions& options) = 0;
    // The controls as an option set of this panel's mode.
    virtual ModeOptions options() const = 0;
    // Captions that come from messages (the panels' caption strips).
    virtual void setMessageCaptions(const MessageTable& messages) = 0;

    // The selection page has listed fileCount files (at least one); Numbering
    // keeps its digits field at or above the digits of that count.
    virtual void selectionListed(qint64 fileCount) { Q_UNUSED(fileCount); }
    // The field that gets the focus when the forward step refuses a template.
    virtual QWidget* templateField() const { return nullptr; }

signals:
    // An option changed in a way that may change the sample.
    void changed();
};

} // namespace zarnex

/*
 * Builds the Tagging options panel: a shared file-name block placed beside a template panel of ID3
 * tag placeholders, with an "ID3v1 only" check box added below that panel's tiles. Edits in the
 * block, the template panel or the check box all re-emit the single OptionsPanel::changed signal,
 * so the wizard hears one signal for any edit. load and options move a TagOptions value into and
 * out of the panel's controls through the shared LoadControls and ReadControls helpers.
 */
#include "app/wizard/tag_options_panel.h"

#include "app/wizard/filename_block.h"
#include "app/wizard/option_controls.h"
#include "app/wizard/template_panel.h"
#include "i18n/message_table.h"

#include <QCheckBox>
#include <QLineEdit>

namespace zarnex {

// The prefix "Tag2Tags" names the template panel's widgets, so the "Artist" entry becomes the tile
// AdvMetroTileTag2TagsArtist; clicking a tile inserts its third string, such as <ID3_ARTIST>, into
// the template field.
TagOptionsPanel::TagOptionsPanel(QWidget* parent)
    : OptionsPanel(parent)
    , m_filename(new FilenameBlock(QStringLiteral("Tag")))
    , m_tagsPanel(new TemplatePanel(
          QStringLiteral("Tag2Tags"), QStringLiteral("Tags"),
          {QStringLiteral("Tags hinter Dateinamen anfügen"),
           QStringLiteral("Tags vor Dateinamen anfügen"), QStringLiteral("Tags einklammern")},
          {{QStringLiteral("Artist"), QStringLiteral("Künstler"), QStringLiteral("<ID3_ARTIST>")},
           {QStringLiteral("Album"), QStringLiteral("Album"), QStringLiteral("<ID3_ALBUM>")},
           {QStringLiteral("Track"), QStringLiteral("Track"), QStringLiteral("<ID3_TRACK>")},
           {QStringLiteral("Title"), QStringLiteral("Titel"), QStringLiteral("<ID3_TITLE>")},
           {QStringLiteral("Comment"), QStringLiteral("Kommentar"),
            QStringLiteral("<ID3_COMMENT>")},
           {QStringLiteral("Year"), QStringLiteral("Jahr"), QStringLiteral("<ID3_YEAR>")},
           {QStringLiteral("AlbumArtist"), QStringLiteral("Album-Künstler"),
            QStringLiteral("<ID3_ALBUMARTIST>")},
           {QStringLiteral("Disc"), QStringLiteral("Disc"), QStringLiteral("<ID3_DISC>")},
           {QStringLiteral("Genre"), QStringLiteral("Genre"), QStringLiteral("<ID3_GENRE>")},
           {QStringLiteral("Composer"), QStringLiteral("Komponist"),
            QStringLiteral("<ID3_COMPOSER>")},
           {QStringLiteral("TotalTracks"), QStringLiteral("Tracks gesamt"),
            QStringLiteral("<ID3_TOTALTRACKS>")}}))
    , m_onlyId3v1(new QCheckBox(QStringLiteral("Nur das ID3v1-Tag lesen"))) {
    setObjectName(QStringLiteral("PanelTag2Options"));
    m_onlyId3v1->setObjectName(QStringLiteral("CheckBoxTag2TagsOnlyId3v1"));
    // Inserted before the template panel's closing stretch, so the check box sits right under the
    // tiles and not at the bottom of the panel.
    m_tagsPanel->addBelowTiles(m_onlyId3v1);

    PlaceBesideFilenameBlock(this, m_filename, m_tagsPanel);

    connect(m_filename, &FilenameBlock::changed, this, &OptionsPanel::changed);
    connect(m_tagsPanel, &TemplatePanel::changed, this, &OptionsPanel::changed);
    connect(m_onlyId3v1, &QCheckBox::toggled, this, &OptionsPanel::changed);
}

void TagOptionsPanel::load(const ModeOptions& options) {
    // Options of any other mode do not hold TagOptions; get_if then yields nullptr and the
    // controls keep what they show.
    const auto* o = std::get_if<TagOptions>(&options);
    if (o == nullptr)
        return;
    LoadControls(this, *o);
}

ModeOptions TagOptionsPanel::options() const {
    return ReadControls<TagOptions>(this);
}

// Only the two panel captions are translated; the tile captions and the check box keep the texts
// given in the constructor.
void TagOptionsPanel::setMessageCaptions(const MessageTable& messages) {
    m_filename->setCaption(messages.text(Msg::CaptionFilename));
    m_tagsPanel->setCaption(messages.text(Msg::CaptionTags));
}

// The field that tiles insert placeholders into, passed through from the tags panel.
QWidget* TagOptionsPanel::templateField() const {
    return m_tagsPanel->templateField();
}

} // namespace zarnex

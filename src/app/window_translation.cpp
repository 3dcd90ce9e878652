/*
 * Builds the settings the form translator uses for the main window. They name the string and
 * string-list property names to translate, leave the window's own caption alone, and list by
 * object name the controls to skip.
 */
#include "app/window_translation.h"

namespace zarnex {

TranslationSettings MainWindowTranslationSettings() {
    TranslationSettings s;
    // These match property names the widgets declare, such as Tile's "Caption", TaskDialog's
    // "Title" and CountLabel's "Text" and "TextOne"-style patterns.
    s.stringProperties = {"Caption", "Text",     "Hint",     "HeaderCaption", "Filter",
                          "Title",   "TextHint", "HTMLText", "EmptyText"};
    // "CustomButtons" is TaskDialog's button list and "Items" is CountLabel's list. "HTMLText"
    // appears both as a string and as a string-list property.
    s.stringsProperties = {"Tabs", "Items", "CustomButtons", "HTMLText"};
    s.ignoreFormCaption = true;
    // Fields the user edits, the shell trees, the version label, the template
    // tile of the Reports page and the lists whose captions come from messages.
    s.ignoreControls = {
        QStringLiteral("HTMLabelVersion"),
        QStringLiteral("AdvMetroTileLog"),
        QStringLiteral("AdvEditTag2TagsFormat"),
        QStringLiteral("AdvEditTag2TagsSeparator"),
        QStringLiteral("LabelTag2FilenameNewEnd"),
        QStringLiteral("LabelTag2FilenameAdd2"),
        QStringLiteral("AdvEditIndividual2RemoveTo"),
        QStringLiteral("LabelNumber2FilenameAdd2"),
        QStringLiteral("LabelNumber2FilenameNewRight"),
        QStringLiteral("AdvEditNumber2NumberSeparator"),
        QStringLiteral("AdvEditNumber2NumberNumbers"),
        QStringLiteral("AdvEditNumber2NumberStart"),
        QStringLiteral("AdvSmoothPopupUpdate"),
        QStringLiteral("AdvEditIndividual2NewFilename"),
        QStringLiteral("LabelIndividual2NewFilenameExt"),
        QStringLiteral("AdvEditDate2DateFormat"),
        QStringLiteral("AdvEditDate2DateSeparator"),
        QStringLiteral("LabelDate2FilenameRight"),
        QStringLiteral("LabelDate2FilenameAdd2"),
        QStringLiteral("AdvEditIndividual2RemoveFrom"),
        QStringLiteral("JamShellTreeDate1"),
        QStringLiteral("JamShellTreeNumber1"),
        QStringLiteral("JamShellTreeTag1"),
        QStringLiteral("JamShellTreeIndividual1"),
        QStringLiteral("AdvListViewIndividualResult"),
        QStringLiteral("AdvListViewNumberResult"),
        QStringLiteral("AdvListViewIndividual3Preview"),
        QStringLiteral("AdvListViewTagResult"),
        QStringLiteral("AdvListViewTag3Preview"),
        QStringLiteral("AdvListViewDate3Preview"),
        QStringLiteral("AdvListViewDateResult"),
    };
    return s;
}

} // namespace zarnex

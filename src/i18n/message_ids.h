#pragma once

namespace zarnex {

// The messages the program composes texts from, by role. The numbers are the
// message names of the language files (Str0 = 0, ...).
enum class Msg : int {
    NoDate = 0, // new name of a Dating row without a usable date
    NoTags = 1, // new name of a Tagging row without usable tags
    UpdateHeaderBefore = 6,
    UpdateHeaderAfter = 7,
    UpdateTextBefore = 8,
    UpdateTextAfter = 9,
    NoNewerVersionTitle = 10,
    NoNewerVersionText = 11,
    InstallerTooSmallTitle = 12,
    InstallerTooSmallText = 13,
    DownloadFailedTitle = 14,
    DownloadFailedText = 15,
    IndividualSampleBefore = 16, // + old name + IndividualSampleBetween + new name
    IndividualSampleBetween = 17,
    NoDateMarker = 18, // part of NoDate
    NoTagsMarker = 19, // part of NoTags
    RunStepLabel = 20,
    RunWaitFirst = 21,
    RunWaitFile = 22, // ends inside an element for the path (MessageWithValue)
    SourceNotFound = 23,
    OverwriteQuestionBefore = 24, // + CRLF CRLF + target + CRLF CRLF + OverwriteQuestionAfter
    OverwriteQuestionAfter = 25,
    TargetExists = 26,
    MoveFailedBefore = 27, // + errno + MoveFailedAfter
    MoveFailedAfter = 28,
    ProtocolTitleNumbering = 29,
    ProtocolAfterDate = 30,
    ProtocolAfterTime = 31,
    ProtocolAfterSuccesses = 32,
    ProtocolAfterFailures = 33,
    SummaryBefore = 34, // + successes + SummaryBetween + failures + SummaryAfter
    SummaryBetween = 35,
    SummaryAfter = 36,
    RunDoneStepLabel = 37,
    DateTemplateTitle = 38,
    DateTemplateText = 39, // + CRLF CRLF + DateTemplateHint
    DateTemplateHint = 40,
    ProtocolTitleDating = 41,
    NothingSelectedTitle = 42,
    NothingSelectedText = 43,
    NameTemplateTitle = 44,
    NameTemplateText = 45, // + CRLF CRLF + NameTemplateHint
    NameTemplateHint = 46,
    ProtocolTitleIndividual = 57,
    DeleteReportsTitle = 58,
    DeleteReportsText = 59,
    ProtocolTitleTagging = 60,
    OldInstallerTitle = 61,
    OldInstallerText = 62,
    SampleBefore = 63, // + old name + SampleBetween + new name
    SampleBetween = 64,
    CaptionFilename = 65, // caption strips of the options and preview pages
    CaptionNumbering = 66,
    CaptionDate = 67,
    CaptionTags = 68,
    CaptionSample = 69,
    CaptionPreview = 70,
    CaptionSettings = 71,
    ColumnFolder = 74,
    ColumnOldName = 75,
    ColumnNewName = 76,
    ColumnError = 77,
    NameGoesToAnotherRow = 94, // a row fails: another row of the run gets its new name
    NameHeldInRun = 95,        // a row fails: a file of the run that keeps its name holds it
    FolderReplaced = 96,       // a row fails: its folder is no longer the one listed
    // The totals line's singular forms and its further counts (%1 = the count).
    SummaryBetweenOne = 97, // SummaryBetween after a count of one
    SummaryAfterOne = 98,   // SummaryAfter after a count of one
    SummaryLeftAsTheyWere = 99,
    SummaryLeftAsTheyWereOne = 100,
    SummaryUnchanged = 101,
    SummaryUnchangedOne = 102,
    SummaryUntouched = 103, // a stopped run: the files it did not come to
    SummaryUntouchedOne = 104,
    OpenFailedTitle = 105,       // no program opened a manual, a report or an address
    OpenFailedText = 106,        // + CRLF CRLF + path
    OpenAddressFailedText = 107, // + CRLF CRLF + address
    ManualMissingTitle = 108,
    ManualMissingText = 109,      // + CRLF CRLF + the program's folder
    UpdateCheckFailedTitle = 110, // a check the user asked for reached no server
    UpdateCheckFailedText = 111,
    // Undo and recovery of runs.
    NotTheRunsFile = 112,      // a row of an undo or finish fails: another file holds the name
    NotAtItsName = 113,        // ... the run's file is no longer where the run left it
    RunFolderChanged = 114,    // ... the folder is no longer the one of the run
    ProtocolTitleUndo = 115,   // protocol title of an undo (like ProtocolTitleNumbering)
    ProtocolTitleFinish = 116, // protocol title of an interrupted run carried to its end
    MovedAside = 117,          // + the name: the file went to a free name beside its target
    RecoveryTitle = 118,       // the question after an interrupted run
    RecoveryText = 119,        // %1 date and time, %2 files at new names, %3 at old names
    RecoveryUndo = 120,        // its three buttons
    RecoveryFinish = 121,
    RecoveryLater = 122,
    UndoRunTitle = 123, // the question before an undo from the Reports page
    UndoRunText = 124,
    UndoAction = 125,    // the Undo button of a report tile
    JournalFailed = 126, // + the reason: the run's journal could not be written
    // Exact names.
    RowUnchanged = 127,         // a row whose new name is its present name, byte for byte
    BecomesHiddenRefused = 128, // a row fails: a value read from the file would hide it
    // Names and descriptions for screen readers.
    AccessibleAddFront = 129,      // the field of the text put in front of the name
    AccessibleAddEnd = 130,        // the field of the text put after the name
    AccessibleResultList = 131,    // the list of the Result page
    AccessibleTemplateField = 132, // what Individual's template field takes
    AccessiblePartlyTicked = 133,  // a folder some of whose entries are ticked
    AccessibleRenamed = 134,       // the tick of a Result row
    AccessibleNotRenamed = 135,    // the cross of a Result row
    AccessiblePlaces = 136,        // the buttons above the tree
    AccessibleStepBox = 137,       // what a box on an Individual tab does
    AccessibleTreeKeys = 138,      // how the tree is used by keys
    // Power tools: regular expressions and presets.
    PatternTitle = 139, // the forward step refuses a replace pattern
    PatternText = 140,
    PatternWhere = 141, // %1 the library's words, %2 the character where it went wrong
    PresetSaveTitle = 142,
    PresetBadName = 143,     // a name with a path separator, "..", or empty
    PresetWriteFailed = 144, // + CRLF CRLF + the file
    PresetUnknownKeys = 145, // + the keys this version does not know
    PresetLoadFailed = 146,  // + CRLF CRLF + the file
    PresetDeleteText = 147,  // %1 the preset
    PresetLoadTitle = 148,
    CaptionPresets = 149, // the presets panel of the settings page
};

} // namespace zarnex

#pragma once

// The language lines of the questions that guard the open documents against lost work.
namespace DocLine {
enum : int {
    UnsavedFilesQuestion = 806,
    SaveAllButton = 807,
    DiscardButton = 808,
    FileExists = 809,
    OpenExistingInstead = 810,
    FileAlreadyOpen = 811,
    ReplaceExisting = 812,
    ChangedOnDisk = 813,
    ReloadOverChanges = 814,
    OverwriteChangedOnDisk = 815,
    LossySaving = 769,
    LossyInCodePage = 770,
    LossyWouldLose = 771,
    LossyFirstLine = 772,
    LossyQuestion = 773,
    SaveAsUtf8 = 774,
    OtherCodePage = 775,
    CodePageToSaveIn = 776,
};
}  // namespace DocLine

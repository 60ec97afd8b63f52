#include "document/DocumentFile.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/SaveTemporary.h"
#include "foundation/BaseTableCore.h"
#include "foundation/BufferedStream.h"
#include "foundation/ContentStream.h"
#include "foundation/PathName.h"
#include "foundation/SjisText.h"
#include "platform/win32/CRuntime.h"
#include "platform/win32/Strings.h"
#include "platform/win32/User.h"
#include "shell/Cursors.h"
#include "shell/MainFrame.h"
#include "shell/PennMsg.h"
#include "shell/Settings.h"
#include "shell/TextForm.h"
#include "shell/TextIn.h"
#include "shell/WindowList.h"

#include <cerrno>
#include <cstring>

namespace {

// Characters, character attributes, table entries inline at first use, paragraph attributes.
constexpr uint32_t DocumentContent = 15;
constexpr UINT StyleHand = MB_ICONHAND;
const char BackupExtension[] = ".pn$";
const char ReadOnlyText[] = "「%s」は読込み専用のため保存できません。";
const char ChangedOnDiskText[] = "「%s」は、開いた後に他のプログラムによって変更されています。上書きしますか?";
const char WrittenDuringTheSaveText[] =
    "「%s」の保存中に、他のプログラムが元のファイルに書き込みました。その内容はバックアップファイル「%s」に残っています。";
// The run-time's numbers (EEXIST, EIO) for a copy whose name was taken or that did not reach it.
constexpr int CopyNameTaken = 17;
constexpr int CopyNotPlaced = 5;
const char WriteFailureText[] = "ファイル「%s」の書き込みに失敗しました。";
const char ExchangedText[] = "「%s」に保存しましたが、保存中に他のプログラムがこの名前に置いたファイルを元に戻せませんでした。\n"
                             "そのファイルは「%s」という名前で残っています。";
// The run-time's errno numbers that the writability check tells apart.
constexpr int NoSuchFile = 2;
constexpr int AccessDenied = 13;
constexpr int ReadOnlyFileSystem = 30;

uint32_t Little32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

} // namespace

// A box that says the reading failed opens with the reading no longer on the bar.
void ReportReadFailure()
{
    MessageBarPrintf("");
    ShowMessage("ファイルの読み込みに失敗しました。", StyleHand);
}

void ReportOpenOrSaveFailure(const char* path, bool saving)
{
    MessageBeep(MB_OK);
    ShowMessageF(saving ? "「%s」の保存に失敗しました。" : "「%s」のオープンに失敗しました。",
                 MB_ICONEXCLAMATION, path);
}

void ShowPathOnMessageBar(Document* document, const char* format)
{
    char text[324];
    wnsprintfA(text, int(sizeof text), format, document->GetTitle());
    MessageBarPrintfSticky("%s", text);
}

void ReportTextImportLoss(const char* file, const TextImportLoss& loss)
{
    const int dropped = int(loss.droppedBytes);
    const int lineEnds = int(loss.changedLineEnds);
    if (lineEnds == 0)
        MessageBarPrintfSticky("「%s」の %d バイトは読み込めませんでした。上書きしないよう無名にしました。", file, dropped);
    else if (dropped == 0)
        MessageBarPrintfSticky("「%s」の改行 %d 個は CR LF になります。上書きしないよう無名にしました。", file, lineEnds);
    else
        MessageBarPrintfSticky("「%s」の %d バイトは読み込めず、改行 %d 個は CR LF になります。上書きしないよう無名にしました。",
                               file, dropped, lineEnds);
}

bool CheckWritable(const char* path, bool opening)
{
    if (path[0] == 0)
        return true;
    // No file yet is a new one. Only a refused write is a read-only file: any other failure of
    // the check (a disk that cannot be read) fails the save as such, and leaves the opening to
    // report what it meets.
    const bool failed = _access(path, 0) != 0;
    if (failed && (opening || errno == NoSuchFile))
        return true;
    if (!failed && _access(path, 2) == 0)
        return true;
    const bool readOnly = !failed && (errno == AccessDenied || errno == ReadOnlyFileSystem);
    if (opening && !readOnly)
        return true;
    // A file that cannot be read at all is no question of saving: the opening reports it.
    if (opening && _access(path, 4) != 0)
        return true;
    if (opening)
        return ShowMessageF(ReadOnlyText, MB_OKCANCEL | MB_ICONEXCLAMATION, FindFileNamePart(path)) == IDOK;
    if (readOnly)
        ShowMessageF(ReadOnlyText, MB_OK | MB_ICONEXCLAMATION, FindFileNamePart(path));
    else
        ReportOpenOrSaveFailure(path, true);
    return false;
}

// Contents

void Document::WriteHead(ContentStream* stream)
{
    stream->BeginChunk(HeadTag, HeadVersion);
    // Whatever the document was read with, this program writes its own numbers.
    uint8_t block[HeadBlockSize] = {};
    block[0] = 3;
    block[8] = 6;
    stream->WriteBlob(block, HeadBlockSize);
}

void Document::ReadHead(ContentStream* stream, uint16_t* version)
{
    *version = 0;
    stream->EnterChunk(HeadTag, version);
    if (stream->Error())
        return;
    if (*version != HeadVersion)
    {
        stream->SetError(StreamBadVersion);
        return;
    }
    uint8_t block[HeadBlockSize];
    stream->ReadBlob(block, HeadBlockSize);
    if (stream->Error())
        return;
    for (int n = 0; n < 4; ++n)
        saveVersion_[n] = int32_t(Little32(block + 4 * n));
}

void Document::WriteContents(ContentStream* stream)
{
    ResetTableMarks();
    WriteHead(stream);
    if (!stream->Error())
        body_->Write(stream);
    if (!stream->Error())
        windows_->Write(stream);
    if (!stream->Error())
        stream->EndChunk();
    ResetTableMarks();
}

void Document::ReadContents(ContentStream* stream)
{
    ResetTableMarks();
    body_->Read(stream);
    if (!stream->Error())
        windows_->Read(stream);
    if (!stream->Error())
        ResetTableMarks();
}

TextImportLoss Document::ReadText(BufferedStream* stream)
{
    body_->ResetToNew();
    return body_->InsertTextFile(stream, lineBreakMode_);
}

int32_t Document::WriteText(BufferedStream* stream)
{
    return body_->ExportText(stream);
}

void Document::ReadMemoOnly(ContentStream* stream)
{
    body_->ReadMemoOnly(stream);
}

void Document::ReportBadVersion(int version)
{
    // The head chunk has one version number; the second place shows 0.
    MessageBarPrintf("");
    ShowMessageF("バージョン %i.%i のファイルは読み込めません。", StyleHand, version, 0);
}

// Loading

bool Document::AskTextImport()
{
    lineBreakMode_ = LineBreakEveryParagraph;
    char message[256];
    wnsprintfA(message, int(sizeof message), "「%s」はPennaril形式のファイルではありません。", title_);
    TextIn question(message);
    // A box that could not be shown (-1) answers nothing either.
    const int choice = int(question.RunModal());
    if (choice <= 0)
        return false;
    saveAsText_ = choice != TextImportUntitled;
    if (choice == TextImportUntitled)
    {
        TextForm form;
        const int mode = int(form.RunModal());
        if (mode <= 0)
            return false;
        lineBreakMode_ = mode;
    }
    return true;
}

void Document::ReportImportLoss()
{
    if (lossyFile_[0] == 0)
        return;
    ReportTextImportLoss(lossyFile_, importLoss_);
    lossyFile_[0] = 0;
}

void Document::Load(bool revert, const char* source)
{
    error_ = false;
    if (!CheckWritable(path_, true))
    {
        error_ = true;
        return;
    }
    // Taken before the file is opened: a file replaced meanwhile is then asked about at the
    // next save rather than written over.
    PN_FILE_IDENTITY identity;
    const bool identityKnown = PnGetFileIdentity(path_, &identity) != FALSE;
    FILE* file = _fopen(source ? source : path_, "rb");
    if (!file)
    {
        ReportOpenOrSaveFailure(path_, false);
        error_ = true;
        return;
    }
    std::unique_ptr<ContentStream> stream = ContentStream::OpenFile(file, DocumentContent);
    stream->ReadStreamHeader();
    if (stream->Error())
    {
        // Not a document file: it may be read as plain text.
        if (!revert && !AskTextImport())
        {
            error_ = true;
        }
        else
        {
            rewind(file);
            ShowPathOnMessageBar(this, "「%s」 読み込み中...");
            std::unique_ptr<BufferedStream> text = BufferedStream::OpenFile(file);
            const TextImportLoss loss = ReadText(text.get());
            if (text->Error())
            {
                ReportReadFailure();
                error_ = true;
            }
            else if (!saveAsText_ || body_->ParagraphFullWarned() || loss.Any())
            {
                // A text that would not be written back byte for byte (a line cut at the
                // paragraph limit, bytes left out, other line ends) must never replace the file
                // it came from, so it is kept only under a name the user gives it.
                if (saveAsText_ && loss.Any())
                {
                    lstrcpynA(lossyFile_, FindFileNamePart(path_), int(sizeof lossyFile_));
                    importLoss_ = loss;
                }
                MakeUntitled();
            }
        }
    }
    else
    {
        ShowPathOnMessageBar(this, "「%s」 読み込み中...");
        uint16_t version = 0;
        ReadHead(stream.get(), &version);
        if (stream->Error() == StreamBadVersion)
        {
            ReportBadVersion(int16_t(version));
            error_ = true;
        }
        else
        {
            if (!stream->Error())
                ReadContents(stream.get());
            if (!stream->Error())
                stream->FinishReading();
            if (stream->Error())
            {
                ReportReadFailure();
                error_ = true;
            }
        }
    }
    stream.reset();
    fclose(file);
    // A document that became untitled has no file to compare with.
    if (!error_ && path_[0] != 0)
    {
        fileIdentity_ = identity;
        fileIdentityKnown_ = identityKnown;
    }
    MessageBarPrintf("");
}

bool Document::ReadsWhole(FILE* file)
{
    // Read as a document of its own that no window shows: the windows' part is only stepped
    // over, and what the reading registered goes with the scratch document.
    Document scratch;
    std::unique_ptr<ContentStream> stream = ContentStream::OpenFile(file, DocumentContent);
    stream->ReadStreamHeader();
    uint16_t version = 0;
    if (!stream->Error())
        scratch.ReadHead(stream.get(), &version);
    if (!stream->Error())
    {
        ResetTableMarks();
        scratch.body_->Read(stream.get());
        ResetTableMarks();
    }
    if (!stream->Error())
        stream->FinishReading();
    const bool whole = stream->Error() == StreamOk;
    stream.reset();
    scratch.DiscardFailed();
    return whole;
}

bool Document::FileChangedOnDisk() const
{
    if (!fileIdentityKnown_ || path_[0] == 0)
        return false;
    PN_FILE_IDENTITY now;
    return PnGetFileIdentity(path_, &now) && !(now == fileIdentity_);
}

bool Document::MayWriteOverOtherVersion()
{
    if (!askBeforeWritingOver_)
    {
        passedOverForOtherWrite_ = true;
        return false;
    }
    return ShowMessageF(ChangedOnDiskText, MB_YESNO | MB_ICONQUESTION, FindFileNamePart(path_)) == IDYES;
}

void Document::LoadBusy(bool revert, const char* source)
{
    BeginBusy();
    Load(revert, source);
    EndBusy();
}

void Document::LoadMemo()
{
    BeginBusy();
    FILE* file = _fopen(path_, "rb");
    if (!file)
    {
        ReportOpenOrSaveFailure(path_, false);
        error_ = true;
    }
    else
    {
        std::unique_ptr<ContentStream> stream = ContentStream::OpenFile(file, DocumentContent);
        stream->ReadStreamHeader();
        uint16_t version = 0;
        if (!stream->Error())
            ReadHead(stream.get(), &version);
        // Nothing after the memo is wanted. Skipping it would have to step over strings, whose
        // bytes follow a plain length item and cannot be skipped without reading them.
        if (!stream->Error())
            ReadMemoOnly(stream.get());
        if (stream->Error())
            error_ = true;
        stream.reset();
        fclose(file);
    }
    MessageBarPrintf("");
    EndBusy();
}

// Saving

namespace {

// Writes the whole document into the open file, as text or in the document format, hands it to
// the disk and closes it; the stream error, or 3 when the run-time could not hand the last bytes
// on.
int32_t WriteDocumentFile(Document* document, FILE* file, bool asText)
{
    int32_t result;
    if (asText)
    {
        std::unique_ptr<BufferedStream> stream = BufferedStream::OpenFile(file);
        document->WriteText(stream.get());
        stream->Close();
        result = stream->Error();
    }
    else
    {
        std::unique_ptr<ContentStream> stream = ContentStream::OpenFile(file, DocumentContent);
        stream->WriteStreamHeader();
        document->WriteContents(stream.get());
        // The end of the envelope and the flush belong to the file: a disk that fills up here
        // has to fail the save as well.
        stream->FinishWriting();
        result = stream->Error();
    }
    // Only bytes that are on the disk may take the document's name: after a crash the name must
    // not lead to an empty file.
    if (result == StreamOk && (fflush(file) != 0 || _commit(_fileno(file)) != 0))
        result = StreamReadWriteFailed;
    if (fclose(file) != 0 && result == StreamOk)
        result = StreamReadWriteFailed;
    return result;
}

// As the document is saved: as text when it is a text file.
int32_t WriteDocumentFile(Document* document, FILE* file)
{
    return WriteDocumentFile(document, file, document->IsSaveAsText());
}

// The file a save replaces: the document's own, or where a symbolic link under its name leads
// (through a chain of links), so that the link stays a link and the file it names gets the text.
bool FindSavedFile(const char* path, char* target, int capacity)
{
    const DWORD length = GetLinkTargetPathA(path, target, DWORD(capacity));
    if (length > 0 && length < DWORD(capacity))
        return true;
    target[0] = 0;
    return false;
}

// What is under a name at one moment: nothing, or a file of this identity.
struct FileVersion
{
    bool present = false;
    PN_FILE_IDENTITY identity = {};
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

FileVersion VersionUnder(const char* path)
{
    FileVersion version;
    version.present = PnGetFileIdentity(path, &version.identity) != FALSE;
    if (!version.present)
        version.identity = PN_FILE_IDENTITY{};
    return version;
}

// One file, not written since: only its change time may differ, which the save's own backup link
// and removal change.
bool SameFileUnwritten(const PN_FILE_IDENTITY& a, const PN_FILE_IDENTITY& b)
{
    return a.volume == b.volume && a.fileIndex == b.fileIndex && a.size == b.size &&
           a.lastWriteSeconds == b.lastWriteSeconds && a.lastWriteNanoseconds == b.lastWriteNanoseconds;
}

// The old file takes the backup name as a second name (a copy where the file system has no
// links), so that it keeps its own name until the new file takes it over. The link changes the
// change time of the version the save is to replace, `replaced`, which then takes it: only when
// the file linked was that very version, so that another program's write before the link is
// still another version.
bool KeepOldFileAsBackup(const char* path, const char* backup, FileVersion* replaced)
{
    // An earlier backup goes first; one that cannot go (a folder, a pipe, a socket or a device,
    // or one made read-only) stays. Removing a second name of the file itself changes it too.
    const bool sameFile = PnIsSameFile(backup, path) != FALSE;
    if (_access(backup, 0) == 0 && (_access(backup, 2) != 0 || _remove(backup) != 0))
        return false;
    PN_FILE_IDENTITY before, after;
    if (PnCreateHardLinkA(backup, path, &before, &after))
    {
        const bool asReplaced =
            before == replaced->identity || (sameFile && SameFileUnwritten(before, replaced->identity));
        if (replaced->present && asReplaced && SameFileUnwritten(after, before))
            replaced->identity = after;
        return true;
    }
    // The first save has no old file.
    if (GetLastError() == ERROR_FILE_NOT_FOUND)
        return true;
    return CopyFileA(path, backup, TRUE) != FALSE;
}

// Whether the old file, now only the backup, was written after it left the name: a program that
// opened it before the rename wrote into it through that. Its version is then the backup's.
bool WrittenAfterItsRename(const char* backup, const FileVersion& replaced)
{
    const FileVersion kept = VersionUnder(backup);
    return replaced.present && kept.present && kept.identity.volume == replaced.identity.volume &&
           kept.identity.fileIndex == replaced.identity.fileIndex &&
           !SameFileUnwritten(kept.identity, replaced.identity);
}

// How far the new file got: under the document's name with the folder's entry on the disk,
// under the name but with an entry the disk did not take, or still under its temporary name.
enum class Placing
{
    Done,
    NotOnDisk,
    NotMoved,
    // Under the name, but what another program had put there could not be put back: it has the
    // temporary's name now.
    Exchanged,
};

// The new file takes the document's name in one step, with the old file's permissions, owner
// and group. It replaces only the version given, and where there is none (a first save, a file
// that went) takes only a free name. `placed` gets the new file's identity as it was right after
// it took the name.
Placing PutInPlace(const char* temporary, const char* path, const FileVersion& replaced, PN_FILE_IDENTITY* placed)
{
    const bool done = replaced.present && PnReplaceFileA(path, temporary, 0, &replaced.identity, placed);
    if (done || ((!replaced.present || GetLastError() == ERROR_FILE_NOT_FOUND) &&
                 PnMoveFileExA(temporary, path, MOVEFILE_WRITE_THROUGH, placed)))
        return Placing::Done;
    switch (GetLastError())
    {
    case ERROR_WRITE_FAULT:
        return Placing::NotOnDisk;
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        return Placing::Exchanged;
    default:
        return Placing::NotMoved;
    }
}

} // namespace

void Document::Save()
{
    error_ = false;
    passedOverForOtherWrite_ = false;
    if (!CheckWritable(path_, false))
    {
        error_ = true;
        return;
    }

    // Every derived name is built in full before any file is touched: a cut name could be
    // another file, which the backup step would remove. They are built from the file the save
    // replaces, whose folder holds its backup and the temporary file.
    char target[PathCapacity];
    char directory[PathCapacity];
    char backup[PathCapacity + sizeof BackupExtension];
    char temporary[PathCapacity + 16];
    const bool found = FindSavedFile(path_, target, int(sizeof target));
    lstrcpynA(backup, target, int(sizeof backup));
    // Only a file is saved onto. A folder passes the writable test, and the renames below would
    // move it aside; a pipe, a socket or a device would be replaced by the file.
    if (!found || IsOtherThanFile(target) || !CopyDirectoryPart(directory, int(sizeof directory), target) ||
        !ReplaceExtension(backup, int(sizeof backup), BackupExtension))
    {
        ReportOpenOrSaveFailure(path_, true);
        error_ = true;
        MessageBarPrintf("");
        return;
    }

    // What is under the name now is what this save may write over. What another program wrote
    // since the document read or wrote it is never replaced unasked; No leaves it and the
    // document as they are.
    FileVersion accepted = VersionUnder(target);
    if (fileIdentityKnown_ && accepted.present && !(accepted.identity == fileIdentity_) &&
        !MayWriteOverOtherVersion())
    {
        error_ = true;
        return;
    }
    ShowPathOnMessageBar(this, "「%s」 書き込み中...");

    // A box that says the save failed or fell short opens with the writing no longer on the bar.
    // A file whose grids would not build again could not be opened: the old file stays.
    if (!saveAsText_ && !body_->GridsReadBack())
    {
        MessageBarPrintf("");
        ShowMessageF(WriteFailureText, StyleHand, path_);
        error_ = true;
        return;
    }

    // The temporary file is made in the replaced file's own directory, so that the rename below
    // stays on one volume. What killed saves left there that is of no use goes first.
    SaveTemporary::SortOut(target);
    FILE* file = SaveTemporary::Create(target, directory, temporary, int(sizeof temporary));
    if (!file)
    {
        MessageBarPrintf("");
        ReportOpenOrSaveFailure(path_, true);
        error_ = true;
        return;
    }

    const char* message = nullptr;
    const char* argument = nullptr;
    bool saved = false;
    if (WriteDocumentFile(this, file) != StreamOk)
    {
        _remove(temporary);
        message = WriteFailureText;
        argument = path_;
    }
    else
    {
        // Another program may write the file at any moment: while the new one is written, while
        // a question is open, while the backup is made. The person is asked about each other
        // version under the name, right before the name changes hands; the rename then replaces
        // only the version last looked at, and refuses any other. A file gone meanwhile has
        // nothing to lose.
        const auto acceptVersionUnderName = [&](bool otherVersionMet) {
            for (FileVersion now = VersionUnder(target);; now = VersionUnder(target))
            {
                if (!now.present || (!otherVersionMet && now == accepted))
                {
                    accepted = now;
                    return true;
                }
                if (!MayWriteOverOtherVersion())
                    return false;
                accepted = now;
                otherVersionMet = false;
            }
        };
        // Without make-backup an earlier backup is left alone. With it, a backup that could not
        // be made is told, but the new file is saved all the same. A document opened from its
        // own backup has the backup's name: it is replaced directly.
        const bool backupWanted = MakeBackup && lstrcmpiA(backup, target) != 0;
        bool backupMade = false;
        bool backupFailed = false;
        PN_FILE_IDENTITY placed = {};
        Placing placing = Placing::NotMoved;
        FileVersion replaced;
        for (bool otherVersionMet = false;;)
        {
            if (!acceptVersionUnderName(otherVersionMet))
            {
                _remove(temporary);
                error_ = true;
                MessageBarPrintf("");
                return;
            }
            // The backup is of the version replaced: made again when another took its place.
            replaced = accepted;
            if (backupWanted && (!backupMade || accepted.present))
            {
                backupFailed = !KeepOldFileAsBackup(target, backup, &replaced);
                backupMade = true;
            }
            // Whatever became of the backup, the name keeps opening the old file or the new one; a
            // refused rename leaves the saved data in the temporary file.
            placing = PutInPlace(temporary, target, replaced, &placed);
            otherVersionMet = placing == Placing::NotMoved && !(VersionUnder(target) == replaced);
            if (!otherVersionMet)
                break;
        }
        // Taken of the file this save wrote, after its own permissions and rename, which change
        // its change time, and not of whatever is under the name once the folder's entry is on
        // the disk: the next save compares with it, so that any other version there by then,
        // even one written during that wait, is another program's.
        if (placing != Placing::NotMoved)
        {
            fileIdentity_ = placed;
            fileIdentityKnown_ = true;
        }
        if (placing == Placing::NotMoved)
        {
            message = "「%s」の名前変更中にエラーが発生しました。";
            argument = temporary;
        }
        else if (placing == Placing::NotOnDisk)
        {
            // The name has the new file, but a crash now could still lose it.
            message = WriteFailureText;
            argument = path_;
        }
        else
        {
            saved = true;
            // What killed saves left that this save made old (one this document was read from).
            // What the exchange left under the temporary's name carries no mark and stays.
            SaveTemporary::SortOut(target);
            if (placing == Placing::Exchanged)
            {
                MessageBarPrintf("");
                ShowMessageF(ExchangedText, StyleHand, path_, temporary);
            }
            if (backupFailed)
            {
                MessageBarPrintf("");
                ShowMessageF("「%s」のバックアップファイル作成に失敗しました。", StyleHand, path_);
            }
            else if (backupWanted && WrittenAfterItsRename(backup, replaced))
            {
                MessageBarPrintf("");
                ShowMessageF(WrittenDuringTheSaveText, MB_ICONEXCLAMATION, FindFileNamePart(path_),
                             FindFileNamePart(backup));
            }
        }
    }
    if (saved)
    {
        body_->SetModified(false);
    }
    else
    {
        MessageBarPrintf("");
        ShowMessageF(message, StyleHand, argument);
        error_ = true;
    }
    MessageBarPrintf("");
}

void Document::SaveBusy()
{
    if (error_)
        return;
    BeginBusy();
    Save();
    EndBusy();
}

bool Document::WriteCopy(const char* path)
{
    // Written whole under a name no copy has, then given its own name: a process killed midway
    // leaves nothing under that name.
    char folder[PathCapacity];
    char temporary[PathCapacity + 16];
    if (!CopyDirectoryPart(folder, int(sizeof folder), path))
        return false;
    FILE* file = SaveTemporary::Create(path, folder, temporary, int(sizeof temporary));
    if (!file)
        return false;
    if (WriteDocumentFile(this, file, false) != StreamOk)
    {
        _remove(temporary);
        return false;
    }
    if (MoveFileA(temporary, path))
        return true;
    const DWORD error = GetLastError();
    // A copy under the name whose folder entry the disk did not take stays, for what it is worth.
    if (error != ERROR_WRITE_FAULT)
        _remove(temporary);
    errno = error == ERROR_ALREADY_EXISTS ? CopyNameTaken : CopyNotPlaced;
    return false;
}

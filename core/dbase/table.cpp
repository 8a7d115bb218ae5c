/*
 * Lets several processes share a dBASE-style table file, coordinating only through byte-range
 * locks on that file. open takes a shared lock on an open-mark byte, reads and repairs the header,
 * and places a cursor on the first visible record. Reads go through a block cache that navigation
 * and changes drop, so records written elsewhere are read again. A change works on a copy of one
 * record: edit holds that record's lock, and posting an insert claims a free number by probing
 * record locks. Index tags are in-memory orders rebuilt when orderStamp changes, and rebuild
 * copies live records into a new layout.
 */
#include "core/dbase/table.h"

#include "core/dbase/code_page.h"
#include "core/dbase/dbf_error.h"
#include "core/dbase/language_driver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane::dbase {

namespace {

// Size of one block read by the cursor cache and by whole-file scans: 1 MiB, so records of 100
// bytes are read 10485 at a time.
constexpr qint64 kScanBlockBytes = 1 << 20;
// How often open follows the name to a newer file after a rebuild replaced it, before giving up
// with file-not-found.
constexpr int kReopenAttempts = 100;
// Retries of a busy record lock in lockForChange, one millisecond apart, so a change waits about
// 20 ms at most.
constexpr int kProbeWaitAttempts = 20;

// Reads four bytes as a little-endian unsigned number, as the header stores its counts: bytes 01
// 02 03 04 give 0x04030201.
std::uint32_t u32(const char *p)
{
    return std::uint32_t(uchar(p[0])) | (std::uint32_t(uchar(p[1])) << 8) | (std::uint32_t(uchar(p[2])) << 16)
           | (std::uint32_t(uchar(p[3])) << 24);
}

// Writes v back in the same little-endian order that u32 reads.
void put32(char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

// Each record n has its own lock byte, counting down from kRecordLockBase, and number 0 is the
// header's lock: record 3 locks kRecordLockBase - 3, so no two records share a byte.
std::uint64_t recordLockOffset(std::uint32_t recordNumber)
{
    return Table::kRecordLockBase - recordNumber;
}

// The two error codes taken to mean that another holder has the lock; callers treat any other code
// as a real failure.
bool lockBusy(int error)
{
    return error == EAGAIN || error == EACCES;
}

QByteArray encodedPath(const QString &path)
{
    return QFile::encodeName(path);
}

// The answers of link() on file systems that have no hard links.
bool lacksHardLinks(int error)
{
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EXDEV || error == ENOSYS;
}

// Writes `data` to a new file beside `path` and moves it into place. With
// `replace` false an existing file wins and false is answered, so that two
// workstations creating one table at once never replace each other's table.
bool placeNewFile(const QString &path, QByteArrayView data, bool replace, bool *existed = nullptr)
{
    if (existed)
        *existed = false;
    const QFileInfo info(path);
    QByteArray work = encodedPath(QDir(info.absolutePath()).filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    // mkstemp creates the work file with mode 0600; the fchmod below widens it to 0666 less the
    // umask, read by setting and restoring it, so with umask 022 the file ends as 0644 like a
    // normally created one.
    const int fd = ::mkstemp(work.data());
    if (fd < 0)
        return false;
    ::fchmod(fd, 0666 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());
    bool ok = true;
    // A partial write continues where it stopped and an interrupted call is repeated; a write of
    // zero bytes or an error ends the loop with ok false.
    for (qint64 done = 0; ok && done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? n : 0;
    }
    // The contents reach the disk before the name is published, so a visible table name never
    // leads to unwritten bytes; close runs even when fsync failed.
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // The work name is removed at the end in every case: after a link it drops the second name,
    // after a rename it is already gone, and after a failure it removes the incomplete file.
    if (ok) {
        const QByteArray target = encodedPath(path);
        if (replace) {
            // rename replaces an existing target in one step, so other processes see either the
            // old file or the new one.
            ok = ::rename(work.constData(), target.constData()) == 0;
        } else {
            // A hard link refuses an existing name; then the work name goes.
            ok = ::link(work.constData(), target.constData()) == 0;
            if (!ok && lacksHardLinks(errno)) {
                // FAT sticks and some shares: the exclusive create claims the
                // name, and the complete file replaces the empty claim.
                const int claim = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                // Only a process that won the exclusive create replaces the empty claim; if that
                // rename fails, the claim is removed so the name is free again.
                if (claim >= 0) {
                    ::close(claim);
                    ok = ::rename(work.constData(), target.constData()) == 0;
                    if (!ok)
                        ::unlink(target.constData());
                }
            }
            // existed tells openOrCreate that another handle created the file first; it then opens
            // that file instead of failing.
            if (!ok && errno == EEXIST && existed)
                *existed = true;
        }
    }
    ::unlink(work.constData());
    return ok;
}

// Keeps a copy of a table file under a free name: a second link where the
// folder has them, a full copy where not. False when nothing was kept.
bool keepUnder(const QString &from, const QString &to)
{
    if (::link(encodedPath(from).constData(), encodedPath(to).constData()) == 0)
        return true;
    if (!lacksHardLinks(errno))
        return false;
    // QFile::copy refuses an existing name and writes through a work file.
    return QFile::copy(from, to);
}

// Builds a companion name from a table name, keeping upper case only when the old extension is all
// capitals. "LINKS.DBF" gives "LINKS.DBT" and "links.dbf" gives "links.dbt". "a.123" gives
// "a.dbt", since digits have no case, and a name without a dot gets the suffix appended.
QString siblingWithSuffix(const QString &path, const QString &suffix)
{
    const QFileInfo info(path);
    QString base = info.fileName();
    const int dot = int(base.lastIndexOf(u'.'));
    const bool upper = dot >= 0 && base.mid(dot + 1) == base.mid(dot + 1).toUpper() && !base.mid(dot + 1).isEmpty()
                       && base.mid(dot + 1) != base.mid(dot + 1).toLower();
    if (dot >= 0)
        base.truncate(dot);
    return QDir(info.path()).filePath(base + u'.' + (upper ? suffix.toUpper() : suffix));
}

// Reads the umask by setting it and restoring it at once, giving the mode a plain create would
// have, e.g. 0644 for umask 022.
mode_t creationMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A work table of its own for every rebuild ("temp.dbf" becomes
// "temp.a1B2c3.dbf"): two workstations rebuilding different tables at once
// must never write into one work file.
bool makeWorkFiles(const QString &stem, bool memo, QString &workPath, QString &workMemoPath)
{
    const QFileInfo info(stem);
    QByteArray pattern = encodedPath(QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".XXXXXX.dbf")));
    // The suffix length 4 keeps ".dbf" after the six replaced X's, and the file is created
    // exclusively, so the work name belongs to this rebuild alone.
    const int fd = ::mkostemps(pattern.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return false;
    ::fchmod(fd, creationMode());
    ::close(fd);
    workPath = QFile::decodeName(pattern);
    if (!memo)
        return true;
    // The memo work file follows the table's work name and is created with O_EXCL; an existing
    // file of that name makes the step fail instead of being reused.
    const QString memoPath = siblingWithSuffix(workPath, QStringLiteral("dbt"));
    const int mfd = ::open(encodedPath(memoPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, creationMode());
    if (mfd < 0)
        return false;
    ::close(mfd);
    workMemoPath = memoPath;
    return true;
}

bool renamed(const QString &from, const QString &to)
{
    return ::rename(encodedPath(from).constData(), encodedPath(to).constData()) == 0;
}

// Puts a new table and its memo file in place of the old pair. The old memo
// file waits under a name of its own until the new table is in place, so a
// failed rename puts it back and the old table keeps its own memos.
bool swapWithMemo(const QString &workPath, const QString &workMemoPath, const QString &tablePath,
                  const QString &memoPath)
{
    // Name the old memo file waits under while the new pair goes in; it stays empty when there was
    // no old memo file.
    QString aside;
    if (QFileInfo::exists(memoPath)) {
        const QFileInfo info(memoPath);
        QByteArray pattern = encodedPath(QDir(info.path()).filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        ::close(fd);
        aside = QFile::decodeName(pattern);
        if (!renamed(memoPath, aside)) {
            ::unlink(pattern.constData());
            return false;
        }
    }
    // Undoes the memo step: with no old memo file the new one just placed is removed, otherwise
    // the old one returns to its name.
    auto putBack = [&] {
        if (aside.isEmpty())
            ::unlink(encodedPath(memoPath).constData());
        else
            renamed(aside, memoPath);
    };
    if (!renamed(workMemoPath, memoPath)) {
        putBack();
        return false;
    }
    // If the table cannot be renamed, the old table stays in place and gets its old memo file
    // back.
    if (!renamed(workPath, tablePath)) {
        putBack();
        return false;
    }
    if (!aside.isEmpty())
        ::unlink(encodedPath(aside).constData());
    return true;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

Table::Table() = default;

Table::~Table()
{
    try {
        close();
    } catch (...) {
        // A pending change that cannot be written is lost with the object;
        // nothing else can be done in a destructor.
    }
}

// With no folder set, the file name alone is used, relative to the process's current directory.
QString Table::filePath() const
{
    return folder_.isEmpty() ? fileName_ : QDir(folder_).filePath(fileName_);
}

QString Table::memoFilePath() const
{
    return siblingWithSuffix(filePath(), QStringLiteral("dbt"));
}

void Table::setCreateCodePage(int codePage, QLocale::Language language)
{
    createCodePage_ = codePage;
    createLanguage_ = language;
}

// 1252 stands in for the code page until a header has been read.
int Table::codePage() const
{
    return codePage_ ? codePage_->number() : 1252;
}

// Dates written into headers come from the set clock when there is one, otherwise from the system
// date.
QDate Table::today() const
{
    return clock_ ? clock_->today() : QDate::currentDate();
}

void Table::ensureOpen() const
{
    if (state_ == State::Closed)
        throw DbfError(DbfError::Kind::NotOpen, QStringLiteral("Table \"%1\" is not open.").arg(fileName_));
}

// ---------------------------------------------------------------- open/close

void Table::open()
{
    // Whatever was open is posted and closed first. Each pass opens the file, takes the shared
    // open-mark lock, and checks that the name still leads to this handle's file. A missing file,
    // a failed open or a failed lock throws at once.
    close();
    const QString path = filePath();
    for (int attempt = 0;; ++attempt) {
        switch (file_.open(path)) {
        case FileHandle::OpenResult::Missing:
            throw DbfError::fileNotFound(path);
        case FileHandle::OpenResult::Failed:
            throw DbfError(DbfError::Kind::ReadFailed,
                           QStringLiteral("Cannot open \"%1\": %2.").arg(path, systemError(file_.lastError())));
        case FileHandle::OpenResult::Opened:
            break;
        }
        // Waits while a rebuild holds the whole table; if it replaced the
        // file meanwhile, the name now leads to the new one.
        if (!file_.lock(kOpenMarkByte, 1, FileHandle::LockKind::Shared)) {
            const int error = file_.lastError();
            file_.close();
            throw DbfError(DbfError::Kind::ReadFailed, QStringLiteral("Cannot lock \"%1\": %2.").arg(path, systemError(error)));
        }
        if (file_.sameFileAs(path))
            break;
        // The name was replaced while this handle waited, so the stale handle is dropped and the
        // new file is tried, up to kReopenAttempts times.
        file_.close();
        if (attempt >= kReopenAttempts)
            throw DbfError::fileNotFound(path);
    }
    // A header that does not parse leaves no half-open handle behind.
    try {
        readHeaderAndRepair();
    } catch (...) {
        file_.close();
        throw;
    }
    // The code page named in the header decodes and encodes every text field of this file.
    codePage_ = &CodePage::forNumber(header_.codePage());
    state_ = State::Browse;
    if (header_.hasMemo())
        openMemoFile();
    // The selected tag does not survive open, but tags whose field still exists are kept for
    // selectIndexTag.
    currentTag_ = -1;
    order_.clear();
    keepTagsThatFit();
    first();
}

// Tags name fields by position; a file opened later (another table, or this
// one after a rebuild) may hold other fields at those positions or fewer.
void Table::keepTagsThatFit()
{
    QList<Tag> kept;
    for (const Tag &t : std::as_const(tags_)) {
        const int moved = fieldIndex(t.fieldName);
        // A tag survives only on a character field short enough for a key. Its position is found
        // again by the field's name, so a field that moved is followed.
        if (moved >= 0 && field(moved).type == FieldType::Character && field(moved).length <= kMaxKeyLength)
            kept.append({t.name, moved, field(moved).name});
    }
    tags_ = kept;
}

void Table::readHeaderAndRepair()
{
    // The fixed header must fit in the file and give a header length between the fixed size and
    // the file size; otherwise the file is refused as invalid before anything more is read.
    const qint64 size = file_.size();
    char fixed[TableHeader::kFixedSize] = {};
    if (size < TableHeader::kFixedSize || file_.readAt(0, fixed, sizeof fixed) != qint64(sizeof fixed))
        throw DbfError::invalidFile();
    const int headerLength = TableHeader::headerLengthOf(QByteArrayView(fixed, sizeof fixed));
    if (headerLength > size || headerLength < TableHeader::kFixedSize)
        throw DbfError::invalidFile();
    QByteArray head(headerLength, Qt::Uninitialized);
    if (file_.readAt(0, head.data(), headerLength) != headerLength)
        throw DbfError::invalidFile();
    header_ = TableHeader::parse(head, size);
    cache_.clear();
    cacheCount_ = 0;
    // The known count comes from the file size, not from the stored count, so records appended
    // elsewhere are seen.
    refreshCount();

    // The version byte follows the memo fields, the index flag is cleared
    // because no ".mdx" is kept up to date here, and the record count is the
    // one the size gives. All three are repaired under the header lock.
    const std::uint8_t wantVersion = header_.hasMemo() ? (header_.version | 0x80) : (header_.version & ~0x80);
    // A read-only handle uses the header as it stands.
    if (file_.isReadOnly())
        return;
    if (wantVersion == header_.version && header_.productionIndex == 0 && header_.storedRecordCount == knownCount_)
        return;
    // The header lock is waited for once; when it cannot be had, the repair is left for a later
    // open.
    if (!file_.lock(recordLockOffset(0), 1))
        return;
    // The header is read again under the lock, as another handle may have changed it since the
    // first read.
    char now[TableHeader::kFixedSize] = {};
    if (file_.readAt(0, now, sizeof now) == qint64(sizeof now)) {
        refreshCount();
        bool changed = false;
        if (uchar(now[0]) != wantVersion)
            now[0] = char(wantVersion), changed = true;
        if (now[28] != 0)
            now[28] = 0, changed = true;
        // A stored count that differs from the size-based one is replaced, and the update date in
        // bytes 1 to 3 becomes today: years since 1900 (clamped to 0..255), month, day.
        if (u32(now + 4) != knownCount_) {
            put32(now + 4, knownCount_);
            const QDate d = today();
            now[1] = char(std::clamp(d.year() - 1900, 0, 255));
            now[2] = char(d.month());
            now[3] = char(d.day());
            changed = true;
        }
        // The parsed header is brought in line only when the write succeeded, so a failed write is
        // tried again on the next open.
        if (changed && file_.writeAt(0, now, sizeof now)) {
            header_.version = wantVersion;
            header_.productionIndex = 0;
            header_.storedRecordCount = knownCount_;
        }
    }
    file_.unlock(recordLockOffset(0), 1);
}

void Table::openMemoFile()
{
    // A missing memo file makes the memo fields read as empty.
    memo_.open(memoFilePath());
}

// Creates the memo file only when none exists. placeNewFile without replace leaves a memo file
// made meanwhile by another handle in place, and the open that follows uses whichever file holds
// the name.
void Table::ensureMemoFile()
{
    if (memo_.isOpen())
        return;
    placeNewFile(memoFilePath(), MemoFile::newFileBytes(), false);
    if (memo_.open(memoFilePath()) != FileHandle::OpenResult::Opened)
        throw DbfError::writeFailed();
}

void Table::create()
{
    // Writes an empty table with the configured field list in place of any file of that name, once
    // no other handle has it open.
    std::uint8_t driver = LanguageDriver::forCodePage(createCodePage_, createLanguage_);
    TableHeader header = TableHeader::forNewTable(fieldList_, driver);
    const QString path = filePath();

    // Replacing a table under another handle would cut that handle off from
    // the file it writes to.
    FileHandle existing;
    // Any other open handle holds the shared open-mark lock, so the exclusive try fails and
    // nothing is replaced.
    if (existing.open(path) == FileHandle::OpenResult::Opened
        && !existing.tryLock(kTableLockStart, kTableLockLength))
        throw DbfError::exclusiveRequired();
    // The memo file is placed before the table, so a table with memo fields never appears without
    // its memo file.
    if (header.hasMemo() && !placeNewFile(memoFilePath(), MemoFile::newFileBytes(), true))
        throw DbfError::writeFailed();
    QByteArray bytes = header.serialize(today());
    bytes.append(TableHeader::kEndOfFile);
    if (!placeNewFile(path, bytes, true))
        throw DbfError::writeFailed();
}

Table::OpenOutcome Table::openOrCreate()
{
    const QString path = filePath();
    struct stat st {};
    // Any stat answer other than "no such file" goes to open, which then reports the permission or
    // other error itself.
    if (::stat(encodedPath(path).constData(), &st) == 0 || errno != ENOENT) {
        open();
        return OpenOutcome::Opened;
    }
    TableHeader header = TableHeader::forNewTable(fieldList_, LanguageDriver::forCodePage(createCodePage_, createLanguage_));
    QByteArray bytes = header.serialize(today());
    bytes.append(TableHeader::kEndOfFile);
    // The memo file goes first: a table whose ".dbf" is visible must find
    // its ".dbt".
    QString memoWork;
    if (header.hasMemo()) {
        const QFileInfo info(memoFilePath());
        // The new memo file waits under a hidden ".name.new" work name until it is known whether
        // this handle wins the table's name.
        memoWork = QDir(info.absolutePath()).filePath(QStringLiteral(".%1.new").arg(info.fileName()));
        if (!placeNewFile(memoWork, MemoFile::newFileBytes(), true))
            throw DbfError::writeFailed();
    }
    bool existed = false;
    const bool created = placeNewFile(path, bytes, false, &existed);
    if (!memoWork.isEmpty()) {
        // Only the handle that created the table moves its memo file into place; a losing handle
        // throws its work file away and uses the winner's memo file.
        if (created)
            ::rename(encodedPath(memoWork).constData(), encodedPath(memoFilePath()).constData());
        ::unlink(encodedPath(memoWork).constData());
    }
    // Losing the race is no error: existed means another handle's table now holds the name, and
    // that table is opened below.
    if (!created && !existed)
        throw DbfError::writeFailed();
    open();
    return created ? OpenOutcome::Created : OpenOutcome::Opened;
}

void Table::close()
{
    if (state_ == State::Closed)
        return;
    // A pending edit or insert is posted before the handle goes.
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    file_.close();
    memo_.close();
    state_ = State::Closed;
    cache_.clear();
    cacheCount_ = 0;
    view_ = nullptr;
    recno_ = 0;
    eof_ = bof_ = true;
    order_.clear();
    orderPos_ = -1;
}

// ---------------------------------------------------------------- reading

void Table::refreshCount()
{
    // The number of records between the header and the end of the file, as the header computes it
    // from the current size.
    knownCount_ = header_.recordCountForSize(file_.size());
}

void Table::invalidateCache()
{
    cacheCount_ = 0;
    cacheFirst_ = 0;
}

// Answers a pointer into cache_ for record n, valid until the next read replaces the cache, or
// null for record 0 or a record beyond the file's end. A cache miss reads a block: forward from n,
// backward ending at n, or n alone for Single.
const char *Table::recordData(std::uint32_t n, Direction direction)
{
    if (n == 0)
        return nullptr;
    if (cacheCount_ && n >= cacheFirst_ && n < cacheFirst_ + cacheCount_)
        return cache_.constData() + qint64(n - cacheFirst_) * header_.recordLength;
    const qint64 length = header_.recordLength;
    // With 100-byte records a Forward or Backward block holds 10485 records, while Single reads
    // exactly one.
    std::uint32_t perBlock = direction == Direction::Single ? 1 : std::uint32_t(std::max<qint64>(1, kScanBlockBytes / length));
    std::uint32_t firstInBlock = n;
    // A Backward block ends at n: n = 20000 with 10485 per block starts at 9516, and n = 5 starts
    // at 1.
    if (direction == Direction::Backward)
        firstInBlock = n > perBlock ? n - perBlock + 1 : 1;
    // A block never reaches more than one record past the known count. With knownCount_ 50 and n =
    // 10 forward, records 10 to 51 (42 records) are read, so a record appended just after the
    // count can still be found.
    perBlock = std::min<std::uint32_t>(perBlock, std::max<std::uint32_t>(knownCount_ + 1, n) - firstInBlock + 1);
    cache_.resize(qsizetype(perBlock) * length);
    const qint64 got = file_.readAt(header_.recordOffset(firstInBlock), cache_.data(), cache_.size());
    if (got < 0)
        throw DbfError(DbfError::Kind::ReadFailed, QStringLiteral("Cannot read \"%1\": %2.").arg(filePath(), systemError(file_.lastError())));
    cacheFirst_ = firstInBlock;
    // Only whole records that were read count; a short read at the end of the file shrinks the
    // cache.
    cacheCount_ = std::uint32_t(got / length);
    if (n >= cacheFirst_ + cacheCount_)
        return nullptr;  // cut off: the file is shorter than its count said
    return cache_.constData() + qint64(n - cacheFirst_) * length;
}

bool Table::accepts(const char *record)
{
    // A record is live (blank) or deleted ("*"); anything else is a record
    // another workstation is still writing, or damage, and is not shown.
    if (record[0] != ' ')
        return false;
    if (!isFiltered())
        return true;
    // The filter reads fields through view_, so the candidate record is shown to it for the call,
    // and the previous view is put back even when the filter throws.
    const char *saved = view_;
    view_ = record;
    bool ok = false;
    try {
        ok = filter_(*this);
    } catch (...) {
        view_ = saved;
        throw;
    }
    view_ = saved;
    return ok;
}

// Visible means readable, live, and accepted by the filter when one is set.
bool Table::isVisible(std::uint32_t n, Direction direction)
{
    const char *record = recordData(n, direction);
    return record && accepts(record);
}

void Table::positionOn(std::uint32_t n)
{
    recno_ = n;
    view_ = recordData(n, Direction::Single);
    eof_ = bof_ = false;
}

// During an edit or insert, the current record shows the work copy, not the stored bytes.
void Table::refetchCurrent()
{
    if (state_ == State::Edit || state_ == State::Insert) {
        view_ = work_.constData();
        return;
    }
    view_ = recno_ ? recordData(recno_, Direction::Single) : nullptr;
}

bool Table::seekForward(std::uint32_t from)
{
    // At most two passes: the count is refreshed once when the walk reaches its end, and only
    // records beyond the old count are walked again.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint32_t n = from; n <= knownCount_; ++n) {
            if (isVisible(n, Direction::Forward)) {
                positionOn(n);
                return true;
            }
        }
        // Others may have appended while we walked.
        const std::uint32_t before = knownCount_;
        refreshCount();
        if (knownCount_ == before)
            break;
        from = std::max(from, before + 1);
    }
    return false;
}

bool Table::seekBackward(std::uint32_t from)
{
    // The count is unsigned, so the condition n >= 1 ends the loop after record 1 without
    // wrapping.
    for (std::uint32_t n = std::min(from, knownCount_); n >= 1; --n) {
        if (isVisible(n, Direction::Backward)) {
            positionOn(n);
            return true;
        }
    }
    return false;
}

bool Table::seekOrder(qsizetype from, int step)
{
    // step is 1 or -1; the walk stops at either end of order_ without moving the cursor.
    for (qsizetype i = from; i >= 0 && i < qsizetype(order_.size()); i += step) {
        if (isVisible(order_[size_t(i)], Direction::Single)) {
            orderPos_ = i;
            positionOn(order_[size_t(i)]);
            return true;
        }
    }
    return false;
}

void Table::first()
{
    ensureOpen();
    // Navigation posts any pending change first.
    if (state_ != State::Browse)
        post();
    // The count and the cache are refreshed so that first sees records others wrote meanwhile.
    refreshCount();
    invalidateCache();
    bool found;
    if (currentTag_ >= 0) {
        // The tag's order is rebuilt only when the file's size or time, this handle's generation,
        // or the selected tag differ from when it was last built.
        if (orderStamp() != orderStamp_)
            buildOrder();
        found = seekOrder(0, 1);
    } else {
        found = seekForward(1);
    }
    // An empty view leaves no current record: recno_ is 0 and both ends are set.
    if (!found) {
        recno_ = 0;
        view_ = nullptr;
        eof_ = true;
    }
    // bof_ is set even when a record was found, so a prior right after first does nothing.
    bof_ = true;
}

void Table::last()
{
    ensureOpen();
    if (state_ != State::Browse)
        post();
    refreshCount();
    invalidateCache();
    bool found;
    if (currentTag_ >= 0) {
        if (orderStamp() != orderStamp_)
            buildOrder();
        found = seekOrder(qsizetype(order_.size()) - 1, -1);
    } else {
        found = seekBackward(knownCount_);
    }
    if (!found) {
        recno_ = 0;
        view_ = nullptr;
        bof_ = true;
    }
    // eof_ ends false when a record was found; bof_ is then already false from positionOn.
    eof_ = !found;
}

void Table::next()
{
    ensureOpen();
    if (state_ != State::Browse)
        post();
    // At the end nothing moves; callers loop until eof() turns true.
    if (eof_)
        return;
    const std::uint32_t here = recno_;
    // After go the position in the tag order is unknown; it is looked up here, and only when
    // navigation goes on.
    locateInOrder();
    const bool found = currentTag_ >= 0 ? seekOrder(orderPos_ + 1, 1) : seekForward(recno_ + 1);
    // With no further record, eof_ is set and the cursor stays on the record it was on, fetched
    // again.
    if (!found) {
        eof_ = true;
        if (here) {
            recno_ = here;
            refetchCurrent();
        }
    } else {
        bof_ = false;
    }
}

void Table::prior()
{
    ensureOpen();
    if (state_ != State::Browse)
        post();
    if (bof_)
        return;
    const std::uint32_t here = recno_;
    locateInOrder();
    // recno_ is unsigned, so record 1, or no record at all, is ruled out before recno_ - 1 is
    // taken.
    const bool found = currentTag_ >= 0 ? seekOrder(orderPos_ - 1, -1) : (recno_ > 1 && seekBackward(recno_ - 1));
    if (!found) {
        bof_ = true;
        if (here) {
            recno_ = here;
            refetchCurrent();
        }
    } else {
        eof_ = false;
    }
}

void Table::locateInOrder()
{
    // Only a position that go marked unknown is searched; a record missing from the order gives
    // -1.
    if (currentTag_ < 0 || orderPos_ != kOrderPosUnknown)
        return;
    const auto it = std::find(order_.begin(), order_.end(), recno_);
    orderPos_ = it == order_.end() ? -1 : qsizetype(it - order_.begin());
}

bool Table::go(std::uint32_t n)
{
    ensureOpen();
    if (state_ != State::Browse)
        post();
    // A number beyond the known count may belong to a record appended elsewhere, so the count is
    // taken from the size again before the number is refused.
    if (n == 0 || n > knownCount_)
        refreshCount();
    if (n == 0 || n > knownCount_)
        return false;
    // go does not check the deletion flag or the filter: it lands on any readable record, and
    // callers such as onRecord test isDeleted themselves.
    if (!recordData(n, Direction::Single))
        return false;
    positionOn(n);
    // Looked up only when navigation continues from here: a grid jumps to
    // every row it paints.
    orderPos_ = kOrderPosUnknown;
    return true;
}

int Table::fieldIndex(QStringView name) const
{
    // Field names match regardless of case, and the first match wins.
    for (int i = 0; i < header_.fields.size(); ++i)
        if (header_.fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Reads a memo block number stored as ten ASCII digits: "0000000012", "        12" and "12
// " all give 12. Digits after a blank ("1 2"), any other character, or a value above 4294967295
// make the file invalid.
std::uint32_t Table::memoBlock(const char *bytes) const
{
    // Ten digits with leading zeros; blanks, zeros or nothing mean no memo.
    std::uint64_t value = 0;
    bool digits = false;
    for (int i = 0; i < 10; ++i) {
        const char c = bytes[i];
        if (c == ' ' || c == '\0') {
            if (digits) {
                for (int j = i; j < 10; ++j)
                    if (bytes[j] != ' ' && bytes[j] != '\0')
                        throw DbfError::invalidFile();
                break;
            }
            continue;
        }
        if (c < '0' || c > '9')
            throw DbfError::invalidFile();
        digits = true;
        value = value * 10 + std::uint64_t(c - '0');
    }
    if (value > 0xFFFFFFFFull)
        throw DbfError::invalidFile();
    return std::uint32_t(value);
}

// Text fields lose trailing blanks and NUL bytes but keep leading ones; with no current record
// (null view), every field reads as empty.
QString Table::fieldText(int index) const
{
    ensureOpen();
    if (index < 0 || index >= header_.fields.size())
        throw DbfError(DbfError::Kind::UnknownField, QStringLiteral("Field index %1 out of range.").arg(index));
    const Field &f = header_.fields.at(index);
    if (f.type == FieldType::Memo) {
        // A memo set during the current edit is answered from memory before it is written, so
        // reading it back shows the new text.
        if (const auto it = pendingMemos_.constFind(index); it != pendingMemos_.constEnd())
            return *it;
        if (!view_)
            return {};
        return codePage_->decode(memo_.read(memoBlock(view_ + f.offset)));
    }
    if (!view_)
        return {};
    const char *p = view_ + f.offset;
    int n = f.length;
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0'))
        --n;
    return codePage_->decode(QByteArrayView(p, n));
}

QString Table::fieldText(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbfError(DbfError::Kind::UnknownField, QStringLiteral("Field \"%1\" not found.").arg(name));
    return fieldText(i);
}

bool Table::isDeleted() const
{
    return view_ && view_[0] == '*';
}

// ---------------------------------------------------------------- changing

void Table::setFieldText(int index, const QString &text)
{
    // Fields can only be set after edit or insert. Memo texts wait in pendingMemos_ until post,
    // while other fields are encoded in the table's code page and padded to their width straight
    // into the work copy.
    if (state_ != State::Edit && state_ != State::Insert)
        throw DbfError(DbfError::Kind::NotOpen, QStringLiteral("Table \"%1\" is not in edit or insert mode.").arg(fileName_));
    if (index < 0 || index >= header_.fields.size())
        throw DbfError(DbfError::Kind::UnknownField, QStringLiteral("Field index %1 out of range.").arg(index));
    const Field &f = header_.fields.at(index);
    if (f.type == FieldType::Memo)
        pendingMemos_.insert(index, text);
    else
        codePage_->encodePadded(text, f.length, work_.data() + f.offset);
}

void Table::setFieldText(const QString &name, const QString &text)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbfError(DbfError::Kind::UnknownField, QStringLiteral("Field \"%1\" not found.").arg(name));
    setFieldText(i, text);
}

// Starts a new record as an all-blank copy with a blank flag byte. It has no number, and nothing
// is written until post appends it.
void Table::insert()
{
    ensureOpen();
    if (state_ != State::Browse)
        post();
    if (file_.isReadOnly())
        throw DbfError::writeFailed();
    work_ = QByteArray(header_.recordLength, ' ');
    pendingMemos_.clear();
    state_ = State::Insert;
    view_ = work_.constData();
}

// Writes a blank record at once, so its number is known before any field is set.
void Table::appendRecord()
{
    insert();
    post();
}

void Table::edit()
{
    ensureOpen();
    if (state_ == State::Edit)
        return;
    // A pending insert is stored first; edit while already editing does nothing.
    if (state_ == State::Insert)
        post();
    if (!recno_ || (eof_ && bof_))
        throw DbfError(DbfError::Kind::NotOpen, QStringLiteral("No current record in \"%1\".").arg(fileName_));
    if (file_.isReadOnly())
        throw DbfError::writeFailed();
    // The record's lock is held from here until post, cancel or delete; another handle's change of
    // the same record waits briefly and then fails with recordLocked.
    if (!lockForChange(recno_))
        throw DbfError::recordLocked();
    lockedRecord_ = recno_;
    // The change starts from the newest stored version of the record.
    work_ = QByteArray(header_.recordLength, Qt::Uninitialized);
    // A record that cannot be read whole is refused, and the lock just taken is released before
    // the throw.
    if (file_.readAt(header_.recordOffset(recno_), work_.data(), work_.size()) != work_.size()) {
        file_.unlock(recordLockOffset(recno_), 1);
        lockedRecord_ = 0;
        throw DbfError::invalidFile();
    }
    invalidateCache();
    pendingMemos_.clear();
    state_ = State::Edit;
    view_ = work_.constData();
}

// An appender on another workstation may hold a record's lock for the blink
// of its probe; a change waits that long, never as long as a person editing.
bool Table::lockForChange(std::uint32_t recordNumber)
{
    // Up to 21 tries, the last after about 20 ms of waiting; any error other than a busy lock
    // throws at once.
    for (int attempt = 0;; ++attempt) {
        if (file_.tryLock(recordLockOffset(recordNumber), 1))
            return true;
        if (!lockBusy(file_.lastError()))
            throw DbfError::writeFailed();
        if (attempt >= kProbeWaitAttempts)
            return false;
        ::usleep(1000);
    }
}

// Runs before the record is written, so the work copy carries the new memo block numbers. An empty
// text stores ten zeros and leaves the memo file untouched.
void Table::writeMemos()
{
    for (auto it = pendingMemos_.constBegin(); it != pendingMemos_.constEnd(); ++it) {
        const Field &f = header_.fields.at(it.key());
        char *bytes = work_.data() + f.offset;
        std::uint32_t old = 0;
        try {
            old = memoBlock(bytes);
        } catch (const DbfError &) {
            old = 0;  // a damaged pointer is replaced, never followed
        }
        const QByteArray text = codePage_->encode(it.value());
        if (text.isEmpty()) {
            std::memcpy(bytes, "0000000000", 10);
            continue;
        }
        ensureMemoFile();
        const std::uint32_t block = memo_.write(text, old);
        char digits[11];
        // Block 12 is written as "0000000012", the ten-digit form that memoBlock reads.
        std::snprintf(digits, sizeof digits, "%010u", block);
        std::memcpy(bytes, digits, 10);
    }
    pendingMemos_.clear();
}

// Appends the work copy as a new record without any table-wide lock. A free number is claimed by
// its record lock, and the header count and end marker are then extended under the header lock.
// Only after that lock is released is the record itself written, still under its own lock.
void Table::appendWork()
{
    const std::uint64_t headerLock = recordLockOffset(0);
    refreshCount();
    std::uint32_t candidate = knownCount_ + 1;
    // A record that carries its flag is finished: its lock may be wanted by
    // its owner for a change at any moment, so it is never probed. Only
    // numbers without a record yet are tried, and a record finished between
    // the look and the lock is let go at once.
    auto written = [&](std::uint32_t n) {
        char flag = 0;
        return file_.readAt(header_.recordOffset(n), &flag, 1) == 1 && (flag == ' ' || flag == '*');
    };
    // Skips every number whose flag byte is already written and every number whose lock another
    // appender holds. A lock won on a number that got its flag meanwhile is let go. With a count
    // of 10 and 11 locked elsewhere, 12 is tried next.
    auto claimFrom = [&](std::uint32_t n) {
        for (;; ++n) {
            // No record number is handed out beyond 0xFFFFFFFE.
            if (n == 0xFFFFFFFFu)
                throw DbfError::writeFailed();
            if (written(n))
                continue;
            if (file_.tryLock(recordLockOffset(n), 1)) {
                if (!written(n))
                    return n;
                file_.unlock(recordLockOffset(n), 1);
                continue;
            }
            if (!lockBusy(file_.lastError()))
                throw DbfError::writeFailed();
        }
    };
    candidate = claimFrom(candidate);
    // The header lock is waited for, not just tried, since other appenders hold it only for a few
    // writes.
    if (!file_.lock(headerLock, 1)) {
        file_.unlock(recordLockOffset(candidate), 1);
        throw DbfError::writeFailed();
    }
    std::uint32_t newCount = 0;
    try {
        // A number taken from an older size may belong to an append that has
        // finished since: its record then carries a flag. Those are passed.
        while (written(candidate)) {
            file_.unlock(recordLockOffset(candidate), 1);
            candidate = claimFrom(candidate + 1);
        }
        // The count comes from the size, taken again under the header lock:
        // every append extends the file before it lets the lock go. The
        // stored count is not trusted; a damaged one would make the end
        // marker land gigabytes away.
        char fixed[8] = {};
        // Bytes 0 to 7 hold the version, the date and the count; only bytes 1 to 7 are written
        // back, so the version byte is left as it is.
        if (file_.readAt(0, fixed, 8) != 8)
            throw DbfError::writeFailed();
        refreshCount();
        // The count never shrinks: when others appended past this number, the larger size-based
        // count stays, so candidate 12 with a count of 15 keeps 15.
        newCount = std::max(candidate, knownCount_);
        const QDate d = today();
        fixed[1] = char(std::clamp(d.year() - 1900, 0, 255));
        fixed[2] = char(d.month());
        fixed[3] = char(d.day());
        put32(fixed + 4, newCount);
        if (!file_.writeAt(1, fixed + 1, 7))
            throw DbfError::writeFailed();
        const char eofMark = TableHeader::kEndOfFile;
        // Writing the end marker behind the last counted record grows the file, so every other
        // handle's size-based count includes the claimed number before its record exists. Until
        // its flag is written, accepts() hides it.
        if (!file_.writeAt(header_.recordOffset(newCount + 1), &eofMark, 1))
            throw DbfError::writeFailed();
    } catch (...) {
        file_.unlock(headerLock, 1);
        file_.unlock(recordLockOffset(candidate), 1);
        throw;
    }
    file_.unlock(headerLock, 1);

    // The flag is set on the copy just before writing, so the record becomes live in the same
    // write that stores its fields.
    work_[0] = ' ';
    if (!file_.writeAt(header_.recordOffset(candidate), work_)) {
        // Give the number back if nobody has counted past it meanwhile.
        if (file_.lock(headerLock, 1)) {
            char count[4] = {};
            // The count goes back only while this record is still the last one counted: candidate
            // 11 with a count of 11 sets it to 10, and otherwise the count stays.
            if (file_.readAt(4, count, 4) == 4 && u32(count) == newCount && newCount == candidate) {
                put32(count, candidate - 1);
                file_.writeAt(4, count, 4);
            }
            file_.unlock(headerLock, 1);
        }
        file_.unlock(recordLockOffset(candidate), 1);
        throw DbfError::writeFailed();
    }
    file_.unlock(recordLockOffset(candidate), 1);
    recno_ = candidate;
}

// Leaves edit or insert and releases a held record lock. generation_ goes up, so orderStamp
// differs and a tag's order is rebuilt.
void Table::leaveEditState()
{
    if (lockedRecord_) {
        file_.unlock(recordLockOffset(lockedRecord_), 1);
        lockedRecord_ = 0;
    }
    pendingMemos_.clear();
    state_ = State::Browse;
    ++generation_;
    invalidateCache();
}

void Table::post()
{
    if (state_ == State::Browse || state_ == State::Closed)
        return;
    // Memos are written first so the record carries their block numbers; then an insert is
    // appended, or an edit is overwritten in place.
    try {
        writeMemos();
        if (state_ == State::Insert) {
            appendWork();
        } else if (!file_.writeAt(header_.recordOffset(recno_), work_)) {
            throw DbfError::writeFailed();
        }
    } catch (...) {
        // On any failure the cursor leaves edit state, the change is dropped, and the error goes
        // on to the caller; the current record shows the stored version again.
        leaveEditState();
        refreshCount();
        refetchCurrent();
        throw;
    }
    leaveEditState();
    refreshCount();
    eof_ = bof_ = false;
    refetchCurrent();
    // The changed key may have moved the record within the tag's order, so the order is rebuilt
    // and the cursor's place in it found again.
    if (currentTag_ >= 0) {
        buildOrder();
        const auto it = std::find(order_.begin(), order_.end(), recno_);
        orderPos_ = it == order_.end() ? -1 : qsizetype(it - order_.begin());
    }
}

void Table::cancel()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    const bool wasInsert = state_ == State::Insert;
    leaveEditState();
    // Nothing was written, so the generation goes back to its old value and the tag's order is not
    // rebuilt needlessly.
    --generation_;
    // A cancelled insert with no current record leaves the cursor at both ends.
    if (wasInsert && recno_ == 0)
        eof_ = bof_ = true;
    refetchCurrent();
}

void Table::deleteRecord()
{
    ensureOpen();
    // Deleting a record not yet posted only drops it.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    // In Edit the record's lock is already held; in Browse it is taken here with the same short
    // wait as edit.
    if (state_ == State::Browse) {
        if (!recno_ || (eof_ && bof_))
            throw DbfError(DbfError::Kind::NotOpen, QStringLiteral("No current record in \"%1\".").arg(fileName_));
        if (file_.isReadOnly())
            throw DbfError::writeFailed();
        if (!lockForChange(recno_))
            throw DbfError::recordLocked();
        lockedRecord_ = recno_;
    }
    // Only the flag byte changes; the rest of the record stays in the file.
    const char flag = '*';
    const bool ok = file_.writeAt(header_.recordOffset(recno_), &flag, 1);
    leaveEditState();
    if (!ok)
        throw DbfError::writeFailed();
    refreshCount();
    const std::uint32_t here = recno_;
    locateInOrder();
    const qsizetype herePos = orderPos_;
    // The cursor moves to the next visible record, or to the one before when the deleted record
    // was the last; with neither, the view is empty. A loop deleting matches therefore sees the
    // record that followed.
    bool found = currentTag_ >= 0 ? seekOrder(herePos + 1, 1) : seekForward(here + 1);
    if (!found)
        found = currentTag_ >= 0 ? seekOrder(herePos - 1, -1) : (here > 1 && seekBackward(here - 1));
    if (!found) {
        recno_ = 0;
        view_ = nullptr;
        eof_ = bof_ = true;
    }
}

// ---------------------------------------------------------------- filter

void Table::setFiltered(bool on)
{
    // Switching the filter on or off puts an open cursor back on its first record.
    filtered_ = on;
    if (isOpen())
        first();
}

// Reads records 1 to the count in blocks of about 1 MiB and hands each to visit with its number. A
// short read stops the walk at the last whole record, and its own buffer leaves the cursor's cache
// alone.
template <typename Visit>
void Table::forEachRecord(Visit visit)
{
    refreshCount();
    const qint64 length = header_.recordLength;
    const std::uint32_t perBlock = std::uint32_t(std::max<qint64>(1, kScanBlockBytes / length));
    QByteArray block;
    for (std::uint32_t n = 1; n <= knownCount_;) {
        const std::uint32_t count = std::min(perBlock, knownCount_ - n + 1);
        block.resize(qsizetype(count) * length);
        const qint64 got = file_.readAt(header_.recordOffset(n), block.data(), block.size());
        if (got < 0)
            throw DbfError(DbfError::Kind::ReadFailed, QStringLiteral("Cannot read \"%1\": %2.").arg(filePath(), systemError(file_.lastError())));
        const std::uint32_t whole = std::uint32_t(got / length);
        for (std::uint32_t i = 0; i < whole; ++i)
            visit(n + i, block.constData() + qint64(i) * length);
        if (whole < count)
            break;
        n += count;
    }
}

std::uint32_t Table::recordCount()
{
    ensureOpen();
    std::uint32_t count = 0;
    // Counts records that are live and pass the filter, not the stored count.
    forEachRecord([&](std::uint32_t, const char *record) {
        if (accepts(record))
            ++count;
    });
    refetchCurrent();
    return count;
}

std::uint32_t Table::physicalRecordCount()
{
    ensureOpen();
    refreshCount();
    return knownCount_;
}

std::vector<std::uint32_t> Table::visibleRecordNumbers()
{
    ensureOpen();
    std::vector<std::uint32_t> out;
    // With a tag, the numbers come in key order and each is checked again; without one, a single
    // scan gives them in file order.
    if (currentTag_ >= 0) {
        if (orderStamp() != orderStamp_)
            buildOrder();
        invalidateCache();
        for (std::uint32_t n : order_)
            if (isVisible(n, Direction::Single))
                out.push_back(n);
    } else {
        forEachRecord([&](std::uint32_t n, const char *record) {
            if (accepts(record))
                out.push_back(n);
        });
    }
    refetchCurrent();
    return out;
}

// ---------------------------------------------------------------- tags

QStringList Table::indexNames() const
{
    QStringList names;
    for (const Tag &t : tags_)
        names << t.name;
    return names;
}

QString Table::indexTag() const
{
    return currentTag_ >= 0 ? tags_.at(currentTag_).name : QString();
}

// Only character fields no wider than kMaxKeyLength can be keys. Names are kept in upper case, so
// adding "name" again points the existing tag "NAME" at the new field and forces its order to be
// rebuilt.
void Table::addIndexTag(const QString &name, const QString &fieldName)
{
    ensureOpen();
    const int field = fieldIndex(fieldName);
    if (field < 0)
        throw DbfError(DbfError::Kind::UnknownField, QStringLiteral("Field \"%1\" not found.").arg(fieldName));
    if (header_.fields.at(field).type != FieldType::Character)
        throw DbfError::invalidFieldType(QStringLiteral("M"), header_.fields.at(field).name);
    if (header_.fields.at(field).length > kMaxKeyLength)
        throw DbfError::indexKeyTooLong(fieldName, header_.fields.at(field).length);
    const QString upper = name.toUpper();
    for (Tag &t : tags_) {
        if (t.name == upper) {
            t.field = field;
            t.fieldName = header_.fields.at(field).name;
            orderStamp_.clear();
            return;
        }
    }
    if (tags_.size() >= kMaxTags)
        throw DbfError::tooManyIndexes();
    tags_.append({upper, field, header_.fields.at(field).name});
}

void Table::selectIndexTag(const QString &name)
{
    ensureOpen();
    // An empty name goes back to file order.
    if (name.isEmpty()) {
        currentTag_ = -1;
        order_.clear();
        orderStamp_.clear();
    } else {
        const QString upper = name.toUpper();
        int found = -1;
        for (int i = 0; i < tags_.size(); ++i)
            if (tags_.at(i).name == upper)
                found = i;
        if (found < 0)
            throw DbfError(DbfError::Kind::UnknownField, QStringLiteral("Cannot open index: \"%1\".").arg(name));
        currentTag_ = found;
        // Clearing the stamp makes first() build the order for the new tag.
        orderStamp_.clear();
    }
    first();
}

// A fingerprint of everything that changes the order: the file's size and modification time,
// changed by any writer; generation_, changed by this handle's own posts; and the selected tag.
QByteArray Table::orderStamp() const
{
    struct stat st {};
    ::fstat(file_.descriptor(), &st);
    QByteArray stamp;
    stamp.append(reinterpret_cast<const char *>(&st.st_size), sizeof st.st_size);
    stamp.append(reinterpret_cast<const char *>(&st.st_mtim), sizeof st.st_mtim);
    stamp.append(reinterpret_cast<const char *>(&generation_), sizeof generation_);
    stamp.append(QByteArray::number(currentTag_));
    return stamp;
}

void Table::buildOrder()
{
    // The order of a tag: a stable sort of (key, record number) over the live
    // records, made again whenever the file has changed.
    orderStamp_ = orderStamp();
    const Field &f = header_.fields.at(tags_.at(currentTag_).field);
    const int width = f.length;
    QByteArray keys;
    std::vector<std::uint32_t> numbers;
    // Only live records enter the order; the filter is applied later, when seekOrder checks each
    // number.
    forEachRecord([&](std::uint32_t n, const char *record) {
        if (record[0] != ' ')
            return;
        keys.append(record + f.offset, width);
        numbers.push_back(n);
    });
    std::vector<std::uint32_t> positions(numbers.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = std::uint32_t(i);
    const char *base = keys.constData();
    // Keys compare as raw bytes and ties keep file order: keys "B", "A", "B" on records 1, 2, 3
    // give the order 2, 1, 3. A zero-width key leaves file order.
    std::stable_sort(positions.begin(), positions.end(), [&](std::uint32_t a, std::uint32_t b) {
        return width > 0 && std::memcmp(base + qint64(a) * width, base + qint64(b) * width, size_t(width)) < 0;
    });
    order_.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        order_[i] = numbers[positions[i]];
    orderPos_ = -1;
    invalidateCache();
}

// ---------------------------------------------------------------- rebuild

void Table::writeRebuildCopy(const TableHeader &target, const RebuildPlan &plan, const QString &workPath,
                             const QString &workMemoPath)
{
    // Writes the new table into workPath: records in blocks after the header, and the header last
    // with the number of records copied. Memo texts go into blocks numbered from 1 in the new memo
    // file. Both files are synced before the swap relies on them.
    FileHandle out;
    if (out.open(workPath) != FileHandle::OpenResult::Opened)
        throw DbfError::writeFailed();

    QByteArray memoOut;
    qint64 memoWritten = 0;
    std::uint32_t nextBlock = 1;
    FileHandle memoFile;
    if (target.hasMemo()) {
        if (memoFile.open(workMemoPath) != FileHandle::OpenResult::Opened)
            throw DbfError::writeFailed();
        memoOut = MemoFile::newFileBytes();
    }
    const CodePage &targetPage = CodePage::forNumber(target.codePage());
    // Character bytes can be copied unchanged only when both tables use the same code page;
    // otherwise every field goes through text.
    const bool samePage = targetPage.number() == codePage_->number();

    QByteArray records;
    records.reserve(kScanBlockBytes + target.recordLength);
    qint64 written = target.headerLength;
    std::uint32_t copied = 0;
    auto flushRecords = [&] {
        if (!out.writeAt(written, records))
            throw DbfError::writeFailed();
        written += records.size();
        records.clear();
    };
    auto flushMemos = [&] {
        if (!memoOut.isEmpty() && !memoFile.writeAt(memoWritten, memoOut))
            throw DbfError::writeFailed();
        memoWritten += memoOut.size();
        memoOut.clear();
    };

    // Leading fields that keep their place, type and width are copied as one
    // block; a rebuild that only adds fields at the end is then a plain copy.
    int sameFields = 0;
    // sameBytes runs from the byte after the deletion flag to the end of the last unchanged field:
    // two 45-byte fields at offsets 1 and 46 give 90.
    int sameBytes = 0;
    if (samePage) {
        for (int j = 0; j < target.fields.size() && j < header_.fields.size(); ++j) {
            const int src = plan.sourceFields.isEmpty() ? j : plan.sourceFields.value(j, -1);
            const Field &to = target.fields.at(j);
            const Field &from = header_.fields.at(j);
            if (src != j || to.type != FieldType::Character || from.type != FieldType::Character
                || to.length != from.length || to.offset != from.offset)
                break;
            ++sameFields;
            sameBytes = to.offset + to.length - 1;
        }
    }

    const char *saved = view_;
    forEachRecord([&](std::uint32_t, const char *record) {
        // Every live record survives, whatever filter or order the view has.
        if (record[0] != ' ')
            return;
        // fieldText reads through view_, so the record being copied is shown there; the previous
        // view is put back after the scan.
        view_ = record;
        const qsizetype at = records.size();
        records.resize(at + target.recordLength, ' ');
        char *dst = records.data() + at;
        if (sameBytes > 0) {
            std::memcpy(dst + 1, record + 1, size_t(sameBytes));
            // NUL bytes become blanks in the copy, as fieldText treats both alike.
            if (std::memchr(dst + 1, '\0', size_t(sameBytes)))
                std::replace(dst + 1, dst + 1 + sameBytes, '\0', ' ');
        }
        for (int j = sameFields; j < target.fields.size(); ++j) {
            const Field &to = target.fields.at(j);
            const int src = plan.sourceFields.isEmpty() ? j : plan.sourceFields.value(j, -1);
            // A target field without a source (-1 or out of range) keeps its blanks.
            if (src < 0 || src >= header_.fields.size())
                continue;
            const Field &from = header_.fields.at(src);
            char *field = dst + to.offset;
            // A character field copies as many bytes as the narrower of the two widths, so a
            // shorter target keeps the start of the value.
            if (to.type == FieldType::Character && from.type == FieldType::Character && samePage) {
                const int n = std::min(from.length, to.length);
                std::memcpy(field, record + from.offset, size_t(n));
                for (int k = 0; k < n; ++k)
                    if (field[k] == '\0')
                        field[k] = ' ';
                continue;
            }
            // Every other combination goes through text, decoded from the old page and encoded for
            // the new one.
            const QString text = fieldText(src);
            if (to.type == FieldType::Character) {
                targetPage.encodePadded(text, to.length, field);
                continue;
            }
            // A memo text is laid out as whole blocks: four fixed bytes, then the text's length
            // plus 8, then the text. The field gets the ten-digit block number.
            const QByteArray bytes = targetPage.encode(text);
            if (bytes.isEmpty())
                continue;  // a new record's blanks: no memo
            const std::uint32_t blocks = MemoFile::blocksFor(bytes.size());
            const qsizetype mat = memoOut.size();
            memoOut.resize(mat + qsizetype(blocks) * MemoFile::kBlockSize, ' ');
            char *m = memoOut.data() + mat;
            std::memcpy(m, "\xFF\xFF\x08\x00", 4);
            put32(m + 4, std::uint32_t(bytes.size() + 8));
            std::memcpy(m + 8, bytes.constData(), size_t(bytes.size()));
            char digits[11];
            std::snprintf(digits, sizeof digits, "%010u", nextBlock);
            std::memcpy(field, digits, 10);
            nextBlock += blocks;
            if (memoOut.size() >= kScanBlockBytes)
                flushMemos();
        }
        ++copied;
        if (records.size() >= kScanBlockBytes)
            flushRecords();
    });
    view_ = saved;
    records.append(TableHeader::kEndOfFile);
    flushRecords();
    TableHeader h = target;
    h.storedRecordCount = copied;
    // The header goes last, so its count matches what was copied.
    if (!out.writeAt(0, h.serialize(today())))
        throw DbfError::writeFailed();
    if (target.hasMemo()) {
        flushMemos();
        char next[4];
        // The first four bytes of the memo file hold the next free block.
        put32(next, nextBlock);
        if (!memoFile.writeAt(0, next, 4) || ::fsync(memoFile.descriptor()) != 0)
            throw DbfError::writeFailed();
    }
    if (::fsync(out.descriptor()) != 0)
        throw DbfError::writeFailed();
}

void Table::rebuild(const RebuildPlan &plan)
{
    // A pending change is posted first, so it is part of the copy.
    ensureOpen();
    post();
    const TableHeader target = TableHeader::forNewTable(plan.fields, header_.languageDriver);
    // The whole-table lock is refused while any other handle, here or on
    // another workstation, has the table open: they would keep writing to
    // the file that is about to be replaced.
    if (!file_.tryLock(kTableLockStart, kTableLockLength))
        throw DbfError::exclusiveRequired();
    const QString folder = QFileInfo(filePath()).absolutePath();
    QString workPath;
    QString workMemoPath;
    auto removeWork = [&] {
        if (!workPath.isEmpty())
            ::unlink(encodedPath(workPath).constData());
        if (!workMemoPath.isEmpty())
            ::unlink(encodedPath(workMemoPath).constData());
    };
    try {
        if (!makeWorkFiles(QDir(folder).filePath(plan.workFileName), target.hasMemo(), workPath, workMemoPath))
            throw DbfError::writeFailed();
        writeRebuildCopy(target, plan, workPath, workMemoPath);
    } catch (...) {
        // The range unlock also dropped this handle's own shared open-mark lock, which is taken
        // again so the table stays open as before.
        removeWork();
        file_.unlock(kTableLockStart, kTableLockLength);
        file_.lock(kOpenMarkByte, 1, FileHandle::LockKind::Shared);
        throw;
    }

    // From here the copy is complete. The old generation is kept before
    // anything is replaced; then the memo file and the table are swapped so
    // that a failure at any step leaves a table with its own memo file.
    const QString tablePath = filePath();
    const QString memoPath = memoFilePath();
    QStringList kept;
    // A copy is kept only under a free name: when keepOldAs is taken, keepUnder fails and nothing
    // is kept. Any memo file under the kept name is removed first, so that keepUnder can take the
    // name.
    if (!plan.keepOldAs.isEmpty()) {
        const QString keepPath = QDir(folder).filePath(plan.keepOldAs);
        if (keepUnder(tablePath, keepPath)) {
            kept << keepPath;
            if (header_.hasMemo()) {
                const QString keepMemo = siblingWithSuffix(keepPath, QStringLiteral("dbt"));
                ::unlink(encodedPath(keepMemo).constData());
                if (keepUnder(memoPath, keepMemo))
                    kept << keepMemo;
            }
        }
    }
    const bool ok = target.hasMemo() ? swapWithMemo(workPath, workMemoPath, tablePath, memoPath)
                                     : ::rename(encodedPath(workPath).constData(), encodedPath(tablePath).constData()) == 0;
    // When the new layout has no memo fields, the old memo file is removed once the table is
    // replaced.
    if (ok && !target.hasMemo() && header_.hasMemo())
        ::unlink(encodedPath(memoPath).constData());
    if (!ok) {
        // The old table is still in place: a generation kept of it now
        // would only be a stray copy.
        removeWork();
        for (const QString &path : std::as_const(kept))
            ::unlink(encodedPath(path).constData());
    }

    // The handle is reopened on whatever now holds the name. The tag, the filter function and the
    // filter switch are carried over, and the tag is selected again only if keepTagsThatFit kept
    // it.
    const QString tag = indexTag();
    const Filter filter = filter_;
    const bool filtered = filtered_;
    file_.close();  // releases every lock of this handle
    memo_.close();
    state_ = State::Closed;
    open();
    filter_ = filter;
    filtered_ = filtered;
    if (!tag.isEmpty() && indexNames().contains(tag))
        selectIndexTag(tag);
    else
        first();
    // The error is raised after the reopen, so the caller still has an open table in the old
    // layout.
    if (!ok)
        throw DbfError::writeFailed();
}

}  // namespace morvane::dbase

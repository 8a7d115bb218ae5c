#include "core/sales/document_store.h"

#include "core/base/atomic_file.h"
#include "core/base/binary_reader.h"
#include "core/base/binary_writer.h"
#include "core/base/marker_file.h"
#include "core/sales/save_dat.h"

#include <QFile>
#include <QThread>

namespace morvane::sales {

namespace {

std::optional<QByteArray> readWhole(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

}  // namespace

std::int64_t DocumentStore::versionOnDisk() const
{
    QFile f(path(kVersionName));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = f.read(9);
    if (bytes.size() != 8)
        return 0;
    return base::BinaryReader(bytes).readInt64().value_or(0);
}

bool DocumentStore::shouldReload() const
{
    return opened_ && versionOnDisk() != knownVersion_ && !base::MarkerFile(path(kMarkerName)).exists();
}

DocumentStore::LoadResult DocumentStore::readFile()
{
    // The version first: a save between the two reads then only causes one
    // more reload, never a newer version with older documents.
    const std::int64_t version = versionOnDisk();
    const auto bytes = readWhole(path(kFileName));
    opened_ = true;
    if (!bytes || bytes->isEmpty()) {
        // Nothing saved yet (or an empty file, which holds nothing to lose).
        readOnly_ = false;
        knownVersion_ = version;
        return LoadResult::Missing;
    }
    auto parsed = SaveDat::read(*bytes);
    if (parsed.damagedAt)
        ws_.damagedFiles.found(path(kFileName), *parsed.damagedAt, ws_.clock.now(), ws_.translator, *ws_.prompter,
                               false);
    else
        ws_.damagedFiles.cleared(path(kFileName));
    if (!parsed.file) {
        readOnly_ = true;
        return LoadResult::Unreadable;
    }
    // A damaged file shows what it holds up to the damage, read-only.
    file_ = std::move(*parsed.file);
    readOnly_ = parsed.damagedAt.has_value();
    knownVersion_ = version;
    return readOnly_ ? LoadResult::Damaged : LoadResult::Loaded;
}

void DocumentStore::informUnreadable()
{
    QString text = ws_.translator.translate(QStringLiteral(
        "Die Datei save.dat ist beschädigt. Sie wird nicht überschrieben; die Rechnungen können nur angesehen werden."));
    if (const QString where = ws_.damagedFiles.describe(path(kFileName), ws_.translator); !where.isEmpty())
        text += u'\n' + where;
    ws_.damagedFiles.markTold(path(kFileName));
    ws_.inform(245, base::Icon::Error, {}, u'\n' + text);
}

bool DocumentStore::mayReplaceDamaged()
{
    // With nothing read there is nothing to keep: only a backup helps.
    if (!ws_.damagedFiles.of(path(kFileName)) || file_ == DocumentFile()) {
        informUnreadable();
        return false;
    }
    if (!ws_.damagedFiles.askToSaveWhatWasRead(path(kFileName), ws_.translator, *ws_.prompter))
        return false;
    ws_.damagedFiles.cleared(path(kFileName));
    readOnly_ = false;
    return true;
}

DocumentStore::LoadResult DocumentStore::load()
{
    const bool wasReadOnly = readOnly_;
    const LoadResult result = readFile();
    if ((result == LoadResult::Unreadable || result == LoadResult::Damaged) && !wasReadOnly)
        informUnreadable();
    return result;
}

DocumentStore::Change DocumentStore::claimMarker()
{
    const base::MarkerFile marker(path(kMarkerName));
    const int rounds = std::max(1, markerWaitMs / 10);
    for (int i = 0; i < rounds; ++i) {
        QString error;
        switch (marker.claim(&error)) {
        case base::MarkerFile::Outcome::Created:
            return Change::Saved;
        case base::MarkerFile::Outcome::Failed:
            ws_.inform(133, base::Icon::Error, {}, QStringLiteral("\n") + error);
            return Change::IoError;
        case base::MarkerFile::Outcome::Exists:
            break;
        }
        if (i + 1 < rounds)
            QThread::msleep(10);
    }
    if (!askWhenBusy)
        return Change::Busy;
    if (ws_.ask(42, base::Buttons::YesNoCancel, base::Icon::Error) != base::Answer::No)
        return Change::Busy;
    if (ws_.options.doNotAllowNein) {
        ws_.inform(231, base::Icon::Error);
        return Change::Busy;
    }
    // The user says the marker is left over: take the phase over.
    marker.touch();
    return Change::Saved;
}

DocumentStore::Change DocumentStore::change(const std::function<bool(DocumentFile &)> &apply)
{
    if (!opened_)
        return Change::NotCurrent;
    // A file put back from a backup reads whole again. Asked before the
    // marker is claimed: nobody waits while the user reads.
    if (readOnly_)
        readFile();
    if (readOnly_ && !mayReplaceDamaged())
        return Change::ReadOnly;
    // Only a marker held by another workstation is worth waiting for; a
    // folder where no marker can be made stays so.
    if (const Change claimed = claimMarker(); claimed != Change::Saved)
        return claimed;
    const base::MarkerFile marker(path(kMarkerName));
    if (versionOnDisk() != knownVersion_) {
        const LoadResult read = readFile();
        const bool unusable = read == LoadResult::Unreadable || read == LoadResult::Damaged;
        if (unusable || versionOnDisk() != knownVersion_) {
            marker.remove();
            if (unusable)
                informUnreadable();
            else
                ws_.inform(245, base::Icon::Error);
            return unusable ? Change::ReadOnly : Change::NotCurrent;
        }
    }
    DocumentFile changed = file_;
    if (!apply(changed)) {
        marker.remove();
        return Change::Cancelled;
    }
    const auto before = readWhole(path(kFileName));
    if (const auto written = base::AtomicFile::write(path(kFileName), SaveDat::write(changed)); !written) {
        marker.remove();
        ws_.inform(133, base::Icon::Error, {}, QStringLiteral("\n") + written.error);
        return Change::IoError;
    }
    base::BinaryWriter version;
    version.writeInt64(knownVersion_ + 1);
    if (const auto counted = base::AtomicFile::write(path(kVersionName), version.data()); !counted) {
        // Without the new version the others would save over this change
        // unseen: put the old file back, so that nothing is saved.
        if (before)
            base::AtomicFile::write(path(kFileName), *before);
        else
            QFile::remove(path(kFileName));
        marker.remove();
        ws_.inform(133, base::Icon::Error, {}, QStringLiteral("\n") + counted.error);
        return Change::IoError;
    }
    file_ = std::move(changed);
    ++knownVersion_;
    marker.remove();
    return Change::Saved;
}

}  // namespace morvane::sales

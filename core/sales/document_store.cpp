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
    auto parsed = SaveDat::parse(*bytes);
    if (!parsed) {
        readOnly_ = true;
        return LoadResult::Unreadable;
    }
    file_ = std::move(*parsed);
    readOnly_ = false;
    knownVersion_ = version;
    return LoadResult::Loaded;
}

void DocumentStore::informUnreadable()
{
    ws_.inform(245, base::Icon::Error, {},
               QStringLiteral("\n") + ws_.translator.translate(QStringLiteral(
                   "Die Datei save.dat ist beschädigt. Sie wird nicht überschrieben; die Rechnungen können nur angesehen werden.")));
}

DocumentStore::LoadResult DocumentStore::load()
{
    const bool wasReadOnly = readOnly_;
    const LoadResult result = readFile();
    if (result == LoadResult::Unreadable && !wasReadOnly)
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
    if (readOnly_) {
        informUnreadable();
        return Change::ReadOnly;
    }
    // Only a marker held by another workstation is worth waiting for; a
    // folder where no marker can be made stays so.
    if (const Change claimed = claimMarker(); claimed != Change::Saved)
        return claimed;
    const base::MarkerFile marker(path(kMarkerName));
    if (versionOnDisk() != knownVersion_) {
        const LoadResult read = readFile();
        if (read == LoadResult::Unreadable || versionOnDisk() != knownVersion_) {
            marker.remove();
            if (read == LoadResult::Unreadable)
                informUnreadable();
            else
                ws_.inform(245, base::Icon::Error);
            return read == LoadResult::Unreadable ? Change::ReadOnly : Change::NotCurrent;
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

#pragma once

#include "core/app/workspace.h"
#include "core/sales/document.h"

#include <cstdint>
#include <functional>

namespace morvane::sales {

// "save.dat" shared by every workstation of a data folder.
//
// A change claims the marker "saveschreibe.dat" with an exclusive create,
// brings the documents up to date when the version in "saveage.dat" moved,
// applies the change to a copy, replaces "save.dat" in one rename, raises
// the version and removes the marker. Readers take no marker: the file is
// only ever replaced whole, so a reader sees the old file or the new one.
// A file that could not be read is never written over; the documents are
// then shown read-only.
class DocumentStore {
public:
    static inline const QString kFileName = QStringLiteral("save.dat");
    static inline const QString kVersionName = QStringLiteral("saveage.dat");
    static inline const QString kMarkerName = QStringLiteral("saveschreibe.dat");

    explicit DocumentStore(app::Workspace &ws) : ws_(ws) {}

    // Damaged: read up to a group that did not read whole (see DamagedFiles);
    // what was read is shown, read-only.
    enum class LoadResult { Loaded, Missing, Unreadable, Damaged };
    // Reads "save.dat" and keeps the version read before it. An unreadable
    // or damaged file is reported once and makes the store read-only until
    // it reads whole, or until the user chooses to save what was read.
    LoadResult load();

    const DocumentFile &file() const { return file_; }
    bool isOpened() const { return opened_; }
    bool isReadOnly() const { return readOnly_; }
    std::int64_t knownVersion() const { return knownVersion_; }
    std::int64_t versionOnDisk() const;
    // Another workstation saved, and nobody is writing at this moment.
    bool shouldReload() const;

    enum class Change { Saved, Cancelled, Busy, ReadOnly, NotCurrent, IoError };
    // The change pattern. `apply` works on a copy and answers false to
    // cancel; nothing is kept unless the file was written.
    Change change(const std::function<bool(DocumentFile &)> &apply);

    // How long a change waits for another workstation's marker before it
    // asks message 42 (or, with askWhenBusy off, answers Busy).
    int markerWaitMs = 2000;
    bool askWhenBusy = true;

    QString path(const QString &name) const { return ws_.dataFile(name); }

private:
    // Claimed, or why not: Busy (another workstation writes), IoError (the
    // marker cannot be made at all, e.g. a missing or read-only folder).
    Change claimMarker();
    LoadResult readFile();
    void informUnreadable();
    // The store is read-only: the user may choose to save what was read of
    // a damaged file over it (true), which lets this change go on.
    bool mayReplaceDamaged();

    app::Workspace &ws_;
    DocumentFile file_;
    bool opened_ = false;
    bool readOnly_ = false;
    std::int64_t knownVersion_ = 0;
};

}  // namespace morvane::sales

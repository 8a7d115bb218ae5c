/*
 * Reads and writes the user list file, which holds a count, the scrambled names and passwords, one
 * read-only byte per user, each user's restriction flags, and each user's barcode, in that order.
 * parse keeps whatever complete groups it finds and stops at the first missing value; serialize
 * always writes every group. SaveBenutzer checks every name and password before an atomic write.
 * saveUsersMerged reads the file first and merges it with the caller's base and edited lists, so
 * another workstation's changes survive.
 */
#include "core/settings/users.h"

#include "core/base/atomic_file.h"
#include "core/base/binary_reader.h"
#include "core/base/binary_writer.h"
#include "core/base/cp1252.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace morvane::settings {

namespace {

const QString kFileName = QStringLiteral("users.dat");

// The scrambling works on the code page's bytes, so every storable text comes
// back exactly as it was typed.
std::optional<QString> readScrambled(base::BinaryReader &in)
{
    // Adding kScrambleOffset undoes writeScrambled, and the & 0xFF wraps both ways: byte 3 is
    // stored as (3 - 7) & 0xFF = 252 and read back as (252 + 7) & 0xFF = 3.
    const auto length = in.readInt32();
    // A missing or negative length fails the field, which ends the name and password loop in
    // parse.
    if (!length || *length < 0)
        return std::nullopt;
    const auto bytes = in.readBytes(*length);
    if (!bytes)
        return std::nullopt;
    QByteArray plain(bytes->data(), bytes->size());
    for (char &c : plain)
        c = char((static_cast<unsigned char>(c) + UsersFile::kScrambleOffset) & 0xFF);
    return base::Cp1252::decode(plain);
}

void writeScrambled(base::BinaryWriter &out, const QString &text)
{
    QByteArray bytes = base::Cp1252::encode(text);
    for (char &c : bytes)
        c = char((static_cast<unsigned char>(c) - UsersFile::kScrambleOffset) & 0xFF);
    // The prefix counts encoded bytes, not characters.
    out.writeInt32(std::int32_t(bytes.size()));
    out.writeBytes(bytes);
}

UserTextProblem checkText(const QString &text)
{
    for (QChar c : text) {
        // Control characters are tested first, so a control character reports ControlCharacter
        // even if the code page lacks it.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return UserTextProblem::ControlCharacter;
        if (base::Cp1252::fromUnicode(c.unicode()) < 0)
            return UserTextProblem::NotStorable;
    }
    return UserTextProblem::None;
}

}  // namespace

UserList UsersFile::parse(QByteArrayView bytes)
{
    base::BinaryReader in(bytes);
    UserList users;
    const auto count = in.readInt32();
    // A zero or negative count yields an empty list, as does a file too short for the count.
    if (!count || *count <= 0)
        return users;
    // Each user needs at least two length fields; a larger count is a lie.
    const qsizetype possible = in.remaining() / 8;
    const qsizetype announced = std::min<qsizetype>(*count, possible);
    for (qsizetype i = 0; i < announced; ++i) {
        const auto name = readScrambled(in);
        if (!name)
            break;
        const auto password = readScrambled(in);
        if (!password)
            break;
        User u;
        u.name = *name;
        u.password = *password;
        users.push_back(std::move(u));
    }
    // If the file ends in any later group, the users read so far keep their defaults for that
    // group and every group after it.
    for (User &u : users) {
        const auto readOnly = in.readByte();
        if (!readOnly)
            return users;
        u.readOnly = *readOnly != 0;
    }
    for (User &u : users) {
        const auto fields = in.readInt32();
        if (!fields)
            return users;
        // The stored count is the number of flags plus 3, as serialize writes it: 30 gives 27
        // flags, and any count below 3 gives none.
        const qint64 rights = std::max<qint64>(0, qint64(*fields) - 3);
        for (qint64 r = 1; r <= rights; ++r) {
            const auto flag = in.readByte();
            if (!flag)
                return users;
            // Flags beyond kMaxRights are still read so the next user's data stays aligned, but
            // they are dropped.
            if (r <= User::kMaxRights)
                u.setRestricted(int(r), *flag != 0);
        }
    }
    for (User &u : users) {
        const auto barcode = in.readText();
        if (!barcode)
            return users;
        u.barcode = *barcode;
    }
    return users;
}

QByteArray UsersFile::serialize(const UserList &users)
{
    base::BinaryWriter out;
    out.writeInt32(std::int32_t(users.size()));
    for (const User &u : users) {
        writeScrambled(out, u.name);
        writeScrambled(out, u.password);
    }
    for (const User &u : users)
        out.writeBool(u.readOnly);
    for (const User &u : users) {
        // At least kRightCount flags are written, more when setRestricted has grown a user's
        // vector.
        const int rights = std::max<int>(User::kRightCount, int(u.restricted.size()));
        out.writeInt32(rights + 3);
        for (int r = 1; r <= rights; ++r)
            out.writeBool(u.isRestricted(r));
    }
    for (const User &u : users)
        out.writeText(u.barcode);
    return out.take();
}

UserTextProblem UsersFile::checkName(const QString &name)
{
    if (name.isEmpty())
        return UserTextProblem::EmptyName;
    return checkText(name);
}

UserTextProblem UsersFile::checkPassword(const QString &password)
{
    return checkText(password);
}

QString UsersFile::unstorableCharacters(const QString &text)
{
    QString result;
    for (QChar c : text) {
        // The same test as checkText, applied to every character instead of stopping at the first.
        const bool bad = c.unicode() < 0x20 || c.unicode() == 0x7F || base::Cp1252::fromUnicode(c.unicode()) < 0;
        // Each bad character appears once, in the order of its first occurrence.
        if (bad && !result.contains(c))
            result += c;
    }
    return result;
}

UserList LoadBenutzer(const QString &progpath)
{
    QFile file(progpath + kFileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return UsersFile::parse(file.readAll());
}

UsersSaveResult SaveBenutzer(const QString &progpath, const UserList &users)
{
    // One bad user refuses the whole save before anything is written.
    for (const User &u : users) {
        if (UsersFile::checkName(u.name) != UserTextProblem::None
            || UsersFile::checkPassword(u.password) != UserTextProblem::None)
            return UsersSaveResult::Refused;
    }
    return base::AtomicFile::write(progpath + kFileName, UsersFile::serialize(users)) ? UsersSaveResult::Saved
                                                                                      : UsersSaveResult::IoError;
}

namespace {

const User *byName(const UserList &users, const QString &name)
{
    for (const User &u : users)
        if (u.name == name)
            return &u;
    return nullptr;
}

}  // namespace

UserList mergeUsers(const UserList &base, const UserList &ours, const UserList &theirs)
{
    // A user missing from base counts as changed, which covers users added here. Comparison uses
    // every field, barcode and flags included.
    auto changedByUs = [&](const User &u) {
        const User *before = byName(base, u.name);
        return !before || !(*before == u);
    };
    UserList merged;
    for (const User &t : theirs) {
        const User *mine = byName(ours, t.name);
        // With duplicate names, byName matches only the first.
        if (!mine) {
            if (!byName(base, t.name))
                merged.push_back(t);  // added elsewhere
            // In base but not in ours means this workstation deleted it, so it is dropped even if
            // the other side changed it.
            continue;                 // else deleted here
        }
        // Users present on both sides keep their position from theirs; ours wins only if it
        // differs from base.
        merged.push_back(changedByUs(*mine) ? *mine : t);
    }
    // Users only in ours are appended at the end. Those unchanged since base were deleted
    // elsewhere and stay deleted.
    for (const User &u : ours) {
        // Added here, or changed here while another workstation deleted it.
        if (!byName(theirs, u.name) && changedByUs(u))
            merged.push_back(u);
    }
    return merged;
}

UsersSaveResult saveUsersMerged(const QString &progpath, const UserList &base, const UserList &ours, UserList *saved)
{
    QFile file(progpath + kFileName);
    UserList theirs;
    // When the file is missing, theirs is empty, so users unchanged since base count as deleted
    // elsewhere and are not written.
    if (file.exists()) {
        const bool opened = file.open(QIODevice::ReadOnly);
        const QByteArray bytes = opened ? file.readAll() : QByteArray();
        // A file that exists but fails to open or read returns before SaveBenutzer, so nothing is
        // written.
        if (!opened || file.error() != QFileDevice::NoError)
            return UsersSaveResult::IoError;
        theirs = UsersFile::parse(bytes);
    }
    const UserList merged = mergeUsers(base, ours, theirs);
    const UsersSaveResult result = SaveBenutzer(progpath, merged);
    // saved is filled only on success and may be null.
    if (result == UsersSaveResult::Saved && saved)
        *saved = merged;
    return result;
}

}  // namespace morvane::settings

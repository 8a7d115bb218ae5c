#pragma once

#include <QMap>
#include <QString>

#include <cstdint>
#include <optional>

namespace morvane::addresses {

// What the management window's controls show and what the user typed into
// them. Only a text the user typed (and that differs from the one shown)
// is ever written, and it goes to the record it was typed into, found again
// by its number: showing a record, refreshing the suggestion lists,
// filtering, moving on or closing write nothing by themselves.
class AddressEdit {
public:
    // The controls now show `record` (none: an empty form, whose typing makes
    // a new record) with these texts by field position. What was typed before
    // is forgotten.
    void show(std::optional<std::uint32_t> record, const QMap<int, QString> &texts);
    // "+": an empty form for a new record.
    void startNew() { show(std::nullopt, {}); }
    // The user changed field `field` to `text`.
    void typed(int field, const QString &text);
    // Puts back what was shown; the record stays.
    void revert() { typed_.clear(); }

    std::optional<std::uint32_t> record() const { return record_; }
    // What the control of a field should hold: the typed text, else the shown one.
    QString text(int field) const { return typed_.value(field, shown_.value(field)); }
    bool wasTyped(int field) const { return typed_.contains(field); }
    // The fields to write: typed and different from what was shown.
    QMap<int, QString> changes() const;
    bool isModified() const { return !changes().isEmpty(); }

private:
    std::optional<std::uint32_t> record_;
    QMap<int, QString> shown_;
    QMap<int, QString> typed_;
};

}  // namespace morvane::addresses

/*
 * Keeps shown and typed texts of one form apart; changes() compares them so only real edits are
 * written, and show() discards earlier typing.
 */
#include "core/addresses/address_edit.h"

namespace morvane::addresses {

void AddressEdit::show(std::optional<std::uint32_t> record, const QMap<int, QString> &texts)
{
    record_ = record;
    shown_ = texts;
    typed_.clear();
}

void AddressEdit::typed(int field, const QString &text)
{
    typed_.insert(field, text);
}

QMap<int, QString> AddressEdit::changes() const
{
    QMap<int, QString> out;
    for (auto it = typed_.constBegin(); it != typed_.constEnd(); ++it)
        if (it.value() != shown_.value(it.key()))
            out.insert(it.key(), it.value());
    return out;
}

}  // namespace morvane::addresses

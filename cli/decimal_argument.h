#pragma once

#include "core/base/decimal.h"
#include "core/base/format_settings.h"

#include <optional>

namespace morvane::cli {

// A number given on the command line with either decimal separator.
inline std::optional<base::Decimal> decimalArgument(const QString &text, const base::FormatSettings &format)
{
    auto parsed = base::Decimal::parse(text, format);
    if (!parsed)
        parsed = base::Decimal::parse(text, format.decimalSeparator == u',' ? u'.' : u',');
    return parsed;
}

}  // namespace morvane::cli

#include "core/base/format_settings.h"

#include <gtest/gtest.h>

using morvane::base::FormatSettings;

// A workstation without a configured locale must read the amounts that the
// command line and German workstations write into the shared folder.
TEST(FormatSettings, UnconfiguredLocaleTakesTheProgramsOwnFormats)
{
    const FormatSettings c = FormatSettings::fromLocale(QLocale::c());
    EXPECT_EQ(c.decimalSeparator, u',');
    EXPECT_EQ(c.shortDateFormat, QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(c.currencySymbol, QStringLiteral("€"));

    const FormatSettings us = FormatSettings::fromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.decimalSeparator, u'.');
    EXPECT_EQ(us.shortDateFormat, QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(us.currencySymbol, QStringLiteral("$"));
}

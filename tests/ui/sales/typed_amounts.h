#pragma once

#include <QDoubleSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace morvane::test {

// With the German separator, "12,50" and "12.50" typed into the box are both
// 12,5 and shown as "12,50".
inline void expectCommaAndPointTaken(QDoubleSpinBox *box, const std::string &where)
{
    ASSERT_NE(box, nullptr) << where;
    for (const char *typed : {"12,50", "12.50"}) {
        box->setValue(1);
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(typed));
        box->interpretText();
        EXPECT_EQ(box->value(), 12.5) << where << ' ' << typed;
        EXPECT_EQ(box->text(), QStringLiteral("12,50")) << where << ' ' << typed;
    }
}

}  // namespace morvane::test

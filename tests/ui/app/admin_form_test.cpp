#include "ui/app/admin_form.h"

#include "support/temp_workspace.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace morvane;

// A password the options file cannot hold would lock the administrator out
// after the next start: the window refuses it and stays open.
TEST(AdminForm, RefusesAPasswordTheOptionsFileCannotHold)
{
    struct Case {
        const char *password;
        const char *named;  // the characters the message names; empty: accepted
    };
    const Case cases[] = {{"a€b", "€"}, {"£", "£"}, {"geheim", ""}, {"Grüße", ""}};
    for (const Case &c : cases) {
        const bool accepted = !*c.named;
        test::TempWorkspace t;
        ui::TAdminForm form(*t.ws);
        form.findChild<QLineEdit *>(QStringLiteral("PasswordEd"))->setText(QString::fromUtf8(c.password));
        form.findChild<QLineEdit *>(QStringLiteral("Password2Ed"))->setText(QString::fromUtf8(c.password));
        if (!accepted)
            t.prompter.expectInform(0);
        form.open();
        static_cast<QDialog &>(form).accept();  // as the OK button does
        EXPECT_EQ(form.result() == QDialog::Accepted, accepted) << c.password;
        EXPECT_EQ(form.isVisible(), !accepted) << c.password;
        EXPECT_TRUE(t.prompter.finished() && t.prompter.failures().isEmpty()) << c.password;
        if (!accepted) {
            EXPECT_TRUE(t.prompter.shown().constLast().text.endsWith(QString::fromUtf8(c.named))) << c.password;
        }
    }
}

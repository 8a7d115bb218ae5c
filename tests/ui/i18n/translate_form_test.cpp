/*
 * Tests the "FixiertCheck" box of TTranslateForm on a dictionary with one entry. While the box is
 * ticked, the German column 0 is hidden, cannot be edited, and the German text serves as the row
 * header. Unticked, the column is shown and editable and the header is the row number "1". Slot
 * column 1 stays editable in every state.
 */
#include "ui/i18n/translate_form.h"

#include "support/temp_workspace.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

using namespace morvane;

TEST(TranslateForm, FixedFirstColumnStaysInTheRowHeaderAndCannotBeEdited)
{
    test::TempWorkspace t;
    i18n::Dictionary &dictionary = t.ws->dictionary;
    // One entry, "Menge" with "Quantity" in slot 1, so row 0 exists for the checks.
    dictionary.setText(dictionary.add(QStringLiteral("Menge")), 1, QStringLiteral("Quantity"));
    ui::TTranslateForm form(*t.ws);
    QTableView *grid = form.grid();
    QAbstractItemModel *model = grid->model();
    auto *fixed = form.findChild<QCheckBox *>(QStringLiteral("FixiertCheck"));
    ASSERT_TRUE(fixed);

    struct State {
        bool fixed;
        bool germanColumnShown;
        bool germanEditable;
        const char *rowHeader;
    };
    // The cycle ends on ticked again, which shows the switch can be reversed and leaves no state
    // behind.
    for (const State &s : {State{true, false, false, "Menge"}, State{false, true, true, "1"},
                           State{true, false, false, "Menge"}}) {
        fixed->setChecked(s.fixed);
        EXPECT_EQ(!grid->isColumnHidden(0), s.germanColumnShown) << s.fixed;
        EXPECT_EQ(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable), s.germanEditable) << s.fixed;
        EXPECT_TRUE(model->flags(model->index(0, 1)).testFlag(Qt::ItemIsEditable));
        EXPECT_EQ(model->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), QString::fromLatin1(s.rowHeader));
    }
}

/*
 * Shows one check box per caption of TNeuerArtikelForm::hideableFields(), spread over three
 * columns with OK and Cancel, and converts between the check marks and a list of hidden captions.
 * setHidden and hiddenFields pair box i with caption i, so the boxes must keep the same order and
 * count as hideableFields(). Each box gets a numbered object name and is handed to
 * WindowStateStorage.
 */
#include "ui/articles/neuer_artikel_form_ausblenden.h"

#include "ui/app/window_state.h"
#include "ui/articles/neuer_artikel_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QVBoxLayout>

namespace morvane::ui {

TAusblendenForm::TAusblendenForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AusblendenForm"));
    setWindowTitle(QStringLiteral("Spalten unter \"Artikel bearbeiten\" ausblenden"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const QStringList &fields = TNeuerArtikelForm::hideableFields();
    // Rows per column, rounded up: 10 fields give 4, so boxes 0-3 fill column 0, 4-7 column 1 and
    // 8-9 column 2. With no fields the loop never runs, so the zero is never divided by.
    const int perColumn = (int(fields.size()) + 2) / 3;
    for (int i = 0; i < fields.size(); ++i) {
        auto *box = new QCheckBox(fields[i], this);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        WindowStateStorage::keep(box);
        grid->addWidget(box, i % perColumn, i / perColumn);
        boxes << box;
    }
    layout->addLayout(grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TAusblendenForm::setHidden(const QStringList &fields)
{
    const QStringList &all = TNeuerArtikelForm::hideableFields();
    // A box is checked exactly when its own caption is listed; listed captions that are not
    // hideable are ignored.
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(fields.contains(all[i]));
}

QStringList TAusblendenForm::hiddenFields() const
{
    QStringList fields;
    const QStringList &all = TNeuerArtikelForm::hideableFields();
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes[i]->isChecked())
            fields << all[i];
    }
    return fields;
}

}  // namespace morvane::ui

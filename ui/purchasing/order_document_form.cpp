/*
 * Dialog for the order document template: a path field with a file browser, two buttons that
 * supply a shipped ODT or DOCX template, and a list of placeholder names. It only edits the path;
 * setFileName() fills it before exec and fileName() reads it after acceptance, leaving storage to
 * the caller. Visible texts go through the workspace translator.
 */
#include "ui/purchasing/order_document_form.h"

#include "core/app/workspace.h"
#include "core/i18n/translator.h"
#include "core/purchasing/order_document.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace morvane::ui {

TWordVorlageForm::TWordVorlageForm(app::Workspace &ws, QWidget *parent) : QDialog(parent), ws_(ws)
{
    i18n::Translator &translator = ws.translator;
    // Translates a UTF-8 literal with the workspace translator; the browse handler below gets its
    // own copy.
    auto tr = [&translator](const char *text) { return translator.translate(QString::fromUtf8(text)); };
    setObjectName(QStringLiteral("WordVorlageForm"));
    setWindowTitle(tr("Word Vorlage auswählen..."));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Word Datei als Vorlage für die Bestellung auswählen:"), this));
    auto *row = new QHBoxLayout;
    FilenameEdit1 = new QLineEdit(this);
    FilenameEdit1->setObjectName(QStringLiteral("FilenameEdit1"));
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("BrowseBtn"));
    row->addWidget(FilenameEdit1, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    auto *shipped = new QHBoxLayout;
    // Each tuple holds caption, object name and slot, so both template buttons come from one loop.
    for (auto [caption, name, slot] :
         {std::tuple{"Mitgelieferte Vorlage (ODT)", "ShippedOdtBtn", &TWordVorlageForm::ShippedOdtBtnClick},
          std::tuple{"Mitgelieferte Vorlage (DOCX)", "ShippedDocxBtn", &TWordVorlageForm::ShippedDocxBtnClick}}) {
        auto *b = new QPushButton(tr(caption), this);
        b->setObjectName(QLatin1String(name));
        // Keeps these buttons from becoming the default when focused, so Return still goes to the
        // dialog's default button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        shipped->addWidget(b);
    }
    shipped->addStretch();
    layout->addLayout(shipped);
    auto *hint = new QLabel(tr("Die Datei soll den Platzhalter %%ORDERTEXT%% an der Stelle enthalten, an welcher der "
                               "Bestelltext eingefügt werden soll."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(new QLabel(tr("Weitere Platzhalter, diese entsprechen den Spalten in der Lieferantenverwaltung:"),
                                 this));
    QStringList names;
    // Entries with a negative field are left out; only those with a field number of zero or more
    // are listed.
    for (const purchasing::DocumentPlaceholder &p : purchasing::documentPlaceholders())
        if (p.field >= 0)
            names << p.name;
    auto *list = new QLabel(names.join(u'\n'), this);
    // Made selectable so the names can be copied into a template.
    list->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Abbrechen"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, [this, tr] {
        const QString chosen = QFileDialog::getOpenFileName(this, windowTitle(), FilenameEdit1->text(),
                                                            tr("Dokumente (*.odt *.docx)"));
        // A cancelled file dialog returns an empty string, which leaves the field as it was.
        if (!chosen.isEmpty())
            FilenameEdit1->setText(chosen);
    });
}

void TWordVorlageForm::ShippedOdtBtnClick()
{
    // The kind goes to chooseShipped as an int and is cast back to DocumentKind there.
    chooseShipped(int(purchasing::DocumentKind::Odt));
}

void TWordVorlageForm::ShippedDocxBtnClick()
{
    chooseShipped(int(purchasing::DocumentKind::Docx));
}

void TWordVorlageForm::chooseShipped(int kind)
{
    QString error;
    // An empty path means failure; the text in error is appended to the message and the field
    // keeps its old text.
    const QString path = purchasing::shippedTemplateFile(ws_, purchasing::DocumentKind(kind), &error);
    if (path.isEmpty()) {
        ws_.prompter->inform({0, ws_.translator.translate(QStringLiteral("Die Word Vorlage kann nicht angelegt werden:"))
                                     + u' ' + error,
                              {}, base::Icon::Error});
        return;
    }
    FilenameEdit1->setText(path);
}

QString TWordVorlageForm::fileName() const
{
    // Surrounding spaces are dropped, so a field of only spaces gives an empty name.
    return FilenameEdit1->text().trimmed();
}

void TWordVorlageForm::setFileName(const QString &name)
{
    FilenameEdit1->setText(name);
}

}  // namespace morvane::ui

/*
 * Edits the opening and closing text of the order mail and an optional extra field taken from one
 * list column. show() fills the widgets and remembers the settings it was given. settings()
 * returns that copy with only the edited fields replaced, so any other fields keep their values.
 * Stored text uses CRLF line breaks; the editors use plain LF.
 */
#include "ui/purchasing/bestell_text_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace morvane::ui {

namespace {

QString memoText(const QString &stored)
{
    QString text = stored;
    // The replacement works on a local copy, so the caller's string is left unchanged.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString storedText(const QPlainTextEdit *memo)
{
    // Each LF from the editor becomes CRLF, so "a\nb" is stored as "a\r\nb".
    return memo->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace

TBestellTextForm::TBestellTextForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("BestellTextForm", "Text für Bestell-Email", translator, parent)
{
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    AddFieldCheck = new QCheckBox(QStringLiteral("Dieses Feld mit in den Bestelltext aufnehmen:"), this);
    AddFieldCheck->setObjectName(QStringLiteral("AddFieldCheck"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    BezEd = new QLineEdit(this);
    BezEd->setObjectName(QStringLiteral("BezEd"));
    auto *layout = new QVBoxLayout;
    layout->addWidget(Memo1);
    layout->addWidget(Memo2);
    auto *form = new QFormLayout;
    form->addRow(AddFieldCheck, ComboBox1);
    form->addRow(QStringLiteral("Bezeichnung vor dem Feld:"), BezEd);
    layout->addLayout(form);
    finish(layout);
}

void TBestellTextForm::show(const purchasing::OrderMailSettings &s, const QStringList &columns)
{
    shown_ = s;
    Memo1->setPlainText(memoText(s.openingText));
    Memo2->setPlainText(memoText(s.closingText));
    AddFieldCheck->setChecked(s.extraFieldEnabled);
    // The captions are reloaded on every show, so the column list can differ from one call to the
    // next.
    ComboBox1->clear();
    ComboBox1->addItems(columns);
    // Keeps the stored column inside the list. With five captions, a stored 7 selects index 4 and
    // a negative value selects index 0.
    ComboBox1->setCurrentIndex(std::clamp(s.extraFieldColumn, 0, int(columns.size()) - 1));
    BezEd->setText(s.extraFieldLabel);
}

purchasing::OrderMailSettings TBestellTextForm::settings() const
{
    purchasing::OrderMailSettings s = shown_;
    s.openingText = storedText(Memo1);
    s.closingText = storedText(Memo2);
    s.extraFieldEnabled = AddFieldCheck->isChecked();
    // currentIndex is -1 when nothing is selected; that is stored as column 0.
    s.extraFieldColumn = std::max(0, ComboBox1->currentIndex());
    s.extraFieldLabel = BezEd->text();
    return s;
}

}  // namespace morvane::ui

/*
 * Builds the settings dialogs for computed columns: a product of two columns, a column total, and
 * "Werte addieren" sums over articles sharing a key value. It also builds a read-only window
 * listing stock-value lines with print hooks, and a form for price changes on marked articles.
 * `setFieldTitles` fills each field combo with the titles the caller passes, and a combo's index
 * is then used directly as the field number, so the titles must come in field order. The combos
 * must be filled before `load` or `setRule`, because `choose` ignores indices outside the current
 * item count. Results are read back with `store`, `field`, `rule` or `adjustment`.
 */
#include "ui/articles/calculation_forms.h"

#include "core/settings/options.h"
#include "ui/i18n/component_translator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace morvane::ui {

namespace {

QComboBox *fieldCombo(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    // Column titles are translated (and renamed) already.
    combo->setProperty("tag", 99);
    return combo;
}

void fill(QComboBox *combo, const QStringList &titles)
{
    const int previous = combo->currentIndex();
    combo->clear();
    combo->addItems(titles);
    // Keeps the earlier index when it still fits the new list and falls back to 0 otherwise; e.g.
    // index 7 refilled with 5 titles becomes 0, and a combo that was empty (index -1) becomes 0.
    combo->setCurrentIndex(previous >= 0 && previous < combo->count() ? previous : 0);
}

void choose(QComboBox *combo, int field)
{
    // An out-of-range field leaves the selection that `fill` made.
    if (field >= 0 && field < combo->count())
        combo->setCurrentIndex(field);
}

QDoubleSpinBox *percentEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDoubleSpinBox(parent);
    edit->setObjectName(QLatin1String(name));
    // Accepts negative percentages down to -100 and up to 100000, with two decimals.
    edit->setRange(-100, 100000);
    edit->setDecimals(2);
    edit->setValue(0);
    return edit;
}

base::Decimal percentOf(const QDoubleSpinBox *edit)
{
    // The spin box holds what was typed with its two decimals; taking the
    // text keeps it exact.
    return base::Decimal::parse(QString::number(edit->value(), 'f', edit->decimals()), u'.')
        .value_or(base::Decimal());
}

}  // namespace

TProduktBerechnenForm::TProduktBerechnenForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("ProduktBerechnenForm", "Produkt aus zwei Spalten bilden", translator, parent)
{
    auto *grid = new QGridLayout;
    const char *labels[3] = {"Diese Spalte:", "Enthält das Produkt aus:", "Und dieser Spalte:"};
    // Settings row r uses grid row 2r for the labels and 2r+1 for its three combos, with its check
    // box in grid column 3. Combos are numbered row by row, e.g. r=1, c=2 is `Combos[5]`, named
    // "Combo6", at grid cell (3, 2). In each row, index 3r is the target column and 3r+1 and 3r+2
    // are the factors.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            grid->addWidget(new QLabel(QString::fromUtf8(labels[c]), this), 2 * r, c);
            Combos[std::size_t(3 * r + c)] = fieldCombo(this, QStringLiteral("Combo%1").arg(3 * r + c + 1));
            grid->addWidget(Combos[std::size_t(3 * r + c)], 2 * r + 1, c);
        }
        ProduktCheck[std::size_t(r)] = new QCheckBox(QStringLiteral("Produkt berechnen"), this);
        ProduktCheck[std::size_t(r)]->setObjectName(QStringLiteral("ProduktCheck%1").arg(r + 1));
        grid->addWidget(ProduktCheck[std::size_t(r)], 2 * r + 1, 3);
    }
    finish(grid);
}

void TProduktBerechnenForm::setFieldTitles(const QStringList &titles)
{
    for (QComboBox *combo : Combos)
        fill(combo, titles);
}

void TProduktBerechnenForm::load(const settings::Options &options)
{
    // Nothing stored yet: each row starts as "Freie Spalte 3" = "Freie
    // Spalte 1" x "Freie Spalte 2".
    const bool stored = std::any_of(options.productColumns.begin(), options.productColumns.end(),
                                    [](int c) { return c != 0; });
    for (std::size_t i = 0; i < Combos.size(); ++i) {
        const int start[3] = {articles::FreieSpalte3, articles::FreieSpalte1, articles::FreieSpalte2};
        // `i % 3` picks the slot within the row, e.g. i=4 is a first factor and starts at
        // `FreieSpalte1`.
        choose(Combos[i], stored ? options.productColumns[i] : start[i % 3]);
    }
    for (std::size_t r = 0; r < ProduktCheck.size(); ++r)
        ProduktCheck[r]->setChecked(options.productEnabled[r]);
}

void TProduktBerechnenForm::store(settings::Options &options) const
{
    for (std::size_t i = 0; i < Combos.size(); ++i)
        options.productColumns[i] = Combos[i]->currentIndex();
    for (std::size_t r = 0; r < ProduktCheck.size(); ++r)
        options.productEnabled[r] = ProduktCheck[r]->isChecked();
}

TSummeForm::TSummeForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("SummeForm", "Gesamtsumme bilden", translator, parent)
{
    SpalteCombo = fieldCombo(this, QStringLiteral("SpalteCombo"));
    auto *form = new QFormLayout;
    form->addRow(SpalteCombo);
    finish(form);
}

void TSummeForm::setFieldTitles(const QStringList &titles)
{
    // Only the first filling, onto an empty combo, preselects `FreieSpalte1`; later refills keep
    // the selection through `fill`.
    const bool first = SpalteCombo->count() == 0;
    fill(SpalteCombo, titles);
    if (first)
        choose(SpalteCombo, articles::FreieSpalte1);
}

int TSummeForm::field() const
{
    // The selected field number, or -1 before the titles are set.
    return SpalteCombo->currentIndex();
}

TWerteAddierenForm::TWerteAddierenForm(i18n::Translator &translator, QWidget *parent)
    : SettingsDialog("WerteAddierenForm", "Werte addieren", translator, parent)
{
    KeyCombo = fieldCombo(this, QStringLiteral("KeyCombo"));
    ValueCombo = fieldCombo(this, QStringLiteral("ValueCombo"));
    TargetCombo = fieldCombo(this, QStringLiteral("TargetCombo"));
    EmptyCheck = new QCheckBox(QStringLiteral("Nicht addieren, wenn die Spalte leer ist"), this);
    EmptyCheck->setObjectName(QStringLiteral("EmptyCheck"));
    AddierenCheck = new QCheckBox(QStringLiteral("Werte addieren"), this);
    AddierenCheck->setObjectName(QStringLiteral("AddierenCheck"));
    auto *form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("Bei gleichen Wert in dieser Spalte:"), this), KeyCombo);
    form->addRow(new QLabel(QStringLiteral("Diese Spalte all dieser Artikel addieren:"), this), ValueCombo);
    form->addRow(new QLabel(QStringLiteral("Und in dieser Spalte ablegen:"), this), TargetCombo);
    form->addRow(EmptyCheck);
    form->addRow(AddierenCheck);
    finish(form);
}

void TWerteAddierenForm::setFieldTitles(const QStringList &titles)
{
    // Refilling clears the combos, so the rule is read first and set again afterwards. This keeps
    // each selection by field number instead of `fill`'s fallback to 0.
    const articles::GroupSumRule kept = rule();
    for (QComboBox *combo : {KeyCombo, ValueCombo, TargetCombo})
        fill(combo, titles);
    setRule(kept);
}

void TWerteAddierenForm::setRule(const articles::GroupSumRule &r)
{
    choose(KeyCombo, r.keyField);
    choose(ValueCombo, r.valueField);
    choose(TargetCombo, r.targetField);
    EmptyCheck->setChecked(r.skipEmptyKey);
    AddierenCheck->setChecked(r.enabled);
}

articles::GroupSumRule TWerteAddierenForm::rule() const
{
    articles::GroupSumRule r;
    // With unfilled combos, the three fields keep `GroupSumRule`'s defaults instead of -1.
    if (KeyCombo->count() > 0) {
        r.keyField = KeyCombo->currentIndex();
        r.valueField = ValueCombo->currentIndex();
        r.targetField = TargetCombo->currentIndex();
    }
    r.skipEmptyKey = EmptyCheck->isChecked();
    r.enabled = AddierenCheck->isChecked();
    return r;
}

TWertdesBestandesForm::TWertdesBestandesForm(i18n::Translator &translator, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WertdesBestandesForm"));
    setWindowTitle(QStringLiteral("Wert des Bestandes"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Tag 99 marks the listed lines as data, like the other tagged fields, for
    // `TranslateComponents` below.
    Memo1->setProperty("tag", 99);
    DruckenBtn = new QPushButton(QStringLiteral("Drucken"), this);
    DruckenBtn->setObjectName(QStringLiteral("DruckenBtn"));
    DruckereinrichtenBtn = new QPushButton(QStringLiteral("Drucker einrichten...."), this);
    DruckereinrichtenBtn->setObjectName(QStringLiteral("DruckereinrichtenBtn"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DruckenBtn);
    buttons->addWidget(DruckereinrichtenBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(buttons);
    resize(600, 400);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Prints the list kept by `showLines`, not the memo's text; nothing happens while `print` is
    // unset.
    connect(DruckenBtn, &QPushButton::clicked, this, [this] {
        if (print)
            print(lines_);
    });
    TranslateComponents(this, translator);
    connect(DruckereinrichtenBtn, &QPushButton::clicked, this, [this] {
        if (setupPrinter)
            setupPrinter();
    });
}

void TWertdesBestandesForm::showLines(const QStringList &lines)
{
    // The lines are kept for printing, and the memo shows them joined with line feeds.
    lines_ = lines;
    Memo1->setPlainText(lines.join(u'\n'));
}

TPreiseAnpassenForm::TPreiseAnpassenForm(i18n::Translator &translator, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PreiseAnpassenForm"));
    setWindowTitle(QString::fromUtf8("Preise für markierte Artikel anpassen"));
    auto check = [this](const char *caption, const char *name) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    CheckBox1 = check("EK Preise erhöhen um %:", "CheckBox1");
    CheckBox2 = check("VK Preise erhöhen um %:", "CheckBox2");
    CheckBox3 = check("VK Preise berechnen aus EK Preis plus %:", "CheckBox3");
    EKProzEd = percentEdit(this, "EKProzEd");
    VKProzED = percentEdit(this, "VKProzED");
    VKProzEKEd = percentEdit(this, "VKProzEKEd");
    auto *form = new QFormLayout;
    form->addRow(CheckBox1, EKProzEd);
    form->addRow(CheckBox2, VKProzED);
    form->addRow(CheckBox3, VKProzEKEd);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ok);
    TranslateComponents(this, translator);
}

articles::PriceAdjustment TPreiseAnpassenForm::adjustment() const
{
    articles::PriceAdjustment p;
    // Each percentage is copied even when its check box is off; the check flags are returned
    // alongside.
    p.raiseEk = CheckBox1->isChecked();
    p.ekPercent = percentOf(EKProzEd);
    p.raiseVk = CheckBox2->isChecked();
    p.vkPercent = percentOf(VKProzED);
    p.vkFromEk = CheckBox3->isChecked();
    p.vkFromEkPercent = percentOf(VKProzEKEd);
    return p;
}

}  // namespace morvane::ui

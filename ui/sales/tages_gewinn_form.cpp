/*
 * Builds the non-modal daily profit window, where scanned or selected articles are counted into a
 * sales::DailyProfit list that is booked into the stock later. A code typed in ArtNrEd is looked
 * up by list_.scan. count then applies the quantity and direction from the scan row, appends the
 * returned protocol lines and redraws Grid through showList. Export writes list_ to a CSV file,
 * and booking hands it to sales::bookDailyProfit with the session and request the hooks supply.
 * list_ lives as long as the window, so hiding the window keeps the counts until openDay is
 * allowed to empty them.
 */
#include "ui/sales/tages_gewinn_form.h"

#include "core/i18n/translator.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/base/number_spin_box.h"
#include "ui/sales/till_dialogs.h"
#include "ui/sales/till_form.h"
#include "ui/settings/user_actions.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace morvane::ui {

using base::Decimal;

TTagesGewinnForm::TTagesGewinnForm(app::Workspace &ws, Hooks hooks, QWidget *parent)
    : QDialog(parent), ws_(ws), hooks_(std::move(hooks))
{
    i18n::Translator &t = ws_.translator;
    const auto tr_ = [&t](const char *text) { return t.translate(QString::fromUtf8(text)); };
    setObjectName(QStringLiteral("TagesGewinnForm"));
    setWindowTitle(tr_("Tagesgewinnermittlung "));
    // Not modal, so the main window stays usable while the day's list is open.
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    // The shared scan row: Enter or Space in the code box calls ArtNrEdEnter, and the first radio,
    // "Menge verringern ", starts checked, so counting decreases by default.
    const ScanInputRow scan = addScanInputRow(this, layout, t, {"VerringernRadio", "Menge verringern "},
                                              {"ErhoehenRadio", "Menge erhöhen"}, [this] { ArtNrEdEnter(); });
    ArtNrEd = scan.code;
    MengeEd = scan.quantity;
    VerringernRadio = scan.first;
    ErhoehenRadio = scan.second;
    layout->addWidget(new QLabel(tr_("Eingabe mit [Enter] oder [Leer]") + u' ' + tr_("abschließen."), this));

    // Seven columns, one per header label, filled by showList from each row's cells(). Editing is
    // off and only one whole row can be selected at a time, which is what selectedRow reads for
    // the Buchen button.
    Grid = new QTableWidget(0, 7, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setHorizontalHeaderLabels({tr_("Artikelbezeichnung"), tr_("Artikel Nr."), tr_("Barcode"), tr_("Menge"),
                                     tr_("EK Preis"), tr_("VK Preis"), tr_("Gewinn")});
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->hide();
    // Stretch 2 against the protocol's 1 gives the grid two thirds of the spare height.
    layout->addWidget(Grid, 2);

    ProtokollMemo = new QPlainTextEdit(this);
    ProtokollMemo->setObjectName(QStringLiteral("ProtokollMemo"));
    ProtokollMemo->setReadOnly(true);
    ProtokollMemo->setPlainText(tr_("Protokoll"));
    layout->addWidget(ProtokollMemo, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *caption, const char *name, void (TTagesGewinnForm::*slot)()) {
        auto *b = new QPushButton(tr_(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // autoDefault is off so that no button becomes the dialog's default and fires on Enter.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button("Abgang/Zugang buchen", "BuchenBtn", &TTagesGewinnForm::BuchenBtnClick);
    button("Exportieren als CSV....", "ExportBtn", &TTagesGewinnForm::ExportBtnClick);
    button("Abgänge jetzt übernehmen ins Hauptprogramm...", "UebernehmenBtn", &TTagesGewinnForm::UebernehmenBtnClick);
    layout->addLayout(buttons);

    // The default file prompt for the CSV export; an empty result means the user cancelled.
    askFileName = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QString(),
                                            ws_.translator.translate(QStringLiteral("CSV-Dateien (*.csv)")));
    };
}

void TTagesGewinnForm::openDay()
{
    // An open window is left as it is, list and all.
    if (isVisible())
        return;
    // Cancel stops the opening, Yes empties the list, and No keeps the earlier counts and shows
    // them again.
    if (!list_.rows().empty()) {
        const base::Answer answer = ws_.prompter->ask(
            {0,
             ws_.translator.translate(
                 QStringLiteral("Die Liste enthält noch Artikel, die nicht übernommen wurden. Liste leeren?")),
             windowTitle(), base::Icon::Question},
            base::Buttons::YesNoCancel);
        if (answer == base::Answer::Cancel)
            return;
        if (answer == base::Answer::Yes)
            list_.clear();
    }
    // The grid is refilled before showing, so a list cleared just above appears empty at once.
    showList();
    useProgramNumbers(this, ws_.format);
    show();
    // raise and activateWindow bring the non-modal window in front of the main window.
    raise();
    activateWindow();
}

void TTagesGewinnForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus returns to the scan field each time the window appears, so a scanner can type at once.
    ArtNrEd->setFocus();
}

int TTagesGewinnForm::selectedRow() const
{
    const auto rows = Grid->selectionModel()->selectedRows();
    // Yields -1 when no row is selected, and count treats any negative row as nothing to do.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TTagesGewinnForm::ArtNrEdEnter()
{
    const QString code = ArtNrEd->text().trimmed();
    if (code.isEmpty())
        return;
    // list_.scan looks the trimmed code up in ws_.articles and returns the list row to count, or a
    // negative value when no row results.
    const int row = list_.scan(ws_.articles, code);
    if (row < 0)
        return;  // the code stays in the box to be corrected
    // The box is cleared only after a hit, ready for the next scan.
    ArtNrEd->clear();
    count(row);
}

void TTagesGewinnForm::BuchenBtnClick() { count(selectedRow()); }

void TTagesGewinnForm::count(int row)
{
    if (row < 0)
        return;
    // The spin box value is rounded half to even to two places. Its minimum of 0.01 keeps it above
    // zero.
    const Decimal quantity = Decimal::fromDouble(MengeEd->value()).roundedHalfEven(2);
    // The quantity goes in twice, as a number and as text with the configured decimal separator.
    // The direction follows the radio, and the clock supplies the time. The returned lines are the
    // protocol entries.
    const QStringList lines = list_.count(
        row, quantity, quantity.toString(ws_.format.decimalSeparator),
        VerringernRadio->isChecked() ? sales::ProfitCount::Decrease : sales::ProfitCount::Increase, ws_.translator,
        ws_.format, ws_.clock.now());
    for (const QString &line : lines)
        ProtokollMemo->appendPlainText(line);
    // The whole grid is redrawn, then the counted row is reselected, so a later Buchen click
    // counts that row again.
    showList();
    Grid->selectRow(row);
}

void TTagesGewinnForm::ExportBtnClick()
{
    const QString path = askFileName();
    if (path.isEmpty())
        return;
    QString error;
    // On failure the message numbered 12 is shown with the path appended in parentheses.
    if (!sales::exportDailyProfit(path, list_, &error))
        ws_.prompter->inform({12, ws_.translator.message(12) + QStringLiteral("(") + path + QStringLiteral(")"), {},
                              base::Icon::Error});
}

void TTagesGewinnForm::UebernehmenBtnClick()
{
    // Used when no session hook is set; it is static so the reference passed on outlives the call.
    static const settings::Session none;
    const booking::BookingRequest request = hooks_.bookingRequest ? hooks_.bookingRequest() : booking::BookingRequest{};
    const auto results = sales::bookDailyProfit(ws_, hooks_.session ? *hooks_.session : none, list_, request);
    QStringList problems;
    i18n::Translator &t = ws_.translator;
    // Only these three statuses produce protocol lines; any other status adds nothing to the
    // protocol.
    for (const auto &r : results) {
        using S = sales::DailyProfitBooking::Status;
        if (r.status == S::NoArticle)
            problems << r.name + QStringLiteral(": ") + t.translate(QStringLiteral("Artikel nicht gefunden, nicht gebucht"));
        else if (r.status == S::NotANumber)
            problems << r.name + QStringLiteral(": ") + t.translate(QStringLiteral("Menge ist keine Zahl, nicht gebucht"));
        else if (r.status == S::NotBooked)
            problems << r.name + QStringLiteral(": ") + t.translate(QStringLiteral("nicht gebucht"));
    }
    for (const QString &p : problems)
        ProtokollMemo->appendPlainText(p);
    // afterBooking runs before the warning and before the window hides, even when some rows were
    // not booked.
    if (hooks_.afterBooking)
        hooks_.afterBooking();
    if (!problems.isEmpty())
        ws_.prompter->inform({0, problems.join(u'\n'), windowTitle(), base::Icon::Warning});
    hide();
}

void TTagesGewinnForm::showList()
{
    const auto &rows = list_.rows();
    // setRowCount trims or extends the grid to the list's size, so rows gone from the list vanish.
    Grid->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const QStringList cells = rows[std::size_t(i)].cells();
        for (int c = 0; c < cells.size(); ++c) {
            // setItem replaces any earlier item in that cell, and the table takes ownership of the
            // new one.
            auto *item = new QTableWidgetItem(cells[c]);
            // Columns 4 and 5, EK Preis and VK Preis, are right-aligned so their figures line up.
            if (c == 4 || c == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(i, c, item);
        }
    }
}

TTagesGewinnForm *installDailyProfitWindow(TMainForm &form)
{
    TTagesGewinnForm::Hooks hooks;
    // The hooks capture form by reference. The window is a child of form and is deleted with it.
    hooks.session = &form.userActions()->session();
    hooks.bookingRequest = [&form] { return mainWindowBookingRequest(form); };
    hooks.afterBooking = [&form] { reloadMainList(form); };
    auto *window = new TTagesGewinnForm(form.workspace(), std::move(hooks), &form);
    // If no menu action carries that name, the window is still built but the menu never opens it.
    if (auto *item = form.findChild<QAction *>(menuItemName(QStringLiteral("Tagesgewinnermittlung..."))))
        QObject::connect(item, &QAction::triggered, window, [window] { window->openDay(); });
    return window;
}

}  // namespace morvane::ui

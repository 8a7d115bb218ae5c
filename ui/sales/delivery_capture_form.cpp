/*
 * Builds the "Lieferscheine erfassen" dialog and books one received article each time the dialog
 * is accepted. run fills the article chooser from the workspace's list, then repeats exec and book
 * until the dialog is rejected, so the date, supplier and batch number stay filled for the next
 * article. book collects the chosen article and the typed values into a sales::CaptureEntry and
 * passes it to sales::bookCaptured with the main window's booking request. The outcome is then
 * shown through BookingActions. installDeliveryCaptureWindow builds the single window and connects
 * it to its menu item.
 */
#include "ui/sales/delivery_capture_form.h"

#include "core/sales/delivery_rows.h"
#include "ui/app/main_form.h"
#include "ui/app/main_menu.h"
#include "ui/app/window_state.h"
#include "ui/base/number_spin_box.h"
#include "ui/booking/booking_actions.h"
#include "ui/sales/article_chooser.h"
#include "ui/sales/collecting_window.h"
#include "ui/settings/user_actions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane::ui {

TLieferscheineForm::TLieferscheineForm(TMainForm &main) : QDialog(&main), main_(main)
{
    i18n::Translator &tr = main.workspace().translator;
    // The helper captures the translator by reference and is used only while the constructor runs.
    auto t = [&tr](const char *text) { return tr.translate(QString::fromUtf8(text)); };
    setObjectName(QStringLiteral("LieferscheineForm"));
    setWindowTitle(t("Lieferscheine erfassen"));
    // The date is set to today only here, when the window is built; later openings keep the last
    // date shown.
    DatumEd = new QDateEdit(main.workspace().clock.today());
    DatumEd->setObjectName(QStringLiteral("DatumEd"));
    DatumEd->setCalendarPopup(true);
    DatumEd->setDisplayFormat(main.workspace().format.shortDateFormat);
    MengeEd = new QDoubleSpinBox;
    MengeEd->setObjectName(QStringLiteral("MengeEd"));
    MengeEd->setDecimals(2);
    // Unlike the collecting windows, this range starts at 0, so a zero quantity can be entered and
    // booked.
    MengeEd->setRange(0, 1000000000);
    MengeEd->setValue(1);
    LieferantEd = new QLineEdit;
    LieferantEd->setObjectName(QStringLiteral("LieferantEd"));
    ChargeEd = new QLineEdit;
    ChargeEd->setObjectName(QStringLiteral("ChargeEd"));
    EnterBuchtCheck = new QCheckBox(t("Beim Enter drücken direkt buchen"));
    EnterBuchtCheck->setObjectName(QStringLiteral("EnterBuchtCheck"));
    EnterBuchtCheck->setChecked(true);
    WindowStateStorage::keep(EnterBuchtCheck);
    chooser = new ArticleChooser(tr, this);

    auto *form = new QFormLayout;
    form->addRow(t("Lieferschein Datum:"), DatumEd);
    form->addRow(chooser->comboRow);
    form->addRow(t("Menge:"), MengeEd);
    form->addRow(t("Lieferant:"), LieferantEd);
    form->addRow(t("Chargennummer:"), ChargeEd);
    form->addRow(chooser->searchRow);
    form->addRow(EnterBuchtCheck);
    auto *buttons = new QDialogButtonBox;
    BuchenBtn = buttons->addButton(t("Buchen"), QDialogButtonBox::AcceptRole);
    BuchenBtn->setObjectName(QStringLiteral("BuchenBtn"));
    buttons->addButton(t("Abbrechen"), QDialogButtonBox::RejectRole)->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter books only while the check box says so, switched at once.
    const auto enterBooks = [this] {
        // The button is both auto-default and default only while the check box is on, so Enter in
        // a field books at once; otherwise Enter does nothing and only a click books.
        BuchenBtn->setAutoDefault(EnterBuchtCheck->isChecked());
        BuchenBtn->setDefault(EnterBuchtCheck->isChecked());
    };
    connect(EnterBuchtCheck, &QCheckBox::toggled, this, enterBooks);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    WindowStateStorage::keepState(this);
    // Called once here so the button's state matches the check box before the first toggle signal
    // arrives.
    enterBooks();
}

void TLieferscheineForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    MengeEd->setLocale(numberLocale(main_.workspace().format));
    // The default is set again on each show, from the check box as it stands now.
    BuchenBtn->setDefault(EnterBuchtCheck->isChecked());
    MengeEd->setFocus();
    // Selecting the text lets a typed quantity replace the old one instead of adding to it.
    MengeEd->selectAll();
}

void TLieferscheineForm::run()
{
    // The chooser is refilled on each menu call, with the main window's selected row passed to it,
    // so it sees the current list.
    chooser->fill(main_.workspace().articles, main_.bookingActions()->selectedRow());
    useProgramNumbers(this, main_.workspace().format);
    // Each accepted dialog books once and the dialog opens again; only a rejection ends the loop.
    while (exec() == QDialog::Accepted)
        book();
}

void TLieferscheineForm::book()
{
    app::Workspace &ws = main_.workspace();
    BookingActions &actions = *main_.bookingActions();
    const int row = chooser->chosenRow(ws.articles);
    // With no article chosen nothing is booked and the loop shows the dialog again.
    if (row < 0)
        return;
    sales::CaptureEntry entry;
    entry.article = articles::ArticleIdentity::of(ws.articles, row);
    // The box gives a double; rounding half-even to two places keeps the Decimal at the two
    // decimals the box shows.
    entry.quantity = base::Decimal::fromDouble(MengeEd->value()).roundedHalfEven(2);
    entry.date = DatumEd->date();
    entry.supplier = LieferantEd->text();
    entry.batch = ChargeEd->text();
    // The user, options and prompts of the main window; the core sets the rest.
    const booking::BookingRequest request = actions.chosenRequest();
    const booking::BookingOutcome outcome = sales::bookCaptured(ws, main_.userActions()->session(), entry, request);
    actions.showBooked(outcome, entry.article);
}

void installDeliveryCaptureWindow(TMainForm &form)
{
    auto *window = new TLieferscheineForm(form);
    // The window is built even when no menu item has that name; it then cannot be opened from the
    // menu.
    if (auto *item = form.findChild<QAction *>(menuItemName(QStringLiteral("Lieferscheine erfassen..."))))
        QObject::connect(item, &QAction::triggered, window, [window] { window->run(); });
}

}  // namespace morvane::ui

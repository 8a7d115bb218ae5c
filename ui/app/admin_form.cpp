/*
 * Administrator dialog with a grid of permission switches, a switch that removes the "NEIN"
 * answer, an admin password entered twice, and a choice of database folder. load copies the
 * options and folder choice into the controls, and applyTo writes the controls back into them.
 * Neither of them saves anything. accept keeps the window open while the two passwords differ or
 * contain characters that OptionsFile cannot store, so only an accepted dialog has passwords that
 * passed both checks.
 */
#include "ui/app/admin_form.h"

#include "core/settings/options_file.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace morvane::ui {

// The captions are indexed from 0, while CheckBox and adminSwitch are used from 1 to kSwitchCount,
// so caption k-1 labels switch k.
const std::array<const char *, settings::Options::kSwitchCount> &TAdminForm::switchCaptions()
{
    // The static table is built once, on the first call.
    static const std::array<const char *, settings::Options::kSwitchCount> captions = {
        "Löschen von Produkten möglich", "Hinzufügen von Produkten möglich", "Bearbeiten von Produkten möglich",
        "Import möglich", "Export möglich", "Backup anlegen möglich", "Backup zurückspielen möglich",
        "Bestände auf 0 setzen möglich", "Menge verringern möglich", "Menge erhöhen möglich",
        "Liste mit den Buchungen bearbeiten möglich", "Sortieren der Produkte möglich",
        "Berechnungen bearbeiten möglich", "Kassenfunktion anzeigen", "EK Preise sind sichtbar",
        "Datei Menü anzeigen", "Einstellungen Menü anzeigen", "Barcodes Menü anzeigen", "Funktionen Menü anzeigen",
        "Berechnungen Menü anzeigen", "Kunden Menü anzeigen", "Lieferanten Menü anzeigen", "Didur Menü anzeigen",
        "Sprache Menü anzeigen", "Suchen Menü anzeigen", "Weitersuchen Menü anzeigen", "Hilfe Menü anzeigen"};
    return captions;
}

// Every control made in the initializer list has the dialog as parent, so the dialog deletes them.
TAdminForm::TAdminForm(app::Workspace &ws, QWidget *parent)
    : QDialog(parent), ws_(ws),
      DoNotAllowNEINCheck(new QCheckBox(QStringLiteral("Benutzer können nicht auf \"NEIN\" klicken"), this)),
      PasswordEd(new QLineEdit(this)), Password2Ed(new QLineEdit(this)),
      ProgramFolderCheck(new QRadioButton(QStringLiteral("Alle Datenbanken im Programmverzeichnis ablegen"), this)),
      UserFolderCheck(new QRadioButton(QStringLiteral("Alle Datenbanken in diesem Verzeichnis ablegen:"), this)),
      UseSpecialFolderCheck(new QRadioButton(QStringLiteral("Datenbanken in folgendem Verzeichnis ablegen:"), this)),
      UserFolderEd(new QLineEdit(this)), DirectoryEdit1(new QLineEdit(this))
{
    setObjectName(QStringLiteral("AdminForm"));
    setWindowTitle(QStringLiteral("Administrator Menü"));
    auto *switches = new QGroupBox(QStringLiteral("Funktionen"), this);
    auto *grid = new QGridLayout(switches);
    // The loop runs from 1, so this code never uses element 0 of CheckBox.
    for (int k = 1; k <= settings::Options::kSwitchCount; ++k) {
        CheckBox[std::size_t(k)] = new QCheckBox(QString::fromUtf8(switchCaptions()[std::size_t(k - 1)]), switches);
        CheckBox[std::size_t(k)]->setObjectName(QStringLiteral("CheckBox%1").arg(k));
        // The switches fill columns of 14: k=1 goes to row 0, column 0; k=15 to row 0, column 1;
        // k=27 to row 12, column 1.
        grid->addWidget(CheckBox[std::size_t(k)], (k - 1) % 14, (k - 1) / 14);
    }
    DoNotAllowNEINCheck->setObjectName(QStringLiteral("DoNotAllowNEINCheck"));
    auto *nein = new QLabel(QStringLiteral("Bleibt die Datei lagerschreibe.dat nach einem Absturz liegen, muss sie von "
                                           "Hand gelöscht werden."), this);
    nein->setWordWrap(true);

    PasswordEd->setObjectName(QStringLiteral("PasswordEd"));
    Password2Ed->setObjectName(QStringLiteral("Password2Ed"));
    // Both fields hide what is typed and carry tag 99, the same mark the about box uses for text
    // that is not translated.
    for (QLineEdit *e : {PasswordEd, Password2Ed}) {
        e->setEchoMode(QLineEdit::Password);
        e->setProperty("tag", 99);
    }
    auto *passwords = new QFormLayout;
    passwords->addRow(QStringLiteral("Admin Passwort festlegen:"), PasswordEd);
    passwords->addRow(QStringLiteral("Admin Passwort wiederholen:"), Password2Ed);

    ProgramFolderCheck->setObjectName(QStringLiteral("ProgramFolderCheck"));
    UserFolderCheck->setObjectName(QStringLiteral("UserFolderCheck"));
    UseSpecialFolderCheck->setObjectName(QStringLiteral("UseSpecialFolderCheck"));
    UserFolderEd->setObjectName(QStringLiteral("UserFolderEd"));
    // This field only displays the folder passed to load and cannot be edited.
    UserFolderEd->setReadOnly(true);
    UserFolderEd->setProperty("tag", 99);
    DirectoryEdit1->setObjectName(QStringLiteral("DirectoryEdit1"));
    DirectoryEdit1->setProperty("tag", 99);
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("DirectoryBrowseBtn"));
    connect(browse, &QPushButton::clicked, this, [this] {
        // The folder browser starts at the current path. An empty result, from cancelling, changes
        // nothing. Picking a folder also selects the special-folder option so the path takes
        // effect.
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), DirectoryEdit1->text());
        if (!folder.isEmpty()) {
            DirectoryEdit1->setText(folder);
            UseSpecialFolderCheck->setChecked(true);
        }
    });
    auto *folders = new QGroupBox(QStringLiteral("Datenbankverzeichnis"), this);
    auto *folderLayout = new QGridLayout(folders);
    folderLayout->addWidget(ProgramFolderCheck, 0, 0, 1, 3);
    folderLayout->addWidget(UserFolderCheck, 1, 0);
    folderLayout->addWidget(UserFolderEd, 1, 1, 1, 2);
    folderLayout->addWidget(UseSpecialFolderCheck, 2, 0);
    folderLayout->addWidget(DirectoryEdit1, 2, 1);
    folderLayout->addWidget(browse, 2, 2);
    folderLayout->addWidget(new QLabel(QStringLiteral("Das neue Verzeichnis wird nach dem Programmneustart aktiviert."),
                                       folders), 3, 0, 1, 3);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accepted is connected to the override so the password checks run before the dialog closes;
    // reject needs no checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &TAdminForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(switches);
    layout->addWidget(DoNotAllowNEINCheck);
    layout->addWidget(nein);
    layout->addLayout(passwords);
    layout->addWidget(folders);
    layout->addWidget(buttons);
}

void TAdminForm::load(const settings::Options &options, const app::DataFolderChoice &choice, const QString &userFolder)
{
    // Switch k is read from adminSwitch[k], the same 1-based indexing as the controls.
    for (int k = 1; k <= settings::Options::kSwitchCount; ++k)
        CheckBox[std::size_t(k)]->setChecked(options.adminSwitch[std::size_t(k)]);
    DoNotAllowNEINCheck->setChecked(options.doNotAllowNein);
    PasswordEd->setText(options.adminPassword);
    Password2Ed->setText(options.adminPasswordRepeat);
    // Each button is checked only when the choice has its kind. The three buttons share a parent,
    // so they are mutually exclusive.
    ProgramFolderCheck->setChecked(choice.kind == app::DataFolderChoice::Kind::ProgramFolder);
    UserFolderCheck->setChecked(choice.kind == app::DataFolderChoice::Kind::UserFolder);
    UseSpecialFolderCheck->setChecked(choice.kind == app::DataFolderChoice::Kind::SpecialFolder);
    DirectoryEdit1->setText(choice.specialFolder);
    UserFolderEd->setText(userFolder);
}

void TAdminForm::applyTo(settings::Options &options, app::DataFolderChoice &choice) const
{
    for (int k = 1; k <= settings::Options::kSwitchCount; ++k)
        options.adminSwitch[std::size_t(k)] = CheckBox[std::size_t(k)]->isChecked();
    options.doNotAllowNein = DoNotAllowNEINCheck->isChecked();
    // Both password fields are stored, including the repeat.
    options.adminPassword = PasswordEd->text();
    options.adminPasswordRepeat = Password2Ed->text();
    // The program folder wins, then the special folder. Anything else, including no button
    // checked, becomes UserFolder.
    choice.kind = ProgramFolderCheck->isChecked()  ? app::DataFolderChoice::Kind::ProgramFolder
                  : UseSpecialFolderCheck->isChecked() ? app::DataFolderChoice::Kind::SpecialFolder
                                                       : app::DataFolderChoice::Kind::UserFolder;
    // The special path is written for every kind, so a typed path is kept even when another option
    // is chosen.
    choice.specialFolder = DirectoryEdit1->text();
}

void TAdminForm::accept()
{
    // Differing passwords show message 36 and return early.
    if (PasswordEd->text() != Password2Ed->text()) {
        ws_.inform(36, base::Icon::Error);
        return;  // the window stays open
    }
    // Only the first field needs checking, since the two are equal by this point. A non-empty
    // result lists the characters that cannot be stored, and they are shown after the translated
    // text.
    const QString unstorable = settings::OptionsFile::unstorablePasswordCharacters(PasswordEd->text());
    if (!unstorable.isEmpty()) {
        ws_.prompter->inform({0,
                              ws_.translator.translate(QString::fromUtf8(
                                  "Diese Zeichen können im Passwort nicht gespeichert werden: "))
                                  + unstorable,
                              {}, base::Icon::Error});
        return;
    }
    // The dialog closes as accepted only after both checks pass.
    QDialog::accept();
}

}  // namespace morvane::ui

/*
 * Builds the about dialog. It shows the product name, the version from the MORVANE_VERSION macro,
 * and a read-only list of library licences with the running Qt version filled in. It also has a
 * button that opens Qt's own about box and an OK button that closes the dialog. The name, version
 * and licence controls carry the tag 99 property that the licence memo's comment explains. Every
 * caption here is a German literal rather than going through a translator.
 */
#include "ui/app/about_box.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvane::ui {

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QString::fromUtf8("Über das Programm"));
    auto *layout = new QVBoxLayout(this);
    ProductName = new QLabel(QStringLiteral("Korvell Tessaro"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    // The product name carries the same tag 99 as the licence memo: it is a name, not text for the
    // dictionary.
    ProductName->setProperty("tag", 99);
    QFont big = ProductName->font();
    // The name is shown at 1.6 times the label's default point size, in bold.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    ProductName->setFont(big);
    layout->addWidget(ProductName);
    auto *versionRow = new QHBoxLayout;
    versionRow->addWidget(new QLabel(QStringLiteral("Version"), this));
    // The version string is fixed when the program is built.
    Version = new QLabel(QStringLiteral(MORVANE_VERSION), this);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setProperty("tag", 99);
    versionRow->addWidget(Version, 1);
    layout->addLayout(versionRow);

    layout->addWidget(new QLabel(QStringLiteral("Lizenzen der verwendeten Bibliotheken:"), this));
    LicenceMemo = new QPlainTextEdit(this);
    LicenceMemo->setObjectName(QStringLiteral("LicenceMemo"));
    LicenceMemo->setReadOnly(true);
    // Names and licence titles, not texts for the dictionary.
    LicenceMemo->setProperty("tag", 99);
    // %1 is filled with qVersion(), the Qt version loaded at run time, which may differ from the
    // one built against.
    LicenceMemo->setPlainText(QStringLiteral("Qt %1 - GNU Lesser General Public License v3\n"
                                             "zlib - zlib License\n"
                                             "libpng - PNG Reference Library License v2\n"
                                             "libjpeg-turbo - IJG License, BSD-3-Clause\n"
                                             "FreeType - FreeType License\n"
                                             "fontconfig - MIT License\n"
                                             "libcurl - curl License\n"
                                             "OpenSSL - Apache License 2.0\n"
                                             "libzip - BSD-3-Clause")
                                  .arg(QString::fromLatin1(qVersion())));
    layout->addWidget(LicenceMemo, 1);

    auto *buttons = new QHBoxLayout;
    auto *aboutQt = new QPushButton(QString::fromUtf8("Über Qt..."), this);
    aboutQt->setObjectName(QStringLiteral("AboutQtBtn"));
    // QMessageBox::aboutQt shows Qt's standard information box about the library.
    connect(aboutQt, &QPushButton::clicked, this, [this] { QMessageBox::aboutQt(this); });
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(aboutQt);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // The licence memo takes the spare height, because it was added with stretch 1.
    resize(440, 340);
}

}  // namespace morvane::ui

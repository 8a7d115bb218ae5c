/*
 * Drives the document window's e-invoice parts through its widgets and checks what reaches the
 * data folder. The fixture shows the window, and oneInvoice writes one invoice through the
 * window's own store, ticks the timer and selects it, so the widgets hold it before anything is
 * typed. Saved state is read back through onDisk, a second store on the same folder, so a value
 * only counts once it is on disk. Messages go to the workspace prompter: tests announce each
 * expected inform before the action that shows it and check the shown texts and failures
 * afterwards.
 */
#include "ui/sales/document_layout_output.h"
#include "ui/sales/einvoice_fields.h"
#include "ui/sales/einvoice_output.h"
#include "ui/sales/einvoice_settings.h"
#include "ui/sales/rechnungs_form.h"

#include "core/sales/document_store.h"

#include "document_window_fixture.h"
#include "support/temp_workspace.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::ui;
using test::s;

namespace {

struct EInvoiceWindow : test::DocumentWindowFixture {
    EInvoiceWindow() { form->show(); }
    // One invoice with all the seller's data but the given gaps.
    void oneInvoice(const std::function<void(sales::DocumentFile &)> &gaps = {})
    {
        // The change callback returns true to keep its edits; the assert stops the helper at once
        // if the save is refused or fails.
        ASSERT_EQ(form->store().change([&](sales::DocumentFile &f) {
            sales::Document d;
            d.number = s("6300007");
            d.date = 46000;
            d.billing.company = s("Amt für Straßenbau");
            d.billing.street = s("Ring 1");
            d.billing.postcode = s("10115");
            d.billing.town = s("Berlin");
            sales::Position p;
            p.description = s("Schraube & Mutter");
            p.vatRate = 19;
            p.price = 1.19;
            p.quantity = 3;
            d.positions = {p};
            f.documents = {d};
            f.settings.company = s("Korvell GmbH");
            f.settings.street = s("Hafenstraße 5");
            f.settings.postcode = s("20457");
            f.settings.town = s("Hamburg");
            f.settings.telephone = s("040 1");
            // The brace list fills the seller's e-invoice fields in declaration order, with the
            // third left empty.
            f.seller = {s("DE123456789"), s("DE02120300000000202051"), {}, s("14 Tage netto"), s("r@korvell.de")};
            // gaps runs last, so it can clear or override any value set above before the single
            // save.
            if (gaps)
                gaps(f);
            return true;
        }), sales::DocumentStore::Change::Saved);
        // Ticks the timer so the window has read the saved file before the first document is
        // selected.
        form->Timer1Timer();
        form->selectDocument(0);
    }
    // Types as a user would; Return and then losing focus end the edit, so whatever the window
    // does on finishing an edit has run before the test reads the disk.
    void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        edit->clearFocus();
    }
};

TEST_F(EInvoiceWindow, SellerSettingsAreSavedAsEditedAndAWrongIbanIsRefused)
{
    auto *page = form->findChild<TEInvoiceSettingsPage *>();
    ASSERT_TRUE(page);
    form->PageControl1->setCurrentWidget(page);
    // The page sits beside the company settings.
    const int company = form->PageControl1->indexOf(child<QWidget>("Firma:")->parentWidget());
    EXPECT_EQ(form->PageControl1->indexOf(page), company + 1);
    type(page->UstIdEd, s("DE123456789"));
    type(page->ZahlungsbedingungenEd, s("Zahlbar in 14 Tagen ohne Abzug"));
    // The one expected message is announced before the wrong IBAN; that text differs from the
    // accepted one only in its two check digits and its spaces.
    t.prompter.expectInform(0);
    type(page->IbanEd, s("DE03120300000000202051"));
    ASSERT_EQ(t.prompter.shown().size(), 1);
    EXPECT_TRUE(t.prompter.shown()[0].text.contains(s("IBAN")));
    // The refused value never reached the file.
    EXPECT_TRUE(onDisk().seller.iban.isEmpty());
    // The box still holds the refused text, so it is emptied before the valid IBAN is typed.
    page->IbanEd->clear();
    type(page->IbanEd, s("DE02 1203 0000 0000 2020 51"));

    // The IBAN is kept as typed, spaces included.
    const sales::SellerEInvoice saved = onDisk().seller;
    EXPECT_EQ(saved.vatId, s("DE123456789"));
    EXPECT_EQ(saved.paymentTerms, s("Zahlbar in 14 Tagen ohne Abzug"));
    EXPECT_EQ(saved.iban, s("DE02 1203 0000 0000 2020 51"));
    // Another workstation's change is shown after the next tick.
    sales::DocumentStore other(ws());
    other.load();
    ASSERT_EQ(other.change([](sales::DocumentFile &f) {
        f.seller.bic = s("BYLADEM1001");
        return true;
    }), sales::DocumentStore::Change::Saved);
    // One tick rereads the file, so the other workstation's BIC reaches the page's box without any
    // typing.
    form->Timer1Timer();
    EXPECT_EQ(page->BicEd->text(), s("BYLADEM1001"));
    EXPECT_TRUE(t.prompter.failures().isEmpty());
}

TEST_F(EInvoiceWindow, TheDocumentsBuyerReferenceEmailAndDueDateAreSavedWithIt)
{
    oneInvoice();
    auto *fields = form->findChild<TEInvoiceDocumentFields *>();
    ASSERT_TRUE(fields);
    type(fields->LeitwegIdEd, s("991-12345-06"));
    type(fields->KaeuferEmailEd, s("eingang@amt.de"));
    // The date is typed in the German day format and stored as a day number, converted back below.
    type(fields->FaelligEd, s("24.12.2026"));
    const sales::DocumentEInvoice saved = onDisk().documents[0].einvoice;
    EXPECT_EQ(saved.buyerReference, s("991-12345-06"));
    EXPECT_EQ(saved.buyerEmail, s("eingang@amt.de"));
    EXPECT_EQ(sales::fromDayNumber(saved.dueDate).date(), QDate(2026, 12, 24));
    // A half-typed date changes nothing; an empty box removes the date.
    fields->FaelligEd->setFocus();
    fields->FaelligEd->clear();
    QTest::keyClicks(fields->FaelligEd, s("24.1"));
    EXPECT_EQ(onDisk().documents[0].einvoice.dueDate, saved.dueDate);
    // Four backspaces remove all of "24.1", and the empty box stores 0 for no due date.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(fields->FaelligEd, Qt::Key_Backspace);
    EXPECT_EQ(onDisk().documents[0].einvoice.dueDate, 0.0);
}

TEST_F(EInvoiceWindow, XRechnungIsWrittenOnlyWhenNothingIsMissing)
{
    auto *button = child<QPushButton>("XRechnungBtn");
    auto *pdf = child<QPushButton>("PdfBtn");
    ASSERT_TRUE(button);
    ASSERT_TRUE(pdf);
    auto *output = form->findChild<TEInvoiceOutput *>();
    ASSERT_TRUE(output);
    EXPECT_EQ(output->XRechnungBtn, button);
    // Right after "Als PDF speichern...".
    auto *row = qobject_cast<QHBoxLayout *>(pdf->parentWidget()->layout()->itemAt(1)->layout());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->indexOf(button), row->indexOf(pdf) + 1);

    const QString xml = t.path(s("r.xml"));
    // As built, the invoice has the seller's data and IBAN but neither a buyer reference nor a
    // buyer e-mail.
    oneInvoice();
    t.prompter.expectInform(0);
    // writeXRechnung refuses, writes no file and shows one message naming only the missing buyer
    // fields.
    EXPECT_FALSE(output->writeXRechnung(xml));
    EXPECT_FALSE(QFile::exists(xml));
    ASSERT_EQ(t.prompter.shown().size(), 1);
    const QString text = t.prompter.shown()[0].text;
    EXPECT_TRUE(text.contains(s("Leitweg-ID"))) << text.toStdString();
    EXPECT_TRUE(text.contains(s("Elektronische Adresse des Kunden"))) << text.toStdString();
    EXPECT_FALSE(text.contains(s("IBAN"))) << text.toStdString();

    // The button names what is missing before it asks for a file.
    QStringList asked;
    // askPath is replaced to see whether a file is asked for; it records the proposed name and
    // answers a path without extension.
    output->askPath = [&](const QString &proposed, const QString &) {
        asked << proposed;
        return t.path(s("chosen"));
    };
    t.prompter.expectInform(0);
    // The click shows the same message as the direct call and never reaches askPath.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_EQ(t.prompter.shown().size(), 2);
    EXPECT_EQ(t.prompter.shown()[1].text, text);

    // Rebuilds the invoice with its e-invoice fields set to a reference, an e-mail and 0.
    oneInvoice([](sales::DocumentFile &f) { f.documents[0].einvoice = {s("991-1"), s("e@amt.de"), 0}; });
    QTest::mouseClick(button, Qt::LeftButton);
    // The proposed name is the document number; the answer without extension gets .xml added, as
    // the file read below shows.
    EXPECT_EQ(asked, QStringList{s("6300007.xml")});
    const QByteArray written = test::readAll(t.path(s("chosen.xml")));
    // The grand total is 3 × 1.19 = 3.57, written with a point, and the ampersand in the
    // description is escaped for XML.
    EXPECT_TRUE(written.contains("<ram:GrandTotalAmount>3.57</ram:GrandTotalAmount>")) << written.toStdString();
    EXPECT_TRUE(written.contains("Schraube &amp; Mutter"));
    EXPECT_EQ(t.prompter.shown().size(), 2);
    EXPECT_TRUE(t.prompter.failures().isEmpty());
}

TEST_F(EInvoiceWindow, ZugferdPdfNeedsNoLeitwegIdAndCarriesTheInvoice)
{
    auto *button = child<QPushButton>("ZugferdBtn");
    auto *xrechnung = child<QPushButton>("XRechnungBtn");
    ASSERT_TRUE(button);
    auto *row = qobject_cast<QHBoxLayout *>(button->parentWidget()->layout()->itemAt(1)->layout());
    ASSERT_TRUE(row);
    // ZUGFeRD sits right after XRechnung in the same row.
    EXPECT_EQ(row->indexOf(button), row->indexOf(xrechnung) + 1);
    auto *output = form->findChild<TEInvoiceOutput *>();
    ASSERT_TRUE(output);
    auto *page = form->findChild<TDocumentOutputPage *>();
    ASSERT_TRUE(page);
    QStringList opened;
    // openFile is replaced so opening the written PDF is only recorded; with PdfAnzeigenCheck set,
    // the window opens it once.
    page->openFile = [&](const QString &path) { opened << path; };
    page->PdfAnzeigenCheck->setChecked(true);

    // A business customer without Leitweg-ID or e-mail: the PDF is written.
    oneInvoice();
    QStringList asked;
    // Records both the proposed name and the file filter; the answer again lacks the extension,
    // which gets .pdf.
    output->askPath = [&](const QString &proposed, const QString &filter) {
        asked << proposed << filter;
        return t.path(s("zugferd"));
    };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(asked, (QStringList{s("6300007.pdf"), s("ZUGFeRD PDF (*.pdf)")}));
    const QString path = t.path(s("zugferd.pdf"));
    const QByteArray written = test::readAll(path);
    // A PDF 1.7 file with the invoice attached as factur-x.xml, marked as an alternative form, and
    // PDF/A identification; either spacing of the relationship entry is accepted.
    EXPECT_TRUE(written.startsWith("%PDF-1.7")) << written.left(20).toStdString();
    EXPECT_TRUE(written.contains("(factur-x.xml)"));
    EXPECT_TRUE(written.contains("/AFRelationship /Alternative") || written.contains("/AFRelationship/Alternative"));
    EXPECT_TRUE(written.contains("pdfaid:part"));
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_TRUE(t.prompter.shown().isEmpty());

    // Without the seller's VAT id and tax number nothing is written and both are named.
    oneInvoice([](sales::DocumentFile &f) {
        f.seller.vatId.clear();
        f.settings.taxNumber.clear();
    });
    // Removed first, so the existence check below only passes if nothing new is written.
    QFile::remove(path);
    asked.clear();
    t.prompter.expectInform(0);
    QTest::mouseClick(button, Qt::LeftButton);
    // The missing ids are named before any file is asked for.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(t.prompter.shown().size(), 1);
    EXPECT_TRUE(t.prompter.shown()[0].text.contains(s("USt-IdNr. oder Steuernummer")));
    EXPECT_TRUE(t.prompter.failures().isEmpty());
}

}  // namespace

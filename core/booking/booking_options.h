#pragma once

#include "core/articles/list_calculations.h"
#include "core/booking/external_command.h"

namespace morvane::booking {

// "Datum der letzten Buchung ..." radio group: which direction stamps the
// column "Datum letzte Buchung".
enum class LastBookingDate { OnIssueOnly, OnReceiptOnly, OnBoth };

using articles::GroupSumRule;

// What the quantity field shows after a booking.
enum class QuantityReset {
    Keep,         // "Menge belassen"
    Zero,         // "Menge auf 0 voreinstellen und so neue Mengeneingabe erzwingen"
    One,          // "Menge auf 1 zurücksetzen"
    OneAndIssue,  // "Menge auf 1 zurücksetzen und Menge verringern aktivieren"
};

// The main menu check marks that shape a booking, as a new installation has
// them.
struct BookingOptions {
    bool notBelowZero = false;            // "Bestand kann nicht unter 0 fallen"
    bool notAboveOne = false;             // "Bestand kann nicht über 1 gehen"
    bool autoDirectionByStock = false;    // "Bei Bestand 0 automatisch zubuchen, bei Bestand 1 abbuchen"
    bool wholePieces = false;             // "Mengeneingabe nur in ganzen Stück möglich"
    bool noMinimumWarning = false;        // "Keine Warnung beim Unterschreiten der Mindestmenge"
    bool orderMailOnMinimum = false;      // "Beim Unterschreiten der Mindestmenge Bestell Email aufrufen"
    LastBookingDate lastBookingDate = LastBookingDate::OnIssueOnly;
    bool lastBookingWithTime = true;      // "Auch die Zeit der letzten Buchung speichern"
    bool batchOnReceipt = false;          // "Chargennummer beim Zubuchen aus Datum und Artikelnummer erzeugen"
    bool batchOnIssue = false;            // "Chargennummer beim Wegbuchen aus Datum und Artikelnummer erzeugen"
    bool expiryOnReceipt = false;         // "Haltbarkeitsdatum beim Zubuchen aus Datum und Haltbarkeit berechnen"
    bool expiryOnIssue = false;           // "Haltbarkeitsdatum beim Wegbuchen aus Datum und Haltbarkeit berechnen"
    bool freeColumnInProtocol[5] = {};    // "Freie Spalte 1 im Protokoll aufführen" ... 5
    bool threePriceDecimals = false;      // "EK Preise und VK Preise mit 3 Nachkommastellen"
    bool labelOnIssue = false;            // "Beim Abbuchen automatisch Barcode Etikett drucken"
    bool lastCustomerToFreeColumn = false;  // "Letzten Kunden in die erste freie Spalte eintragen"
    QuantityReset quantityReset = QuantityReset::Keep;
    GroupSumRule groupSum;
    ExternalCommand command;              // started after every booking
};

}  // namespace morvane::booking

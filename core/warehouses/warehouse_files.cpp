/*
 * Derives the file names of one warehouse from base names and its number, and finds a warehouse's
 * display name in the translator's dictionary. Warehouse 1 and any number outside the range get
 * the plain names. The display name falls back to a translated prefix plus the number.
 */
#include "core/warehouses/warehouse_files.h"

#include "core/i18n/translator.h"

namespace morvane::warehouses {

WarehouseFiles WarehouseFiles::forWarehouse(int number)
{
    if (number < kFirst || number > kLast)
        number = kFirst;
    // For example, 3 gives "lager3.dat" and 1 gives "lager.dat".
    const QString n = number == 1 ? QString() : QString::number(number);
    auto name = [&](const char *base, const char *extension) {
        return QLatin1String(base) + n + QLatin1String(extension);
    };
    WarehouseFiles f;
    f.alagernr = number;
    f.lagerdat = name("lager", ".dat");
    f.templagerdat = name("templager", ".dat");
    f.lagerschreibedat = name("lagerschreibe", ".dat");
    f.buchungendbf = name("buchungen", ".dbf");
    f.bestellungendbf = name("bestellungen", ".dbf");
    f.linksdbf = name("links", ".dbf");
    f.protokolltxt = name("protokoll", ".txt");
    return f;
}

QString warehouseName(i18n::Translator &translator, int number)
{
    const i18n::Dictionary &dictionary = translator.dictionary();
    const int at = dictionary.find(QStringLiteral("Didur %1").arg(number));
    if (at >= 0) {
        const QString &name = dictionary.entry(at).texts[std::size_t(translator.language())];
        // A blank text in the current language counts as no name, so the fallback is used.
        if (!name.trimmed().isEmpty())
            return name;
    }
    return translator.translate(QStringLiteral("Didur ")) + QString::number(number);
}

}  // namespace morvane::warehouses

// The documents file "save.dat": whatever it holds, reading stays in bounds,
// and what we write reads back to the same bytes; any document it holds can
// be turned into an electronic invoice's amounts and XML.
#include "core/sales/einvoice_amounts.h"
#include "core/sales/einvoice_cii.h"
#include "core/sales/money.h"
#include "core/sales/save_dat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace morvane::sales;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto file = SaveDat::parse(bytes);
    if (!file)
        return 0;
    for (const Document &d : file->documents)
        documentGross(d);
    // Compared as bytes: a stored NaN never equals itself.
    const QByteArray first = SaveDat::write(*file);
    const auto again = SaveDat::parse(first);
    if (!again || SaveDat::write(*again) != first)
        __builtin_trap();
    for (const Document &d : file->documents) {
        eInvoiceAmounts(d, file->settings);
        ciiInvoiceXml(*file, d, DocumentKind::CreditNote, CiiProfile::XRechnung);
    }
    return 0;
}

// The reader is compiled into the target itself, so that libFuzzer sees its
// branches and AddressSanitizer checks its memory accesses; the library copy
// of morvane_core is built without either.
#include "core/printing/truetype_subset.cpp"

#include <cstddef>
#include <cstdint>

// A font that reads must give a subset that reads again and keeps the
// advance of every character it maps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace morvane::printing;
    const auto font = TrueTypeFont::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!font)
        return 0;
    const std::vector<char32_t> chars{U'A', U'B', U'a', U'\u00E4', U'\u20AC', U' ', U'\U0001F600'};
    const auto subset = TrueTypeFont::parse(font->subset(chars));
    if (!subset)
        __builtin_trap();
    for (const char32_t ch : chars) {
        const std::uint16_t g = font->glyphFor(ch);
        if (g != 0 && ch <= 0xFFFF && subset->advance(subset->glyphFor(ch)) != font->advance(g))
            __builtin_trap();
    }
    return 0;
}

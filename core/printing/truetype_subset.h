#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace morvane::printing {

// A TrueType font file (outlines in "glyf") read for embedding in a PDF: the
// glyph of a character, its advance, and a subset holding only the glyphs a
// document uses. The file is treated as hostile: every table and every
// offset is checked against the data before it is read, and a font that
// does not hold together is refused with a reason.
class TrueTypeFont {
public:
    // Empty optional and *error set when the data is no usable TrueType font
    // (CFF outlines, a collection, a missing or short table, ...).
    static std::optional<TrueTypeFont> parse(QByteArray data, QString *error = nullptr);

    int glyphCount() const { return glyphCount_; }
    int unitsPerEm() const { return unitsPerEm_; }
    // 0 (the missing glyph) when the font has no glyph for the character.
    std::uint16_t glyphFor(char32_t ch) const;
    // Advance width in font units.
    int advance(std::uint16_t glyph) const;
    // False when the font's licence bits forbid embedding it in documents
    // (OS/2 fsType "restricted" without an allowance beside it).
    bool mayEmbed() const;
    // The PostScript name, cut to the characters a PDF name may hold plainly.
    QByteArray postScriptName() const { return postScriptName_; }

    // A font file with glyph 0, the glyphs of the characters and the parts
    // of composite glyphs, renumbered in that order, and a Windows Unicode
    // character map for the characters (those of the Basic Multilingual
    // Plane, the first 8000 of them). Hinting programs, names and metrics
    // are kept.
    QByteArray subset(const std::vector<char32_t> &characters) const;

private:
    struct Table {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    TrueTypeFont() = default;
    QByteArrayView table(const char *tag) const;
    std::optional<QByteArrayView> glyphData(std::uint16_t glyph) const;
    std::vector<std::uint16_t> components(QByteArrayView glyph) const;
    int leftSideBearing(std::uint16_t glyph) const;

    QByteArray data_;
    std::vector<std::pair<std::uint32_t, Table>> tables_;  // tag, place
    int glyphCount_ = 0;
    int unitsPerEm_ = 0;
    int horizontalMetrics_ = 0;  // long entries in hmtx
    bool longOffsets_ = false;
    std::uint32_t cmapSubtable_ = 0;  // offset of the chosen subtable inside cmap
    int cmapFormat_ = 0;              // 4 or 12
    QByteArray postScriptName_;
};

}  // namespace morvane::printing

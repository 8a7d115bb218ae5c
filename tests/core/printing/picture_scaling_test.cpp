/*
 * Tests the area-averaging scaler and the picture writer. DIBHalftoneDIBXY returns a new Image of
 * the requested size. DIBHalftoneDIB instead fills a target Image whose width and height are
 * already set, and returns whether it could. Pixels are packed RGB bytes, three per pixel, row by
 * row. grey builds such images from rows of values and reds reads them back one value per pixel.
 * Written files are read back both by Picture::load and by Pillow through readByPillow.
 */
#include "core/printing/picture.h"
#include "core/printing/picture_writer.h"
#include "external_tool.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace morvane::printing;
using morvane::printing::test::runTool;

namespace {

// A grey picture from rows of values.
Image grey(std::initializer_list<std::initializer_list<int>> rows)
{
    // The width is taken from each row in turn, so the rows must all be the same length for width
    // times height to match the bytes.
    Image image;
    image.height = int(rows.size());
    for (const auto &row : rows) {
        image.width = int(row.size());
        for (int v : row)
            image.rgb.insert(image.rgb.end(), 3, std::uint8_t(v));
    }
    return image;
}

// In a grey image all three channels are equal, so the first byte of each triple stands for the
// whole pixel. The result holds width times height values in row order.
std::vector<int> reds(const Image &image)
{
    std::vector<int> out;
    for (std::size_t i = 0; i < image.rgb.size(); i += 3)
        out.push_back(image.rgb[i]);
    return out;
}

// Worked through "thirds": target pixel 0 covers source 0 whole and half of source 1, giving (0 +
// 0.5 * 255) / 1.5 = 85. The checkerboard's 2x2 blocks and the enlarged middle pixel both average
// to 127.5 and expect 128, so halves round up. The thin lines give 765 / 4 = 191.25, which becomes
// 191.
TEST(PictureScaling, ReducesByTheAverageOfTheCoveredArea)
{
    const struct {
        const char *what;
        Image source;
        int width, height;
        std::vector<int> expected;
    } cases[] = {
        // Each target pixel covers one and a half source pixels.
        {"thirds", grey({{0, 255, 0}}), 2, 1, {85, 85}},
        {"checkerboard", grey({{0, 255, 0, 255}, {255, 0, 255, 0}, {0, 255, 0, 255}, {255, 0, 255, 0}}), 2, 2,
         {128, 128, 128, 128}},
        // A one-pixel line in every four: picking pixels would show all
        // white or all black; the area keeps a light grey.
        {"thin lines", grey({{0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255}}), 3, 1, {191, 191, 191}},
        {"same size", grey({{10, 20}, {30, 40}}), 2, 2, {10, 20, 30, 40}},
        {"whole to one", grey({{0, 100}, {200, 100}}), 1, 1, {100}},
        // Enlarging repeats pixels; a target pixel across an edge blends.
        {"enlarged", grey({{0, 255}}), 3, 1, {0, 128, 255}},
    };
    for (const auto &c : cases) {
        // ASSERT on the size first, so that pixel lists of different lengths are never compared.
        const Image out = DIBHalftoneDIBXY(c.source, c.width, c.height);
        ASSERT_EQ(out.width, c.width) << c.what;
        ASSERT_EQ(out.height, c.height) << c.what;
        EXPECT_EQ(reds(out), c.expected) << c.what;
    }
}

TEST(PictureScaling, KeepsColoursApartAndRefusesEmptyPictures)
{
    Image rgb;
    rgb.width = 2;
    rgb.height = 1;
    rgb.rgb = {255, 0, 0, 0, 0, 255};
    // Red and blue are averaged channel by channel: (255 + 0) / 2 rounds to 128 in red and blue,
    // while green stays 0.
    const Image out = DIBHalftoneDIBXY(rgb, 1, 1);
    EXPECT_EQ(out.rgb, (std::vector<std::uint8_t>{128, 0, 128}));

    // An empty source or a zero target side gives a null image rather than an empty allocation.
    EXPECT_TRUE(DIBHalftoneDIBXY(Image{}, 2, 2).isNull());
    EXPECT_TRUE(DIBHalftoneDIBXY(rgb, 0, 2).isNull());
    Image target;
    target.width = 4;
    target.height = 2;
    // The target's own width and height are the requested size. Going from 2x1 to 4x2 doubles each
    // pixel across and repeats the row.
    ASSERT_TRUE(DIBHalftoneDIB(grey({{0, 255}}), target));
    EXPECT_EQ(reds(target), (std::vector<int>{0, 0, 255, 255, 0, 0, 255, 255}));
    Image none;
    // A target without a size cannot be filled, so the call reports failure.
    EXPECT_FALSE(DIBHalftoneDIB(rgb, none));
}

// Pillow's reading of a picture file as hex RGB bytes.
QByteArray readByPillow(const QString &path)
{
    // The script converts any format to RGB and prints "width height hexbytes" on one line.
    const auto run = runTool(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral("-c"),
                              QStringLiteral("import sys\nfrom PIL import Image\n"
                                             "im = Image.open(sys.argv[1]).convert('RGB')\n"
                                             "print(im.size[0], im.size[1], im.tobytes().hex())"),
                              path},
                             QStringLiteral("python3-pil"));
    // trimmed drops the newline that print adds, so the result compares with hex, which has none.
    return run.out.trimmed();
}

TEST(PictureWriter, WritesFilesThatAnIndependentReaderAndOurOwnReadBack)
{
    // Odd width: BMP rows are padded to four bytes.
    Image image;
    image.width = 3;
    image.height = 2;
    image.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 200, 210, 220, 255, 255, 255};
    // The expected reading uses the same layout: "3 2 " and then the 18 bytes (3 * 2 * 3) in hex.
    const QByteArray hex = "3 2 " + QByteArray(reinterpret_cast<const char *>(image.rgb.data()), 18).toHex();
    QTemporaryDir dir;
    // The upper-case extension checks that save accepts ".PNG" as well as ".png".
    for (const char *name : {"p.bmp", "p.PNG"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        // save returns an empty string on success and an error message otherwise.
        ASSERT_EQ(PictureWriter::save(image, path), QString()) << name;
        EXPECT_EQ(readByPillow(path), hex) << name;
        const PictureLoad back = Picture::load(path);
        ASSERT_TRUE(back.ok()) << name;
        EXPECT_EQ(back.image.rgb, image.rgb) << name;
    }
    // JPEG is lossy: the same size, colours near.
    Image flat;
    flat.width = 16;
    flat.height = 8;
    // A flat colour keeps JPEG's block errors small, so a tolerance of 3 per byte holds.
    flat.rgb.assign(16 * 8 * 3, 90);
    const QString jpeg = dir.filePath(QStringLiteral("p.jpeg"));
    ASSERT_EQ(PictureWriter::save(flat, jpeg), QString());
    const PictureLoad back = Picture::load(jpeg);
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back.image.width, 16);
    for (std::uint8_t v : back.image.rgb)
        EXPECT_NEAR(int(v), 90, 3);
    // Only the size is compared with Pillow, because the lossy bytes need not match exactly.
    EXPECT_TRUE(readByPillow(jpeg).startsWith("16 8 "));

    // An unsupported extension and an empty image both give a message, and the GIF is not left on
    // disk.
    EXPECT_FALSE(PictureWriter::save(image, dir.filePath(QStringLiteral("p.gif"))).isEmpty());
    EXPECT_FALSE(PictureWriter::save(Image{}, dir.filePath(QStringLiteral("e.png"))).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("p.gif"))));
}

}  // namespace

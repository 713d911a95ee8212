// The host's picture service: each form recognised by its first bytes,
// decoded into a new pixmap, or null.
#include "host/host_service.h"
#include "host/runtime_host.h"
#include "tests/fuzz/picture_check.h"
#include "tests/support/regression_inputs.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

using namespace zelvo::host;

namespace {

// Runs the service; a null image stands for a null result.
QImage decode(const QByteArray& bytes) {
  const std::uint64_t result = hostService(kServicePicture, reinterpret_cast<std::uintptr_t>(bytes.constData()),
                                           static_cast<std::uintptr_t>(bytes.size()));
  std::unique_ptr<QPixmap> pixmap(toPointer<QPixmap>(result));
  return pixmap ? pixmap->toImage() : QImage();
}

QByteArray encode(const QImage& image, const char* format, int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
  return bytes;
}

// 162 x 52 like the start button's pictures: red left, blue right, flat areas
// so that JPEG keeps their colours.
QImage twoColours(int width = 162, int height = 52) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(220, 30, 30));
  for (int y = 0; y < height; ++y)
    for (int x = width / 2; x < width; ++x) image.setPixel(x, y, qRgb(30, 40, 210));
  return image;
}

void expectNear(QRgb actual, QRgb expected, int tolerance, const char* what) {
  EXPECT_NEAR(qRed(actual), qRed(expected), tolerance) << what;
  EXPECT_NEAR(qGreen(actual), qGreen(expected), tolerance) << what;
  EXPECT_NEAR(qBlue(actual), qBlue(expected), tolerance) << what;
}

QByteArray bytesOf(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(static_cast<char>(v));
  return out;
}

// A CMYK JPEG as Adobe writers store it (inverted ink), written with libjpeg.
QByteArray cmykJpeg(int width, int height, const unsigned char ink[4]) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4);
  for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<unsigned char>(255 - ink[x % 4]);
  while (info.next_scanline < info.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
  std::free(out);
  return bytes;
}

// PCX: a header and run-length encoded lines.
QByteArray pcxHeader(int version, int bits, int planes, int width, int height, int bytesPerLine) {
  QByteArray h(128, '\0');
  h[0] = 0x0A;
  h[1] = static_cast<char>(version);
  h[2] = 1;
  h[3] = static_cast<char>(bits);
  h[8] = static_cast<char>((width - 1) & 0xFF);
  h[9] = static_cast<char>((width - 1) >> 8);
  h[10] = static_cast<char>((height - 1) & 0xFF);
  h[11] = static_cast<char>((height - 1) >> 8);
  h[65] = static_cast<char>(planes);
  h[66] = static_cast<char>(bytesPerLine & 0xFF);
  h[67] = static_cast<char>(bytesPerLine >> 8);
  return h;
}

QByteArray run(int count, int value) { return bytesOf({0xC0 | count, value}); }

// An icon file of one 32-bit image from Qt's writer; type 2 and a hot spot
// in the entry's planes and bit-count words make it a cursor file.
QByteArray asCursor(QByteArray icon, int hotX, int hotY) {
  icon[2] = 2;
  icon[6 + 4] = static_cast<char>(hotX);
  icon[6 + 5] = 0;
  icon[6 + 6] = static_cast<char>(hotY);
  icon[6 + 7] = 0;
  return icon;
}

// A 32 x 32 monochrome cursor: AND mask and XOR image, rows bottom-up.
// Left 8 columns: AND 0, XOR 0 (black); next 8: AND 0, XOR 1 (white);
// the rest: AND 1, XOR 0 (transparent).
QByteArray monochromeCursor() {
  QByteArray c;
  auto u16 = [&c](int v) { c.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8)); };
  auto u32 = [&u16](int v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  const int dibSize = 40 + 8 + 128 + 128;
  u16(0), u16(2), u16(1);                                   // directory: cursor, one image
  c.append(char(32)).append(char(32)).append(char(0)).append(char(0));
  u16(5), u16(40);                                          // hot spot (5, 40)
  u32(dibSize), u32(22);
  u32(40), u32(32), u32(64), u16(1), u16(1), u32(0), u32(256), u32(0), u32(0), u32(2), u32(0);
  u32(0x000000), u32(0xFFFFFF);                             // palette: black, white
  for (int y = 0; y < 32; ++y) c.append(bytesOf({0x00, 0xFF, 0x00, 0x00}));  // XOR
  for (int y = 0; y < 32; ++y) c.append(bytesOf({0x00, 0x00, 0xFF, 0xFF}));  // AND
  return c;
}

TEST(PictureService, JpegDecodedWithItsSizeAndColours) {
  const QImage decoded = decode(encode(twoColours(), "jpeg", 95));
  ASSERT_FALSE(decoded.isNull());
  EXPECT_EQ(decoded.size(), QSize(162, 52));
  expectNear(decoded.pixel(30, 26), qRgb(220, 30, 30), 8, "red half");
  expectNear(decoded.pixel(130, 26), qRgb(30, 40, 210), 8, "blue half");

  // Grey and CMYK files take their own colour conversions.
  QImage grey(40, 20, QImage::Format_Grayscale8);
  grey.fill(QColor(90, 90, 90));
  const QImage greyDecoded = decode(encode(grey, "jpeg", 95));
  ASSERT_FALSE(greyDecoded.isNull());
  expectNear(greyDecoded.pixel(20, 10), qRgb(90, 90, 90), 3, "grey");

  const unsigned char red[4] = {0, 255, 255, 0};  // C, M, Y, K ink
  const QImage cmyk = decode(cmykJpeg(24, 16, red));
  ASSERT_FALSE(cmyk.isNull());
  EXPECT_EQ(cmyk.size(), QSize(24, 16));
  expectNear(cmyk.pixel(12, 8), qRgb(255, 0, 0), 6, "CMYK red");
}

TEST(PictureService, BrokenJpegGivesNull) {
  const QByteArray whole = encode(twoColours(), "jpeg", 95);
  for (const qsizetype keep : {qsizetype{6}, qsizetype{200}, whole.size() / 2, whole.size() - 3})
    EXPECT_TRUE(decode(whole.left(keep)).isNull()) << "cut to " << keep;
  QByteArray garbage = bytesOf({0xFF, 0xD8});
  garbage.append(QByteArray(300, '\x5A'));
  EXPECT_TRUE(decode(garbage).isNull());
  // A frame far beyond what a picture may take is refused before decoding.
  QByteArray huge = whole;
  const qsizetype sof = huge.indexOf(QByteArray("\xFF\xC0", 2));
  ASSERT_GT(sof, 0);
  huge[sof + 5] = huge[sof + 7] = '\x7F';  // 32767 x 32767
  huge[sof + 6] = huge[sof + 8] = '\xFF';
  EXPECT_TRUE(decode(huge).isNull());
}

TEST(PictureService, BmpAndGifThroughQtReaders) {
  const QImage bmp = decode(encode(twoColours(20, 10), "bmp"));
  ASSERT_FALSE(bmp.isNull());
  EXPECT_EQ(bmp.size(), QSize(20, 10));
  EXPECT_EQ(bmp.pixel(2, 2), qRgb(220, 30, 30));

  // 1 x 1 red pixel, global table {red, black}.
  const QByteArray gif = QByteArray("GIF89a", 6) +
                         bytesOf({1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1,
                                  0, 0, 2, 2, 0x44, 0x01, 0, 0x3B});
  const QImage decoded = decode(gif);
  ASSERT_FALSE(decoded.isNull());
  EXPECT_EQ(decoded.size(), QSize(1, 1));
  EXPECT_EQ(decoded.pixel(0, 0), qRgb(255, 0, 0));
  QByteArray gif87 = gif;
  gif87[4] = '7';
  EXPECT_FALSE(decode(gif87).isNull());
}

TEST(PictureService, IconsAndCursorsLandOnWhite) {
  // 48 x 48: left half transparent, right half green.
  QImage art(48, 48, QImage::Format_ARGB32);
  art.fill(Qt::transparent);
  for (int y = 0; y < 48; ++y)
    for (int x = 24; x < 48; ++x) art.setPixel(x, y, qRgb(20, 160, 40));
  const QByteArray icon = encode(art, "ico");

  // The hot spot (40, 44) would not pass as an icon entry's planes and bits.
  for (const QByteArray& file : {icon, asCursor(icon, 40, 44)}) {
    const QImage decoded = decode(file);
    ASSERT_FALSE(decoded.isNull()) << "type " << int(file[2]);
    EXPECT_EQ(decoded.size(), QSize(48, 48));
    EXPECT_FALSE(decoded.hasAlphaChannel());
    EXPECT_EQ(decoded.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(decoded.pixel(40, 40), qRgb(20, 160, 40));
  }

  const QImage mono = decode(monochromeCursor());
  ASSERT_FALSE(mono.isNull());
  EXPECT_EQ(mono.size(), QSize(32, 32));
  EXPECT_EQ(mono.pixel(3, 3), qRgb(0, 0, 0));
  EXPECT_EQ(mono.pixel(12, 30), qRgb(255, 255, 255));
  EXPECT_EQ(mono.pixel(25, 10), qRgb(255, 255, 255));  // masked: the white underneath
}

TEST(PictureService, IconsOutsideTheirBoundsGiveNull) {
  QImage art(16, 16, QImage::Format_ARGB32);
  art.fill(Qt::red);
  const QByteArray icon = encode(art, "ico");
  QByteArray wide = icon;  // directory says 0 (256 or more): the header's 5000 decides
  wide[6] = 0;
  wide[22 + 4] = static_cast<char>(5000 & 0xFF);
  wide[22 + 5] = static_cast<char>(5000 >> 8);
  EXPECT_TRUE(decode(wide).isNull());
  QByteArray pastEnd = icon;  // image offset beyond the data
  pastEnd[6 + 13] = 0x7F;
  EXPECT_TRUE(decode(pastEnd).isNull());
  EXPECT_TRUE(decode(icon.left(30)).isNull());
}

TEST(PictureService, PcxForms) {
  struct Case {
    const char* name;
    QByteArray file;
    QSize size;
    QPoint at;
    QRgb colour;
  };
  // 8-bit: a 3 x 2 image, bytes per line 4 (one pad byte); the second line's
  // run starts inside the first line's pad and crosses the line end.
  QByteArray palette8 = pcxHeader(5, 8, 1, 3, 2, 4) + bytesOf({1, 2, 3}) + run(5, 2);
  palette8 += QByteArray(1, '\x0C') + QByteArray(768, '\0');
  const qsizetype p = palette8.size() - 768;
  palette8[p + 3] = '\x10', palette8[p + 4] = '\x20', palette8[p + 5] = '\x30';  // colour 1
  palette8[p + 6] = '\x40', palette8[p + 7] = '\x50', palette8[p + 8] = '\x60';  // colour 2
  // Without the palette mark: grey levels.
  const QByteArray grey8 = pcxHeader(5, 8, 1, 2, 1, 2) + bytesOf({0x40, 0x80});
  // 24-bit: 2 x 1, each line red plane, green plane, blue plane.
  const QByteArray rgb = pcxHeader(5, 8, 3, 2, 1, 2) + bytesOf({0x11, 0x12, 0x21, 0x22, 0x31, 0x32});
  // Monochrome (the second form): 10 x 1, bits 1010... with a 2-byte line.
  const QByteArray mono = pcxHeader(3, 1, 1, 10, 1, 2) + bytesOf({0xAA, 0x80});
  // 16 colours in four planes: pixel 0 has bits in planes 0 and 2 -> colour 5.
  const QByteArray planar = pcxHeader(3, 1, 4, 8, 1, 2) + bytesOf({0x80, 0, 0, 0, 0x80, 0, 0, 0});

  const Case cases[] = {
      {"8-bit palette", palette8, {3, 2}, {0, 0}, qRgb(0x10, 0x20, 0x30)},
      {"8-bit, run across the line end", palette8, {3, 2}, {2, 1}, qRgb(0x40, 0x50, 0x60)},
      {"8-bit grey", grey8, {2, 1}, {1, 0}, qRgb(0x80, 0x80, 0x80)},
      {"24-bit", rgb, {2, 1}, {1, 0}, qRgb(0x12, 0x22, 0x32)},
      {"monochrome", mono, {10, 1}, {0, 0}, qRgb(255, 255, 255)},
      {"monochrome", mono, {10, 1}, {1, 0}, qRgb(0, 0, 0)},
      {"16 colours", planar, {8, 1}, {0, 0}, qRgb(0xAA, 0x00, 0xAA)},
  };
  for (const Case& c : cases) {
    const QImage decoded = decode(c.file);
    ASSERT_FALSE(decoded.isNull()) << c.name;
    EXPECT_EQ(decoded.size(), c.size) << c.name;
    EXPECT_EQ(decoded.pixel(c.at), c.colour) << c.name;
  }

  // Cut short, or a header that promises far more than the data holds.
  EXPECT_TRUE(decode(palette8.left(130)).isNull());
  EXPECT_TRUE(decode(pcxHeader(5, 8, 1, 16000, 16000, 16000) + run(63, 1)).isNull());
  EXPECT_TRUE(decode(pcxHeader(5, 8, 2, 2, 1, 2) + bytesOf({1, 2, 3, 4})).isNull());  // no such layout
  EXPECT_TRUE(decode(pcxHeader(5, 8, 1, 64, 1, 2) + QByteArray(64, '\1')).isNull());  // line too short
}

TEST(PictureService, RecognisedOnlyByTheListedFirstBytes) {
  const QByteArray gif = QByteArray("GIF89a", 6) + bytesOf({1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0x2C, 0,
                                                            0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B});
  QImage art(16, 16, QImage::Format_ARGB32);
  art.fill(Qt::red);
  QByteArray noImages = encode(art, "ico");
  noImages[4] = 0;
  QByteArray typeThree = encode(art, "ico");
  typeThree[2] = 3;
  const QByteArray pcx = pcxHeader(5, 8, 1, 2, 1, 2) + bytesOf({0x40, 0x80});
  QByteArray pcxVersion6 = pcx, pcxPlain = pcx, pcxFourBits = pcx, pcxOneBitVersion5 = pcx;
  pcxVersion6[1] = 6;
  pcxPlain[2] = 0;
  pcxFourBits[3] = 4;
  pcxOneBitVersion5[3] = 1;

  struct Case {
    const char* name;
    QByteArray data;
  };
  const Case refused[] = {
      {"empty", {}},
      {"five bytes of a JPEG start", bytesOf({0xFF, 0xD8, 0xFF, 0xE0, 0x00})},
      {"five bytes of a GIF", gif.left(5)},
      {"PNG", encode(art, "png")},
      {"icon with no images", noImages},
      {"icon directory of type 3", typeThree},
      {"GIF88a", QByteArray("GIF88a", 6) + gif.mid(6)},
      {"PCX version 6", pcxVersion6},
      {"PCX without encoding", pcxPlain},
      {"PCX of 4 bits", pcxFourBits},
      {"PCX of 1 bit, version 5", pcxOneBitVersion5},
      {"text", QByteArray("hello, world")},
  };
  for (const Case& c : refused) EXPECT_TRUE(decode(c.data).isNull()) << c.name;

  // Six bytes are enough to be looked at; these are all still broken.
  for (const QByteArray& six : {bytesOf({0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}), QByteArray("BM\0\0\0\0", 6)})
    EXPECT_TRUE(decode(six).isNull());
  // A null pointer with a length is no data.
  EXPECT_EQ(hostService(kServicePicture, 0, 100), 0u);
}

}  // namespace

TEST(PictureService, FuzzRegressionsHold) {
  namespace fs = std::filesystem;
  const fs::path dir = ZELVO_PICTURE_REGRESSIONS;
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  for (const auto& [path, bytes] : zelvo::testing::regressionInputs(dir))
    EXPECT_TRUE(zelvo::fuzz::pictureInputHolds(bytes)) << path;
}

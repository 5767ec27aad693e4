#include "platform/engine/detail/ImageDecoder.hpp"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>

// The JPEG library's header needs FILE and size_t declared before it.
// clang-format off
#include <jpeglib.h>
#include <png.h>
// clang-format on

namespace tarvix::engine::detail {
namespace {

constexpr uint32_t kMaxSide = 16384;       // pixels, either way
constexpr size_t kMaxDeflateRatio = 1032;  // most bytes that one compressed byte inflates to
static_assert(sizeof(core::Color32) == 4, "pixels are decoded straight into the colour array");

// The decoders write rows top first; the image keeps the bottom row first, so row `y` of the file
// goes to row `height - 1 - y`.
template <class Row>
std::vector<Row> BottomUpRows(DecodedImage& image) {
    std::vector<Row> rows(static_cast<size_t>(image.height));
    for (size_t y = 0; y < rows.size(); ++y) {
        rows[y] = reinterpret_cast<Row>(image.pixels.data() +
                                        (rows.size() - 1 - y) * static_cast<size_t>(image.width));
    }
    return rows;
}

// PNG. The library reports failures through a long jump, so the functions that call it hold no
// object with a destructor; `why` keeps its message.
struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t at;
    char why[128];
};

void PngRead(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "the file ends early");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

void PngFail(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->why, sizeof source->why, "%s", message);
    png_longjmp(png, 1);
}

void PngWarn(png_structp, png_const_charp) {}

// Reads the header and sets the conversions to 8-bit RGBA; false on failure.
bool PngBegin(png_structp png, png_infop info, uint32_t& width, uint32_t& height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // Checked before the pixels are allocated: a short file cannot hold a large image.
    PngSource& source = *static_cast<PngSource*>(png_get_io_ptr(png));
    if (png_get_rowbytes(png, info) * height / kMaxDeflateRatio > source.size)
        png_error(png, "the file is too short for the size of its image");
    png_set_strip_16(png);  // the high byte of each 16-bit sample
    png_set_palette_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_tRNS_to_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        png_error(png, "unexpected pixel layout");
    return true;
}

bool PngFinish(png_structp png, png_infop info, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes, std::string& why) {
    PngSource source{bytes.data(), bytes.size(), 0, "the PNG image is damaged"};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, PngFail, PngWarn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        why = "out of memory";
        return std::nullopt;
    }
    png_set_read_fn(png, &source, PngRead);
    std::optional<DecodedImage> image;
    uint32_t width = 0, height = 0;
    if (PngBegin(png, info, width, height)) {
        image = DecodedImage{static_cast<int32_t>(width), static_cast<int32_t>(height), {}};
        image->pixels.resize(static_cast<size_t>(width) * height);
        std::vector<png_bytep> rows = BottomUpRows<png_bytep>(*image);
        if (!PngFinish(png, info, rows.data())) image.reset();
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!image) why = source.why;
    return image;
}

// JPEG. Failures long-jump back as for PNG.
struct JpegErrors {
    jpeg_error_mgr base;  // first, so that the library's pointer to it is also one to this
    std::jmp_buf jump;
    char why[JMSG_LENGTH_MAX];
};

void JpegFail(j_common_ptr jpeg) {
    auto* errors = reinterpret_cast<JpegErrors*>(jpeg->err);
    errors->base.format_message(jpeg, errors->why);
    std::longjmp(errors->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

bool JpegBegin(jpeg_decompress_struct& jpeg, JpegErrors& errors, std::span<const uint8_t> bytes) {
    if (setjmp(errors.jump)) return false;
    jpeg_mem_src(&jpeg, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&jpeg, TRUE);
    if (jpeg.image_width > kMaxSide || jpeg.image_height > kMaxSide) {
        std::snprintf(errors.why, sizeof errors.why, "the JPEG image is larger than %u pixels a side",
                      kMaxSide);
        return false;
    }
    // Four-channel files hold Adobe's inverted CMYK; they come out as such and are converted below.
    bool cmyk = jpeg.jpeg_color_space == JCS_CMYK || jpeg.jpeg_color_space == JCS_YCCK;
    jpeg.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&jpeg);
    return true;
}

bool JpegFinish(jpeg_decompress_struct& jpeg, JpegErrors& errors, JSAMPROW* rows) {
    if (setjmp(errors.jump)) return false;
    while (jpeg.output_scanline < jpeg.output_height) {
        jpeg_read_scanlines(&jpeg, rows + jpeg.output_scanline, jpeg.output_height - jpeg.output_scanline);
    }
    jpeg_finish_decompress(&jpeg);
    return true;
}

// Inverted CMYK to RGB: each colour is its ink value scaled by the black value.
void CmykToRgba(std::vector<core::Color32>& pixels) {
    for (core::Color32& pixel : pixels) {
        auto scale = [k = pixel.a](uint8_t ink) { return static_cast<uint8_t>((ink * k + 127) / 255); };
        pixel = core::Color32(scale(pixel.r), scale(pixel.g), scale(pixel.b), 255);
    }
}

std::optional<DecodedImage> DecodeJpeg(std::span<const uint8_t> bytes, std::string& why) {
    jpeg_decompress_struct jpeg{};
    JpegErrors errors{};
    jpeg.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JpegFail;
    errors.base.emit_message = JpegQuiet;
    std::snprintf(errors.why, sizeof errors.why, "the JPEG image is damaged");
    jpeg_create_decompress(&jpeg);
    std::optional<DecodedImage> image;
    if (JpegBegin(jpeg, errors, bytes)) {
        image = DecodedImage{
            static_cast<int32_t>(jpeg.output_width), static_cast<int32_t>(jpeg.output_height), {}};
        image->pixels.resize(static_cast<size_t>(jpeg.output_width) * jpeg.output_height);
        std::vector<JSAMPROW> rows = BottomUpRows<JSAMPROW>(*image);
        if (!JpegFinish(jpeg, errors, rows.data())) {
            image.reset();
        } else if (jpeg.out_color_space == JCS_CMYK) {
            CmykToRgba(image->pixels);
        }
    }
    jpeg_destroy_decompress(&jpeg);
    if (!image) why = errors.why;
    return image;
}

bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> signature) {
    return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

}  // namespace

std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, std::string* why) {
    std::string reason;
    std::optional<DecodedImage> image;
    if (bytes.empty()) {
        reason = "no bytes";
    } else if (StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) {
        image = DecodePng(bytes, reason);
    } else if (StartsWith(bytes, {0xFF, 0xD8})) {
        image = DecodeJpeg(bytes, reason);
    } else {
        reason = "no PNG or JPEG image";
    }
    if (!image && why) *why = reason;
    return image;
}

}  // namespace tarvix::engine::detail

/*
 * Encodes raw pixels and audio samples in memory with libpng, the JPEG library and the Vorbis and
 * Ogg libraries. The three encoders share no state, and each returns the bytes of a complete file.
 * The two image encoders read four bytes per pixel, so rgba must hold width * height * 4 bytes.
 */
#include "MediaSamples.hpp"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

// The JPEG library's header needs FILE and size_t declared before it.
// clang-format off
#include <png.h>
#include <vorbis/vorbisenc.h>
#include <jpeglib.h>
// clang-format on

namespace tarvix::engine::test {

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer the call only works out the size needed. The row stride of 0 stands for
    // tightly packed rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error(image.message);
    // The second call stores the number of bytes written in size, so the vector is cut to that
    // length.
    out.resize(size);
    return out;
}

std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgba) {
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    jpeg.err = jpeg_std_error(&errors);  // a failure here ends the test run, which is fine for a test
    jpeg_create_compress(&jpeg);
    // Given null and 0, jpeg_mem_dest allocates the buffer itself and replaces it as the output
    // grows. Pointer and size are final only after jpeg_finish_compress, and the buffer is then
    // ours to free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = static_cast<JDIMENSION>(width);
    jpeg.image_height = static_cast<JDIMENSION>(height);
    jpeg.input_components = 4;
    // The input colour space must be set before jpeg_set_defaults, which derives the file's colour
    // space from it.
    jpeg.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 100, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height) {
        // The library advances next_scanline with each row written, which ends the loop. In an
        // image 10 pixels wide, row 2 starts at byte 2 * 10 * 4 = 80.
        auto* row = const_cast<JSAMPLE*>(rgba.data() + static_cast<size_t>(jpeg.next_scanline) * width * 4);
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

namespace {

void AppendPage(const ogg_page& page, std::vector<uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(int channels, int frequency, const std::vector<float>& samples) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, frequency, 0.4f) != 0)
        throw std::runtime_error("no Vorbis encoder for these settings");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<uint8_t> out;
    ogg_page page;
    ogg_packet header, commentHeader, codebooks;
    // A Vorbis stream must open with these three packets in this order. Flushing them before any
    // audio goes in makes the audio start on a fresh page, as the format requires.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    while (ogg_stream_flush(&stream, &page)) AppendPage(page, out);

    // A trailing incomplete frame is dropped: 5 samples in 2 channels make 2 frames.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
    for (size_t i = 0; i < frames; ++i) {
        // The encoder wants one array per channel. With 2 channels, frame 3 of channel 1 comes
        // from sample 3 * 2 + 1 = 7.
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[i * static_cast<size_t>(channels) + c];
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
    vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    ogg_packet packet;
    // Each block is analysed and passed through the bitrate manager before its packets can be
    // fetched. ogg_stream_pageout only yields pages that are full enough, so the flush after this
    // loop is needed for the last one.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page)) AppendPage(page, out);
        }
    }
    while (ogg_stream_flush(&stream, &page)) AppendPage(page, out);

    // Clearing runs in reverse order of set-up, because the block refers to the dsp state and that
    // refers to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace tarvix::engine::test

#include "document/picture/jpegphotograph.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {
// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps
// back to the decoder. Nothing with a destructor lives in the decoder's frame.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Warnings about damaged data are the reader's to report, not the processing's.
void IgnoreMessage(j_common_ptr) {}

bool IsPhotographColourSpace(J_COLOR_SPACE space)
{
    return space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB;
}

// The decoding itself. image is created once the header proved a photograph of the
// stated size; it is the caller's, so a jump leaves nothing to unwind here. The caller
// destroys info, which it gave zeroed: destroying it is harmless even before creation.
bool Decode(jpeg_decompress_struct& info, JpegErrors& errors, const QByteArray& bytes, const QSize& stated,
            cv::Mat& image)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !IsPhotographColourSpace(info.jpeg_color_space) ||
        int(info.image_width) != stated.width() || int(info.image_height) != stated.height())
        return false;
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    if (info.output_components != 3)
        return false;
    image.create(int(info.output_height), int(info.output_width), CV_8UC3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.ptr(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    // Reading on to the end of the picture finds what follows it as Qt's reader does.
    jpeg_finish_decompress(&info);
    return true;
}
} // namespace

bool DecodeJpegPhotograph(const QByteArray& bytes, const QSize& stated, cv::Mat& image)
{
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnError;
    errors.manager.output_message = IgnoreMessage;
    cv::Mat decoded;
    const bool done = Decode(info, errors, bytes, stated, decoded);
    jpeg_destroy_decompress(&info);
    if (done)
        image = decoded;
    return done;
}

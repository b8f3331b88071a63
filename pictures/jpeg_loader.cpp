#include "pictures/jpeg_loader.h"

#include "common/errors.h"

#include <csetjmp>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// A damaged file could declare a picture of any size; nothing the browser shows comes near this.
constexpr unsigned long long MaxPixels = 64ull * 1024 * 1024;
constexpr size_t MaxFileBytes = 256u * 1024 * 1024;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw IoError("open picture", path, errno);
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > MaxFileBytes) throw IoError("read picture", path, "the file is too large");
        if (got < sizeof chunk) break;
    }
    if (std::ferror(file.get())) throw IoError("read picture", path, errno);
    return bytes;
}

// libjpeg reports fatal errors through error_exit, which must not return; we jump back
// to the decoder with the message instead of letting the library end the process.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Corrupt data only raises a warning in libjpeg, which then pads the picture with grey;
// a damaged picture is an error for us, the other warnings are harmless.
bool IsCorruptionWarning(int code) {
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        return true;
    default:
        return false;
    }
}

void FailOnCorruption(j_common_ptr info, int level) {
    if (level < 0 && IsCorruptionWarning(info->err->msg_code)) JumpOnError(info);
}

// Holds only trivially destructible locals between setjmp and any libjpeg call, so the
// jump back skips no destructor. Returns false with errors.message filled on failure.
bool Decode(const std::vector<unsigned char>& bytes, QImage& image, JpegErrors& errors,
            bool& tooLarge) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnError;
    errors.manager.emit_message = FailOnCorruption;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Refuse absurd sizes before libjpeg allocates anything for them.
    const unsigned long long pixels = static_cast<unsigned long long>(info.image_width) * info.image_height;
    if (pixels > MaxPixels) {
        tooLarge = true;
        std::snprintf(errors.message, sizeof errors.message, "%ux%u pixels", info.image_width,
                      info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || info.output_width == 0 || info.output_height == 0) {
        std::snprintf(errors.message, sizeof errors.message, "unsupported picture layout");
        jpeg_destroy_decompress(&info);
        return false;
    }
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB888);
    if (image.isNull()) {
        std::snprintf(errors.message, sizeof errors.message, "not enough memory for %ux%u",
                      info.output_width, info.output_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

QImage LoadJpeg(const std::string& path) {
    const std::vector<unsigned char> bytes = ReadWholeFile(path);
    if (bytes.empty()) throw IoError("decode picture", path, "the file is empty");
    QImage image;
    JpegErrors errors;
    bool tooLarge = false;
    if (!Decode(bytes, image, errors, tooLarge)) {
        const std::string reason = tooLarge ? std::string("the picture is too large (") +
                                                  errors.message + ")"
                                            : std::string(errors.message);
        throw IoError("decode picture", path, reason);
    }
    return image;
}

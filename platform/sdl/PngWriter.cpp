#include "platform/sdl/PngWriter.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <system_error>
#include <vector>

// The browser build has no zlib: there the filtered rows are gathered and compressed in one go by
// stb_image_write's deflate. Everywhere else they stream through zlib, so the file costs a row buffer
// and zlib's window, not a second copy of the frame.
#if defined(__EMSCRIPTEN__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop
#else
#include <zlib.h>
#endif

namespace Engine {

namespace {

// A screenshot is written once, at the end of a run or in a test: the fastest level compresses the
// game's frames (smooth gradients, flat shapes) to within a third of the best at a tenth of the time.
constexpr int CompressionLevel = 1;
// IDAT chunks of this many bytes; readers accept any split.
constexpr std::size_t ChunkBytes = 64 * 1024;

std::uint32_t Crc32(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (const std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBigEndian(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

/// The open file; remembers the first failure, so each step need not be checked on its own.
class PngFile {
public:
    explicit PngFile(std::FILE* file) : file_(file) {}

    bool Ok() const { return ok_; }

    void Bytes(std::span<const std::uint8_t> bytes) {
        if (ok_ && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
            ok_ = false;
    }

    void Chunk(const char (&type)[5], std::span<const std::uint8_t> data) {
        std::uint8_t head[8];
        PutBigEndian(head, static_cast<std::uint32_t>(data.size()));
        std::copy(type, type + 4, head + 4);
        std::uint8_t tail[4];
        PutBigEndian(tail, Crc32(Crc32(0, std::span(head + 4, 4)), data));
        Bytes(head);
        Bytes(data);
        Bytes(tail);
    }

private:
    std::FILE* file_;
    bool ok_ = true;
};

/// Deflates the filtered rows into IDAT chunks.
class ImageData {
public:
    explicit ImageData(PngFile& out) : out_(out) {
#if !defined(__EMSCRIPTEN__)
        open_ = deflateInit(&stream_, CompressionLevel) == Z_OK;
        buffer_.resize(ChunkBytes);
        stream_.next_out = buffer_.data();
        stream_.avail_out = static_cast<uInt>(buffer_.size());
#endif
    }
    ~ImageData() {
#if !defined(__EMSCRIPTEN__)
        if (open_) deflateEnd(&stream_);
#endif
    }
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    bool Ok() const { return open_ && !failed_ && out_.Ok(); }

    void Add(std::span<const std::uint8_t> bytes) {
#if defined(__EMSCRIPTEN__)
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
#else
        stream_.next_in = const_cast<Bytef*>(bytes.data());
        stream_.avail_in = static_cast<uInt>(bytes.size());
        Deflate(Z_NO_FLUSH);
#endif
    }

    void Finish() {
#if defined(__EMSCRIPTEN__)
        int size = 0;
        unsigned char* packed = stbi_zlib_compress(buffer_.data(), static_cast<int>(buffer_.size()), &size, 8);
        if (!packed) {
            failed_ = true;
            return;
        }
        for (std::size_t at = 0; at < static_cast<std::size_t>(size); at += ChunkBytes) {
            const std::size_t n = std::min(static_cast<std::size_t>(size) - at, ChunkBytes);
            out_.Chunk("IDAT", std::span<const std::uint8_t>(packed + at, n));
        }
        STBIW_FREE(packed);
#else
        Deflate(Z_FINISH);
        if (const std::size_t pending = buffer_.size() - stream_.avail_out; pending && Ok())
            out_.Chunk("IDAT", std::span(buffer_.data(), pending));
#endif
    }

private:
#if !defined(__EMSCRIPTEN__)
    /// Deflates all of the input, writing each chunk that fills; with Z_FINISH, to the stream's end.
    void Deflate(int flush) {
        while (Ok()) {
            const int result = deflate(&stream_, flush);
            if (result == Z_STREAM_ERROR || (flush == Z_FINISH && result == Z_BUF_ERROR)) {
                failed_ = true;
                return;
            }
            if (stream_.avail_out == 0) {
                out_.Chunk("IDAT", buffer_);
                stream_.next_out = buffer_.data();
                stream_.avail_out = static_cast<uInt>(buffer_.size());
                continue;
            }
            // Room left over: all the input is in, or the stream has ended.
            if (flush == Z_NO_FLUSH || result == Z_STREAM_END) return;
        }
    }

    z_stream stream_{};
    bool open_ = false;
#else
    bool open_ = true;
#endif
    PngFile& out_;
    bool failed_ = false;
    std::vector<std::uint8_t> buffer_;
};

bool Opaque(const FrameImage& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] != 255) return false;
    }
    return true;
}

/// Writes the whole file; false at the first failure.
bool WritePng(std::FILE* file, const FrameImage& image) {
    PngFile out(file);
    static constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.Bytes(Signature);

    // A captured frame is always opaque: three bytes a pixel then, not four.
    const int channels = Opaque(image) ? 3 : 4;
    std::uint8_t header[13] = {};
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header + 4, static_cast<std::uint32_t>(image.height));
    header[8] = 8;                        // bits per channel
    header[9] = channels == 3 ? 2 : 6;    // truecolour, with alpha or not
    out.Chunk("IHDR", header);            // deflate, adaptive filtering, no interlace: all zeros

    // Every row takes the Sub filter (each byte less the same channel of the pixel to its left): one pass
    // with no choosing, and it turns a frame's flat runs into zeros and its gradients into runs of one
    // small value, which deflate packs well even at its fastest.
    ImageData data(out);
    const std::size_t width = static_cast<std::size_t>(image.width);
    const std::size_t rowBytes = width * static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> row(1 + rowBytes);
    row[0] = 1;  // Sub
    const std::size_t c = static_cast<std::size_t>(channels);
    for (int y = 0; y < image.height && data.Ok(); ++y) {
        const std::uint8_t* pixel = image.rgba.data() + static_cast<std::size_t>(y) * width * 4;
        std::uint8_t* to = row.data() + 1;
        for (std::size_t k = 0; k < c; ++k) to[k] = pixel[k];
        for (std::size_t x = 1; x < width; ++x) {
            pixel += 4;
            to += c;
            for (std::size_t k = 0; k < c; ++k) to[k] = static_cast<std::uint8_t>(pixel[k] - (pixel - 4)[k]);
        }
        data.Add(row);
    }
    if (data.Ok()) data.Finish();
    if (!data.Ok()) return false;
    out.Chunk("IEND", {});
    return out.Ok();
}

}  // namespace

bool PngWriter::Write(const std::filesystem::path& file, const FrameImage& image) {
    if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return false;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    const bool written = WritePng(out, image);
    const bool flushed = std::fflush(out) == 0;
    const bool closed = std::fclose(out) == 0;
    if (written && flushed && closed) return true;
    // What was written of it is no image: leave no file a reader would take for one. Only a file of
    // ours goes; a device such as a full disk's stand-in stays.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
    return false;
}

}  // namespace Engine

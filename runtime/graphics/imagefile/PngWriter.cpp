// PNG through libpng into a replacing file. Library errors jump back here;
// the row and the temporary file are held in the context so that every path
// frees them.

#include <png.h>

#include <csetjmp>

#include "runtime/graphics/imagefile/ImageWriters.h"
#include "runtime/graphics/imagefile/RgbRows.h"
#include "runtime/host/files/ReplacingFile.h"
#include "runtime/platform/base/TrackedAlloc.h"

namespace {

// Everything a failed encode must release: SavePng destroys png and info, frees row, and commits
// or discards file on every path, including after a library error jumps back.
struct PngWriteContext {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ReplacingFile* file = nullptr;
  uint8_t* row = nullptr;
};

// The libpng write callback. A failed file write becomes png_error, which through PngQuietError
// jumps back to SavePng's setjmp, so the temporary file is discarded.
void PngFileWrite(png_structp png, png_bytep data, size_t length) {
  auto* file = static_cast<ReplacingFile*>(png_get_io_ptr(png));
  if (!WriteReplacingFile(file, data, length)) png_error(png, "Write Error");
}
void PngFileFlush(png_structp) {}
// Never returns: it jumps to the buffer set in SavePng, so the message is dropped and the failure
// shows only as encoded staying false.
void PngQuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngQuietWarning(png_structp, png_const_charp) {}

void Encode(PngWriteContext* c, const GraphImage& image, int compressionLevel) {
  // The write function is installed before png_write_info, which writes the signature and header
  // through it.
  png_set_write_fn(c->png, c->file, PngFileWrite, PngFileFlush);
  png_set_filter(c->png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_set_compression_level(c->png, compressionLevel);
  // The header is always 8-bit RGB without interlacing, whatever the image's own format, so each
  // row is width x 3 bytes (a width of 100 gives 300), filled by BuildRgbRow.
  png_set_IHDR(c->png, c->info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(c->png, c->info);
  // One row buffer is reused for every row; it is held in the context so that it is freed even
  // when a later write jumps out.
  c->row = static_cast<uint8_t*>(TrackedAlloc(static_cast<size_t>(image.width) * 3, __FILE__, __LINE__));
  if (c->row == nullptr) png_error(c->png, "Out of memory");
  for (int y = 0; y < image.height; ++y) {
    BuildRgbRow(image, y, c->row);
    png_write_row(c->png, c->row);
  }
  // Only once this returns is the file's data complete and fit to be committed.
  png_write_end(c->png, c->info);
}

}  // namespace

namespace {

// 0, the new file's number, or -1: the file is committed as it was opened.
int SavePng(ReplacingFile* file, bool asNewFile, const GraphImage& image, int compressionLevel) {
  // A null file means nothing was opened, so there is nothing to discard.
  if (file == nullptr) return -1;
  PngWriteContext context;
  context.file = file;
  context.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngQuietError, PngQuietWarning);
  if (context.png != nullptr) context.info = png_create_info_struct(context.png);
  bool encoded = false;
  // If either create call failed, the encode is skipped and encoded stays false; setjmp returns
  // nonzero when an error jumps back.
  if (context.info != nullptr && setjmp(png_jmpbuf(context.png)) == 0) {
    Encode(&context, image, compressionLevel);
    encoded = true;
  }
  png_destroy_write_struct(&context.png, context.info ? &context.info : nullptr);
  TrackedFree(context.row);
  if (!encoded) {
    DiscardReplacingFile(context.file);
    return -1;
  }
  // CommitNewFile gives the number of the name it took, CommitReplacingFile gives 0 or -1.
  return asNewFile ? CommitNewFile(context.file) : CommitReplacingFile(context.file);
}

// An empty image, or one without pixels, is refused before any file is opened.
bool HasPixels(const GraphImage& image) { return image.width > 0 && image.height > 0 && image.pixels != nullptr; }

}  // namespace

int SaveGraphImagePng(const char* fileName, const GraphImage& image, int compressionLevel) {
  if (!HasPixels(image)) return -1;
  return SavePng(OpenReplacingFile(fileName), false, image, compressionLevel);
}

int SaveGraphImagePngAsNewFile(const char* fileName, const GraphImage& image, int compressionLevel) {
  if (!HasPixels(image)) return -1;
  return SavePng(OpenNewFile(fileName), true, image, compressionLevel);
}

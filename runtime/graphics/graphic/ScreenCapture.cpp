/*
 * Reads the draw target's pixels back, either into a graphic of exactly the rectangle's size or
 * into a BMP, JPEG or PNG file. The pixels come from the software draw image when there is one.
 * Otherwise they come from the host display surface; batched drawing is flushed and the 3D scene
 * ended before that surface is read, and a surface in video memory is first copied into
 * gScreen.work1 and read there. Rectangles are given in draw-target coordinates and are shifted by
 * the front screen's origin and the draw offsets before any surface is touched. Before a software
 * image is read, CatchUpFront refreshes the front image.
 */
#include "runtime/graphics/graphic/ScreenCapture.h"

#include <cstring>
#include <string>

#include "runtime/Movan.h"
#include "runtime/graphics/device3d/Device3DOps.h"
#include "runtime/graphics/format/ConvertImagePixels.h"
#include "runtime/graphics/graphic/ImageRecord.h"
#include "runtime/graphics/screen/SurfaceCopy.h"
#include "runtime/graphics/state/UnusedBits.h"
#include "runtime/host/device3d/Device3D.h"
#include "runtime/host/files/ReplacingFile.h"
#include "runtime/graphics/graphic/Surface2D.h"
#include "runtime/graphics/imagefile/ImageWriters.h"
#include "runtime/graphics/screen/OwedClear.h"
#include "runtime/graphics/screen/Present.h"
#include "runtime/graphics/screen/ScreenState.h"
#include "runtime/graphics/state/DrawState.h"
#include "runtime/platform/base/Log.h"
#include "runtime/platform/base/TrackedAlloc.h"
#include "runtime/platform/window/MessagePump.h"
#include "runtime/softrender/MemImgTransfer.h"

namespace {

MemImg* DrawImage() { return SettledDrawImage(); }

// The front image of software mode lags the window after a present.
void CatchUpFront() {
  // Every read of the software image in this file calls this first, so the copy matches what was
  // presented.
  if (IsSoftFrontTarget() && gScreen.presented) CaptureFrontToSoftScreen();
}

// This is the mask passed to SetUnusedBitsInRect, so every unused bit of each copied pixel is
// given one value rather than kept as the source had it.
uint32_t AllUnusedBits(const ColorFormat& format) { return LowBitMask(format.unusedWidth); }

// The front screen's rectangle lies where the window's client area is.
IntRect FrontOffset() {
  IntRect front = {0, 0, 0, 0};
  // Only draw target -4 takes the client area's origin; every other target gets a zero shift.
  if (gDrawState.drawTarget == -4) GetFrontClientRect(&front);
  // The caller reads only left and top; right and bottom repeat them.
  return IntRect{front.left, front.top, front.left, front.top};
}

// DirectDraw mode: the rectangle of the draw target into the part, between
// surfaces, memory images or both.
int CaptureOnDisplay(const IntRect& rect, const Surface2D* part) {
  ImageRecord* record = GetImageRecord(part->imageRecord);
  if (!record) return -1;
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  // This shifts the rectangle from draw-target coordinates to display-surface coordinates.
  const IntRect offset = FrontOffset();
  const HostRect moved = {rect.left + offset.left, rect.top + offset.top, rect.right + offset.left,
                          rect.bottom + offset.top};
  // The destination has the same size, placed at the part's own corner within its image record.
  const IntRect partRect = {part->sourceX, part->sourceY, part->sourceX + w, part->sourceY + h};
  const ColorFormat& screen = *GetScreenColorFormat();
  HostSurface* source = gScreen.drawSurface;
  // When both sides are host surfaces, a single blit does the whole copy.
  if (source && record->surface) {
    const HostRect into = {partRect.left, partRect.top, partRect.right, partRect.bottom};
    HostSurfaceBlt(record->surface, &into, source, &moved, 0);
    // This is needed only when the screen format has unused bits; the copied rectangle is locked
    // and those bits are set afterwards.
    if (screen.unusedMask != 0) {
      int32_t pitch = 0;
      uint8_t* pixels = nullptr;
      // If the lock fails, -1 is returned at once, and nothing is left locked.
      if (LockImageRecordRect(part->imageRecord, partRect, 0, &pitch, &pixels, nullptr) < 0) return -1;
      SetUnusedBitsInRect(IntRect{0, 0, w, h}, pixels, pitch, screen, AllUnusedBits(screen));
      UnlockImageRecord(part->imageRecord, nullptr);
    }
    return 0;
  }
  Surface2DImage destination(part, false);
  MemImg* target = destination.Get();
  if (!target) return -1;
  // With no display surface, the source is the software draw image, converted into the part's
  // format.
  if (!source) {
    // A software target into a part on the display.
    const MemImg* image = DrawImage();
    if (!image) return -1;
    ConvertImagePixels(target->pixels, target->store->pitch, *target->store->colorFormat, image->pixels,
                       image->store->pitch, *image->store->colorFormat, nullptr, 0, nullptr, 0, 0, rect, 0, 0, 0, 0, 0,
                       0, 0);
    SetUnusedBitsInRect(IntRect{0, 0, w, h}, target->pixels, target->store->pitch, *target->store->colorFormat,
                        AllUnusedBits(*target->store->colorFormat));
    return 0;
  }
  // The display into a memory image: through the work surface.
  const HostRect work = {0, 0, w, h};
  // The display rectangle is copied to work1 at 0,0 and then locked read-only there, because the
  // display surface is not read directly.
  if (CopySurfaceRect(gScreen.work1, source, 0, 0, moved, -1) != 0) return -1;
  uint8_t* pixels = nullptr;
  int pitch = 0;
  if (HostSurfaceLock(gScreen.work1, &work, kHostLockReadOnly, &pixels, &pitch) != kHostOk) return -1;
  ConvertImagePixels(target->pixels, target->store->pitch, *target->store->colorFormat, pixels, pitch, screen, nullptr,
                     0, nullptr, 0, 0, IntRect{0, 0, w, h}, 0, 0, 0, 0, 0, 0, 0);
  SetUnusedBitsInRect(IntRect{0, 0, w, h}, target->pixels, target->store->pitch, *target->store->colorFormat,
                      AllUnusedBits(*target->store->colorFormat));
  // The unlock comes only after the conversion and the bit fill, which both read the locked
  // pixels.
  HostSurfaceUnlock(gScreen.work1);
  return 0;
}

}  // namespace

int CaptureToGraphic2D(int x1, int y1, int x2, int y2, const GraphicEntry* graphic) {
  if (!HasScreenDevice() || !graphic) return -1;
  // The differences are taken in 64 bits, so for example x1 = INT_MIN with x2 = 1 cannot overflow.
  const int64_t w = int64_t{x2} - x1;
  const int64_t h = int64_t{y2} - y1;
  // There is no scaling. A 64 x 32 graphic needs x2 - x1 == 64 and y2 - y1 == 32.
  if (w <= 0 || h <= 0 || w != graphic->width || h != graphic->height) return -1;
  if (x1 < 0 || y1 < 0 || x2 > gDrawState.targetWidth || y2 > gDrawState.targetHeight) return -1;
  // Only parts[0] is ever read.
  if (graphic->partCount < 1) return -1;
  if (!gScreen.softwareScreens) {
    const Surface2D* surface = GetSurface2D(graphic->parts[0]);
    if (!surface) return -1;
    // Queued vertices are flushed and the scene is ended before the surface is read.
    FlushVertexBatch();
    EndScene3D();
    const ImageRecord* record = GetImageRecord(surface->imageRecord);
    if (!record) return -1;
    // The display path is taken when there is no software image or when the part has a host
    // surface. Otherwise the code falls through to a memory-to-memory copy.
    if (!DrawImage() || record->surface) {
      return CaptureOnDisplay(IntRect{x1, y1, x2, y2}, surface);
    }
  }
  // The graphic's own part: a derived graphic's rectangle, not its parent's
  // corner.
  Surface2DImage part(GetSurface2D(graphic->parts[0]));
  MemImg* destination = part.Get();
  if (!destination) return -1;
  CatchUpFront();
  const MemImg* source = DrawImage();
  // The rectangle is checked against the image's own size as well as the draw target's.
  if (!source || x2 > source->width || y2 > source->height) return -1;
  const IntRect rect = {x1, y1, x2, y2};
  return CopyMemImgRect(destination, source, &rect, 0, 0) < 0 ? -1 : 0;
}

int SaveScreenImage(int x1, int y1, int x2, int y2, const char* fileName, int type, int quality,
                    int compressionLevel, int* newFileNumber) {
  if (!HasScreenDevice()) return -1;
  // The capture waits here while the window is inactive.
  WaitWhileInactive();
  IntRect rect = {x1, y1, x2, y2};
  ClipRect(&rect, gDrawState.drawRegion);
  // A rectangle that the clip makes empty is refused.
  if (rect.left == rect.right || rect.top == rect.bottom) return -1;
  // A save name is a file below the game folder (symlinks leading out
  // included), never the folder itself.
  if (!fileName || !*fileName || !IsPathInGameFolder(fileName) || type < 0 || type > 2) return -1;
  // A new-file number can only be asked for with PNG, type 2.
  if (newFileNumber && type != 2) return -1;
  CatchUpFront();
  const uint8_t* from = nullptr;
  size_t pitch = 0;
  ColorFormat format = {};
  HostSurface* locked = nullptr;
  // Sources are tried in order: the software image, then the display surface, and otherwise -1.
  if (const MemImg* source = DrawImage()) {
    if (rect.right > source->width || rect.bottom > source->height) return -1;
    const MemImgStore* store = source->store;
    format = *store->colorFormat;
    pitch = static_cast<size_t>(store->pitch);
    // from points at the rectangle's top-left pixel in the source.
    from = source->pixels + static_cast<size_t>(rect.top) * pitch +
           static_cast<size_t>(rect.left) * static_cast<size_t>(MemImgBytesPerPixel(store));
  } else if (gScreen.drawSurface) {
    // The display's surface, through the work surface when it lies in the
    // display's memory.
    FlushVertexBatch();
    EndScene3D();
    const IntRect& front = gDrawState.frontScreenRect;
    const HostRect moved = {rect.left + front.left + gScreen.drawOffsetX, rect.top + front.top + gScreen.drawOffsetY,
                            rect.right + front.left + gScreen.drawOffsetX,
                            rect.bottom + front.top + gScreen.drawOffsetY};
    HostRect read = moved;
    locked = gScreen.drawSurface;
    // In video memory, the rectangle is copied to work1 at 0,0, and work1 is read and locked
    // instead.
    if (gScreen.targetInVideoMemory) {
      if (CopySurfaceRect(gScreen.work1, gScreen.drawSurface, 0, 0, moved, -1) != 0) return -1;
      read = HostRect{0, 0, moved.right - moved.left, moved.bottom - moved.top};
      locked = gScreen.work1;
    }
    uint8_t* pixels = nullptr;
    int lockPitch = 0;
    if (HostSurfaceLock(locked, &read, kHostLockReadOnly, &pixels, &lockPitch) != kHostOk) {
      return LogWrite("作業用サーフェスのロックに失敗しました\n");
    }
    from = pixels;
    pitch = static_cast<size_t>(lockPitch);
    // Pixels read from a surface are in the screen's colour format.
    format = *GetScreenColorFormat();
  } else {
    return -1;
  }

  const int bytes = format.bytesPerPixel;
  // Rows are packed without padding. For example, 100 pixels at 4 bytes make 400 bytes, and the
  // pitch is also 400.
  const size_t rowBytes = static_cast<size_t>(rect.right - rect.left) * static_cast<size_t>(bytes);
  const size_t rows = static_cast<size_t>(rect.bottom - rect.top);
  GraphImage image = {};
  image.format = format;
  image.width = rect.right - rect.left;
  image.height = rect.bottom - rect.top;
  image.pitch = static_cast<int32_t>(rowBytes);
  image.pixels = static_cast<uint8_t*>(TrackedAlloc(rowBytes * rows, __FILE__, __LINE__));
  if (!image.pixels) {
    // The locked surface is released on this failure too.
    if (locked) HostSurfaceUnlock(locked);
    LogWrite("画像セーブ用一時バッファの確保に失敗しました\n");
    return -1;
  }
  // Each source row is copied at its own pitch into the packed buffer, and the surface is unlocked
  // right after, so it stays held only during the copy.
  for (size_t y = 0; y < rows; ++y) std::memcpy(image.pixels + y * rowBytes, from + y * pitch, rowBytes);
  if (locked) HostSurfaceUnlock(locked);

  int result = -1;
  if (type == 0) result = SaveGraphImageBmp(fileName, image);
  if (type == 1) result = SaveGraphImageJpeg(fileName, image, quality);
  if (type == 2 && !newFileNumber) result = SaveGraphImagePng(fileName, image, compressionLevel);
  if (type == 2 && newFileNumber) {
    result = SaveGraphImagePngAsNewFile(fileName, image, compressionLevel);
    // Only a positive result is stored. Otherwise *newFileNumber keeps the value it had before the
    // call.
    if (result > 0) *newFileNumber = result;
  }
  FreeGraphImage(&image);
  // Any negative writer result becomes -1, and the temporary buffer is freed first.
  return result < 0 ? -1 : 0;
}

int SaveScreenImage(int x1, int y1, int x2, int y2, const char* fileName, int option) {
  (void)option;  // the file is PNG whatever the option says
  // The call always writes PNG with compression level -1. The 80 is passed as the quality, which
  // only JPEG uses.
  return SaveScreenImage(x1, y1, x2, y2, fileName, 2, 80, -1);
}

int SaveScreenImageAsNewFile(int x1, int y1, int x2, int y2, const char* fileName, char* savedName,
                             size_t savedNameSize) {
  // Room for the name with its number ("_9999" at most) and its end.
  if (!fileName || !savedName || std::strlen(fileName) + 6 > savedNameSize) return -1;
  int number = 0;
  // number starts at 0 and keeps that value unless the writer returns a positive number.
  if (SaveScreenImage(x1, y1, x2, y2, fileName, 2, 80, -1, &number) != 0) return -1;
  const std::string saved = NumberedFileName(fileName, number);
  // The copy includes the terminating zero.
  std::memcpy(savedName, saved.c_str(), saved.size() + 1);
  return 0;
}

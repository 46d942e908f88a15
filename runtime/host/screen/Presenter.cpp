/*
 * Each frame shown is first copied into a tightly packed kept frame and then handed, as the caller
 * gave it, to the current presenter: the one a test set with HostSetPresenter, or else the SDL
 * presenter. The SDL presenter keeps one streaming texture. It makes the texture again whenever
 * the renderer, its reset count, or the frame's size or format changes, uploads each frame into it
 * and draws it into the picture viewport. HostShownFrame and HostNullPresenter::WindowPixel both
 * read the kept copy, and HostReleasePresenter drops it along with the texture.
 */
#include "runtime/host/screen/Presenter.h"

#include <SDL.h>

#include <cstring>

#include "runtime/host/window/SdlWindow.h"
#include "runtime/host/window/Window.h"

namespace {

// Rows are stored with no padding, so the pitch is width times bytesPerPixel; a width of 0 means
// no frame is kept.
struct KeptFrame {
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  int bytesPerPixel = 0;
};

KeptFrame gKept;

class SdlPresenter : public HostPresenter {
 public:
  void Present(const HostFrame& frame, int destWidth, int destHeight) override {
    SDL_Renderer* renderer = HostSdlRenderer();
    if (!renderer) return;
    // Any size other than 2 bytes is uploaded as 32-bit RGB888, whose unused top byte matches the
    // X8R8G8B8 frames.
    const Uint32 format = frame.bytesPerPixel == 2 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    if (texture_ && (generation_ != HostSdlRendererGeneration() || resets_ != HostRenderResetCount() ||
                     width_ != frame.width || height_ != frame.height || format_ != format)) {
      // A renderer that was made again took its textures with it.
      if (generation_ == HostSdlRendererGeneration()) SDL_DestroyTexture(texture_);
      texture_ = nullptr;
    }
    if (!texture_) {
      // The texture is sized to the frame, so the upload below fills it whole and only the draw
      // scales.
      texture_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
      if (!texture_) return;
      // Nearest scaling keeps each frame pixel a hard-edged block when the viewport is larger than
      // the texture.
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
      // These are recorded so that the next call can tell whether this texture still fits the
      // renderer and the frame.
      generation_ = HostSdlRendererGeneration();
      resets_ = HostRenderResetCount();
      width_ = frame.width;
      height_ = frame.height;
      format_ = format;
    }
    // The frame's own pitch is passed, so frames with padded rows upload correctly.
    SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.pitch);
    SDL_Rect viewport = HostPictureViewport();
    // A window shows the picture at the size the layer gives; full screen
    // fits it into whatever size the window got.
    if (HostWindowGetStyle() == HostWindowStyle::Windowed) {
      // Clipping only ever shrinks the viewport: a 1280x960 viewport with a 640x480 destination
      // draws at 640x480, and a smaller viewport is left as it is.
      if (viewport.w > destWidth) viewport.w = destWidth;
      if (viewport.h > destHeight) viewport.h = destHeight;
    }
    // The bars beside a picture that does not fill the window are black.
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    // Clearing is skipped when the picture covers the whole output, because the copy then
    // overwrites every pixel.
    if (viewport.x != 0 || viewport.y != 0 || viewport.w != outputWidth || viewport.h != outputHeight) {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
    }
    SDL_RenderCopy(renderer, texture_, nullptr, &viewport);
    SDL_RenderPresent(renderer);
  }

  // A texture from an earlier renderer generation is only forgotten, since it went with that
  // renderer.
  void Release() {
    if (texture_ && generation_ == HostSdlRendererGeneration()) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }

 private:
  SDL_Texture* texture_ = nullptr;
  // The renderer generation and reset count the texture was made under.
  uint32_t generation_ = 0;
  uint32_t resets_ = 0;
  int width_ = 0;
  int height_ = 0;
  Uint32 format_ = 0;
};

SdlPresenter gSdlPresenter;
// Null selects gSdlPresenter; the pointer is read again on every frame.
HostPresenter* gPresenter = nullptr;

}  // namespace

void HostPresentFrame(const HostFrame& frame, int destWidth, int destHeight) {
  // A null or empty frame is ignored, and the frame kept before it stays.
  if (!frame.pixels || frame.width <= 0 || frame.height <= 0) return;
  const size_t row = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.bytesPerPixel);
  gKept.pixels.resize(row * static_cast<size_t>(frame.height));
  // For example, a 640-wide 16-bit frame has rows of 1280 bytes: with a pitch of 1280 it is one
  // copy, and with a pitch of 1536 it is copied row by row, skipping 256 padding bytes per row.
  if (static_cast<size_t>(frame.pitch) == row) {
    std::memcpy(gKept.pixels.data(), frame.pixels, gKept.pixels.size());
  } else {
    for (int y = 0; y < frame.height; ++y) {
      std::memcpy(gKept.pixels.data() + row * static_cast<size_t>(y),
                  frame.pixels + static_cast<size_t>(frame.pitch) * static_cast<size_t>(y), row);
    }
  }
  gKept.width = frame.width;
  gKept.height = frame.height;
  gKept.bytesPerPixel = frame.bytesPerPixel;
  HostPresenter* presenter = gPresenter ? gPresenter : &gSdlPresenter;
  // The presenter gets the caller's frame, not the kept copy.
  presenter->Present(frame, destWidth, destHeight);
}

bool HostShownFrame(HostFrame* frame) {
  // The width is 0 only before the first frame or after HostReleasePresenter.
  if (gKept.width == 0) return false;
  *frame = HostFrame{gKept.pixels.data(), gKept.width, gKept.height, gKept.width * gKept.bytesPerPixel,
                     gKept.bytesPerPixel};
  return true;
}

void HostReleasePresenter() {
  gSdlPresenter.Release();
  // Resetting the kept frame makes HostShownFrame return false until the next frame.
  gKept = KeptFrame();
}

void HostSetPresenter(HostPresenter* presenter) { gPresenter = presenter; }

// Only the call count and size are recorded; the pixels are read from gKept.
void HostNullPresenter::Present(const HostFrame&, int width, int height) {
  ++presents;
  destWidth = width;
  destHeight = height;
}

uint32_t HostNullPresenter::WindowPixel(int x, int y) const {
  if (gKept.width == 0 || destWidth <= 0 || destHeight <= 0) return 0;
  // For example, a 320-wide frame shown 640 wide maps x 101 to 101*320/640 = 50; the 64-bit
  // product avoids overflow.
  const int sx = static_cast<int>(static_cast<int64_t>(x) * gKept.width / destWidth);
  const int sy = static_cast<int>(static_cast<int64_t>(y) * gKept.height / destHeight);
  const uint8_t* at = gKept.pixels.data() +
                      (static_cast<size_t>(sy) * static_cast<size_t>(gKept.width) + static_cast<size_t>(sx)) *
                          static_cast<size_t>(gKept.bytesPerPixel);
  if (gKept.bytesPerPixel == 4) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    // The top byte is masked off, leaving 0x00RRGGBB.
    return v & 0xFFFFFF;
  }
  // The two bytes are joined low byte first into one R5G6B5 value.
  const uint32_t p = static_cast<uint32_t>(at[0] | at[1] << 8);
  const uint32_t r = (p >> 11) & 31;
  const uint32_t g = (p >> 5) & 63;
  const uint32_t b = p & 31;
  // Each channel is widened to 8 bits by repeating its top bits in the low bits, so 31 becomes
  // 248|7 = 255, 63 becomes 252|3 = 255, and 16 becomes 128|4 = 132.
  return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

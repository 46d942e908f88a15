/*
 * Decodes clips held in memory with FFmpeg so the tests can check them. DecodeStream reads the
 * bytes through a custom AVIO context and opens the first stream of the requested type. It hands
 * each decoded frame, with its time in 100 ns units, to a callback. DecodeMovieClip passes
 * pictures through as they are, DecodeMovieClipPictures converts each to BGRA, and
 * MovieClipSoundEnd finds the time of the last loud sample.
 */
#include "tests/support/MovieReference.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct MemoryInput {
  // Borrowed: the string must outlive the decoding that reads it.
  const std::string* bytes;
  int64_t position;
};

int ReadIn(void* opaque, uint8_t* buffer, int size) {
  auto* in = static_cast<MemoryInput*>(opaque);
  const int64_t left = static_cast<int64_t>(in->bytes->size()) - in->position;
  // A read at or past the end reports EOF rather than 0 bytes.
  if (left <= 0) return AVERROR_EOF;
  const int n = static_cast<int>(left < size ? left : size);
  std::memcpy(buffer, in->bytes->data() + in->position, static_cast<size_t>(n));
  in->position += n;
  return n;
}

int64_t SeekIn(void* opaque, int64_t offset, int whence) {
  auto* in = static_cast<MemoryInput*>(opaque);
  const int64_t size = static_cast<int64_t>(in->bytes->size());
  switch (whence & ~AVSEEK_FORCE) {
    // AVSEEK_SIZE reports the length without moving; ReadIn answers EOF for any position a seek
    // leaves past the end.
    case AVSEEK_SIZE: return size;
    case SEEK_SET: in->position = offset; break;
    case SEEK_CUR: in->position += offset; break;
    case SEEK_END: in->position = size + offset; break;
    default: return -1;
  }
  return in->position;
}

}  // namespace

namespace {

// Every frame of the file's first stream of the type, with its time (one
// without a time follows the one before by its own length).
bool DecodeStream(const std::string& bytes, AVMediaType type,
                  const std::function<bool(const AVFrame*, int64_t time)>& each) {
  av_log_set_level(AV_LOG_QUIET);
  MemoryInput in{&bytes, 0};
  auto* buffer = static_cast<unsigned char*>(av_malloc(32768));
  // There is no write callback, so the context only reads and seeks.
  AVIOContext* io = avio_alloc_context(buffer, 32768, 0, &in, ReadIn, nullptr, SeekIn);
  AVFormatContext* format = avformat_alloc_context();
  format->pb = io;
  // The empty name leaves FFmpeg to probe the format from the bytes themselves.
  bool opened = avformat_open_input(&format, "", nullptr, nullptr) >= 0;
  if (opened && avformat_find_stream_info(format, nullptr) < 0) {
    avformat_close_input(&format);
    opened = false;
  }
  int index = -1;
  AVCodecContext* codec = nullptr;
  if (opened) {
    // Only the first stream of the type is decoded; packets of other streams are dropped below.
    for (unsigned i = 0; i < format->nb_streams && index < 0; ++i) {
      if (format->streams[i]->codecpar->codec_type == type) index = static_cast<int>(i);
    }
  }
  if (index >= 0) {
    const AVStream* stream = format->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    if (codec) {
      avcodec_parameters_to_context(codec, stream->codecpar);
      codec->thread_count = 1;
      codec->pkt_timebase = stream->time_base;
      if (avcodec_open2(codec, decoder, nullptr) < 0) avcodec_free_context(&codec);
    }
  }
  const bool decodable = codec != nullptr;
  if (codec) {
    const AVRational base = format->streams[index]->time_base;
    // The file's start time is converted from AV_TIME_BASE units to 100 ns units and subtracted
    // from every stamp; 0.5 s becomes 5000000.
    const int64_t start =
        format->start_time != AV_NOPTS_VALUE ? av_rescale_q(format->start_time, AV_TIME_BASE_Q, {1, 10000000}) : 0;
    // A picture without a time follows the one before by a frame's time.
    const AVRational rate = av_guess_frame_rate(format, format->streams[index], nullptr);
    // The length of one picture: at 25 fps, 10000000 * 1 / 25 = 400000. It is zero when the rate
    // is unknown.
    const int64_t pictureTime = rate.num > 0 && rate.den > 0 ? av_rescale(10000000, rate.den, rate.num) : 0;
    int64_t next = 0;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool going = true;
    bool ended = false;
    // Frames are taken out before more packets go in. When the file ends, a null packet flushes
    // the decoder once; after that, any answer other than a frame stops the loop.
    while (going) {
      const int got = avcodec_receive_frame(codec, frame);
      if (got == 0) {
        const int64_t stamp = frame->best_effort_timestamp;
        const int64_t time = stamp == AV_NOPTS_VALUE ? next : av_rescale_q(stamp, base, {1, 10000000}) - start;
        // A sound frame lasts as long as its samples: 1024 samples at 44100 Hz give about 232200.
        const int64_t soundTime = frame->sample_rate > 0 ? av_rescale(frame->nb_samples, 10000000, frame->sample_rate) : 0;
        next = time + (type == AVMEDIA_TYPE_VIDEO ? pictureTime : soundTime);
        // A callback that returns false stops the decoding.
        going = each(frame, time);
        av_frame_unref(frame);
      } else if (got == AVERROR_EOF) {
        going = false;
      } else if (ended) {
        going = false;
      } else if (av_read_frame(format, packet) < 0) {
        avcodec_send_packet(codec, nullptr);
        ended = true;
      } else {
        if (packet->stream_index == index) avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
      }
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
  }
  if (opened) avformat_close_input(&format);
  avformat_free_context(format);
  av_freep(&io->buffer);
  avio_context_free(&io);
  // Returns true once a decoder has opened, even if no frame came out.
  return decodable;
}

// Sample i of the first channel, as a fraction of full scale.
double FirstChannelSample(const AVFrame* frame, int i) {
  const uint8_t* data = frame->extended_data[0];
  // Interleaved samples of the first channel are a channel count apart; planar ones sit side by
  // side in plane 0.
  const int step = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame->format)) ? 1 : frame->ch_layout.nb_channels;
  switch (frame->format) {
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S16P: return reinterpret_cast<const int16_t*>(data)[i * step] / 32768.0;
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_S32P: return reinterpret_cast<const int32_t*>(data)[i * step] / 2147483648.0;
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_FLTP: return reinterpret_cast<const float*>(data)[i * step];
    // Other sample formats read as 0.
    default: return 0;
  }
}

}  // namespace

bool DecodeMovieClip(const std::string& bytes, const std::function<bool(const AVFrame*, int64_t time)>& picture) {
  return DecodeStream(bytes, AVMEDIA_TYPE_VIDEO, picture);
}

int64_t MovieClipSoundEnd(const std::string& bytes, double level) {
  int64_t end = -1;
  // Each frame is scanned from its last sample back to the first one that reaches the level. The
  // latest end over all frames is kept, and -1 means no sample reached the level.
  DecodeStream(bytes, AVMEDIA_TYPE_AUDIO, [&](const AVFrame* frame, int64_t time) {
    for (int i = frame->nb_samples - 1; i >= 0; --i) {
      if (std::fabs(FirstChannelSample(frame, i)) >= level) {
        // The end lies just after that sample: sample 99 of a frame at time 0 and 44100 Hz gives
        // 100 * 10000000 / 44100, about 22676.
        end = std::max(end, time + av_rescale(i + 1, 10000000, frame->sample_rate));
        break;
      }
    }
    return true;
  });
  return end;
}

std::vector<ReferencePicture> DecodeMovieClipPictures(const std::string& bytes) {
  std::vector<ReferencePicture> pictures;
  DecodeMovieClip(bytes, [&](const AVFrame* frame, int64_t time) {
    ReferencePicture p{time, frame->width, frame->height, {}};
    p.bgra.resize(static_cast<size_t>(p.width) * p.height * 4);
    // A new scaler is made for each picture; it keeps the size and only converts the pixel format
    // to BGRA.
    SwsContext* scaler = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                        frame->width, frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr,
                                        nullptr);
    uint8_t* planes[4] = {p.bgra.data(), nullptr, nullptr, nullptr};
    // Rows are packed, width * 4 bytes apart.
    const int pitches[4] = {p.width * 4, 0, 0, 0};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, pitches);
    sws_freeContext(scaler);
    pictures.push_back(std::move(p));
    return true;
  });
  return pictures;
}

#include "VideoFile.h"

#include "FileText.h"
#include "Errors.h"
#include "FileAccess.h"
#include "RowBands.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#if TEXELVUE_HAVE_FFMPEG
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}
#endif

namespace {
// An encoder by its FFmpeg name, the container it goes into, and how the
// help names them, best first.
struct VideoChoice {
    const char *Encoder;
    const char *Muxer;
    const char *Extension;
    const char *Name;
};
constexpr VideoChoice VideoChoices[] = {{"libx264", "mp4", "mp4", "H.264 in MP4"},
                                        {"libvpx-vp9", "webm", "webm", "VP9 in WebM"}};

const VideoChoice *Chosen()
{
#if TEXELVUE_HAVE_FFMPEG
    for (const VideoChoice &choice : VideoChoices)
        if (avcodec_find_encoder_by_name(choice.Encoder))
            return &choice;
#endif
    return nullptr;
}

#if TEXELVUE_HAVE_FFMPEG
// The encoder's threads at most: x264 holds frames in flight a thread, some
// hundreds of megabytes each at 8192 x 4320, and more threads add little speed
// beside the render's own.
constexpr int MostEncoderThreads = 4;

// An FFmpeg call's result, where an encoder's own library failed for want of
// memory as AVERROR(ENOMEM): libx264 hands FFmpeg a bare failure ("Generic
// error in an external library"), its failed allocation having set errno.
template <class Call> int Called(Call &&call)
{
    errno = 0;
    const int code = call();
    return code == AVERROR_EXTERNAL && errno == ENOMEM ? AVERROR(ENOMEM) : code;
}

// The encoder's own settings: quality that keeps single texels and their
// shimmer visible.
AVDictionary *EncoderSettings(const VideoChoice &choice)
{
    AVDictionary *settings = nullptr;
    if (std::strcmp(choice.Encoder, "libx264") == 0) {
        av_dict_set(&settings, "crf", "18", 0);
        av_dict_set(&settings, "preset", "veryfast", 0);
    } else {
        av_dict_set(&settings, "crf", "24", 0);
        av_dict_set(&settings, "b", "0", 0);
        av_dict_set(&settings, "deadline", "good", 0);
        av_dict_set(&settings, "cpu-used", "4", 0);
        av_dict_set(&settings, "row-mt", "1", 0);
    }
    return settings;
}

std::string Reason(int code)
{
    if (code == AVERROR(ENOMEM))
        return Messages::OutOfMemory;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
#endif

// Why no video can be written, when none can.
std::string NoVideoReason()
{
#if TEXELVUE_HAVE_FFMPEG
    return Files::Said(Files::tr("this Texelvue's FFmpeg has neither libx264 nor libvpx-vp9"));
#else
    return Files::Said(Files::tr("this Texelvue was built without FFmpeg"));
#endif
}
} // namespace

std::string VideoSizeRefusal(int width, int height)
{
    // libavcodec opens no encoder, whatever the codec, for a picture where
    // 8 (width + 128) (height + 128) reaches 2^31 - 1 (av_image_check_size).
    if (static_cast<long long>(width + 128) * (height + 128) < MostVideoArea)
        return {};
    return Files::Said(Files::tr("too large for a video: (width + 128) x (height + 128) must stay under %1 (FFmpeg's "
                                 "bound on a picture: 16384x16128 at most, 16254x16254 square), not %2x%3")
                           .arg(MostVideoArea)
                           .arg(width)
                           .arg(height));
}

std::string VideoFormatNote()
{
    if (const VideoChoice *choice = Chosen())
        return std::string(choice->Name) + " (." + choice->Extension + ")";
    return Files::Said(Files::tr("none: %1").arg(QString::fromStdString(NoVideoReason())));
}

QString VideoExtension()
{
    const VideoChoice *choice = Chosen();
    return choice ? QString(choice->Extension) : QString();
}

#if TEXELVUE_HAVE_FFMPEG
struct VideoWriter::Codec {
    AVFormatContext *Format = nullptr;
    AVCodecContext *Encoder = nullptr;
    AVStream *Stream = nullptr;
    SwsContext *Scale = nullptr;
    AVFrame *Frame = nullptr;
    AVPacket *Packet = nullptr;

    ~Codec()
    {
        av_packet_free(&Packet);
        av_frame_free(&Frame);
        sws_freeContext(Scale);
        avcodec_free_context(&Encoder);
        if (Format) {
            avio_closep(&Format->pb);
            avformat_free_context(Format);
        }
    }
};
#else
struct VideoWriter::Codec {};
#endif

void VideoWriter::Fail(const std::string &reason) const
{
    throw TexelError(Files::Said(
        Files::tr("Cannot write file %1: %2").arg(QString::fromStdString(PathForMessage(Path)), QString::fromStdString(reason))));
}

VideoWriter::VideoWriter(const QString &path, int width, int height, int fps) : Path(path)
{
    const VideoChoice *choice = Chosen();
    if (!choice)
        Fail(Files::Said(Files::tr("no video can be written: %1").arg(QString::fromStdString(NoVideoReason()))));
    if (QFileInfo(path).suffix().toLower() != choice->Extension)
        Fail(Files::Said(Files::tr("this Texelvue writes %1: the name must end in .%2")
                             .arg(QString::fromLatin1(choice->Name), QString::fromLatin1(choice->Extension))));
    if (width % 2 != 0 || height % 2 != 0)
        Fail(Files::Said(Files::tr("a video's width and height must be even, not %1x%2").arg(width).arg(height)));
    if (const std::string refusal = VideoSizeRefusal(width, height); !refusal.empty())
        Fail(refusal);
    Place = PlaceOfOutputFile(path);
#if TEXELVUE_HAVE_FFMPEG
    // FFmpeg's notes on the encoder's settings and statistics are not for the user.
    av_log_set_level(AV_LOG_ERROR);
    Staging.setFileTemplate(Place.StagingTemplate());
    if (!Staging.open())
        Fail(Staging.errorString().toStdString());
    Staging.close();
    const QByteArray staging = QFile::encodeName(Staging.fileName());

    State = std::make_unique<Codec>();
    Codec &state = *State;
    const auto check = [this](int code) {
        if (code < 0)
            Fail(Reason(code));
    };
    check(avformat_alloc_output_context2(&state.Format, nullptr, choice->Muxer, staging.constData()));
    const AVCodec *codec = avcodec_find_encoder_by_name(choice->Encoder);
    state.Stream = avformat_new_stream(state.Format, nullptr);
    state.Encoder = avcodec_alloc_context3(codec);
    if (!state.Stream || !state.Encoder)
        Fail(Messages::OutOfMemory);
    AVCodecContext &encoder = *state.Encoder;
    encoder.width = width;
    encoder.height = height;
    encoder.time_base = {1, fps};
    encoder.framerate = {fps, 1};
    encoder.pix_fmt = AV_PIX_FMT_YUV420P;
    encoder.gop_size = fps;
    // As many threads as the render, up to a few: the encoder's memory grows with them.
    encoder.thread_count = std::clamp(RowBandThreads(), 1, MostEncoderThreads);
    // What libswscale's conversion is: BT.601 in the limited range.
    encoder.colorspace = AVCOL_SPC_SMPTE170M;
    encoder.color_range = AVCOL_RANGE_MPEG;
    if (state.Format->oformat->flags & AVFMT_GLOBALHEADER)
        encoder.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary *settings = EncoderSettings(*choice);
    const int opened = Called([&] { return avcodec_open2(&encoder, codec, &settings); });
    av_dict_free(&settings);
    check(opened);
    check(avcodec_parameters_from_context(state.Stream->codecpar, &encoder));
    state.Stream->time_base = encoder.time_base;
    state.Stream->avg_frame_rate = state.Stream->r_frame_rate = encoder.framerate;
    check(avio_open(&state.Format->pb, staging.constData(), AVIO_FLAG_WRITE));
    check(avformat_write_header(state.Format, nullptr));

    state.Frame = av_frame_alloc();
    state.Packet = av_packet_alloc();
    if (!state.Frame || !state.Packet)
        Fail(Messages::OutOfMemory);
    state.Frame->format = encoder.pix_fmt;
    state.Frame->width = width;
    state.Frame->height = height;
    check(av_frame_get_buffer(state.Frame, 0));
    state.Scale = sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, AV_PIX_FMT_YUV420P,
                                 SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
    if (!state.Scale)
        Fail(Files::Said(Files::tr("the pictures cannot be converted for the encoder")));
#else
    (void)fps;
#endif
}

VideoWriter::~VideoWriter() = default;

void VideoWriter::Write(const Bitmap &frame)
{
#if TEXELVUE_HAVE_FFMPEG
    Codec &state = *State;
    if (frame.Width() != state.Encoder->width || frame.Height() != state.Encoder->height)
        Fail(Files::Said(Files::tr("a frame of another size")));
    if (const int code = av_frame_make_writable(state.Frame); code < 0)
        Fail(Reason(code));
    const std::uint8_t *rows[] = {frame.Bits()};
    const int stride[] = {int(frame.BytesPerLine())};
    sws_scale(state.Scale, rows, stride, 0, frame.Height(), state.Frame->data, state.Frame->linesize);
    state.Frame->pts = Frames++;
    if (const int code = Called([&] { return avcodec_send_frame(state.Encoder, state.Frame); }); code < 0)
        Fail(Reason(code));
    Encode();
#else
    (void)frame;
#endif
}

// Writes the packets the encoder has ready (all of them once it is drained).
void VideoWriter::Encode()
{
#if TEXELVUE_HAVE_FFMPEG
    Codec &state = *State;
    for (;;) {
        // Draining may encode many frames: a stopped pass (Ctrl+C) leaves it.
        CheckRowBandStop();
        const int received = Called([&] { return avcodec_receive_packet(state.Encoder, state.Packet); });
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            break;
        if (received < 0)
            Fail(Reason(received));
        av_packet_rescale_ts(state.Packet, state.Encoder->time_base, state.Stream->time_base);
        state.Packet->stream_index = state.Stream->index;
        if (const int code = av_interleaved_write_frame(state.Format, state.Packet); code < 0)
            Fail(Reason(code));
    }
#endif
}

void VideoWriter::Finish()
{
#if TEXELVUE_HAVE_FFMPEG
    Codec &state = *State;
    if (const int code = Called([&] { return avcodec_send_frame(state.Encoder, nullptr); }); code < 0)
        Fail(Reason(code));
    Encode();
    if (const int code = av_write_trailer(state.Format); code < 0)
        Fail(Reason(code));
    if (const int code = avio_closep(&state.Format->pb); code < 0)
        Fail(Reason(code));
    // The replaced file's permissions, or those a new file gets; never the
    // temporary file's owner-only ones.
    CommitStaged(Place, Staging.fileName(), 0666);
    Staging.setAutoRemove(false);
#endif
}

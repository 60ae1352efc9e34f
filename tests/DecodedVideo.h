/*
 * Opens a video file with FFmpeg, decodes its best video stream to the end and gathers its format,
 * frame count and centre pixels in one value. Packets of that stream go into the decoder, and
 * after each one the waiting frames are taken out and converted to RGB. If opening the file,
 * finding a stream or opening the decoder fails, Read stays false.
 */
#pragma once

// What FFmpeg's own decoder makes of a video file: for the tests, which hold
// the written videos to what was asked for.
#include <QRgb>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

struct DecodedVideo {
    bool Read = false; // the file was opened and decoded to its end
    QString Container; // FFmpeg's short names: "mov,mp4,m4a,3gp,3g2,mj2", "matroska,webm"
    QString Codec;     // "h264", "vp9"
    int Width = 0, Height = 0;
    AVRational Rate{0, 1};        // the stream's frames a second
    int Frames = 0;               // decoded
    std::vector<QRgb> Centres;    // each frame's centre pixel, as RGB
};

inline DecodedVideo DecodeVideo(const QString &path)
{
    DecodedVideo video;
    AVFormatContext *format = nullptr;
    const QByteArray name = path.toLocal8Bit();
    if (avformat_open_input(&format, name.constData(), nullptr, nullptr) < 0)
        return video;
    AVCodecContext *decoder = nullptr;
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    SwsContext *toRgb = nullptr;
    int stream = -1;
    const AVCodec *codec = nullptr;
    if (avformat_find_stream_info(format, nullptr) >= 0 &&
        (stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0)) >= 0) {
        decoder = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoder, format->streams[stream]->codecpar);
        if (avcodec_open2(decoder, codec, nullptr) >= 0) {
            video.Container = format->iformat->name;
            video.Codec = codec->name;
            video.Width = decoder->width;
            video.Height = decoder->height;
            video.Rate = format->streams[stream]->avg_frame_rate;
            const auto receive = [&] {
                // One packet may yield no frame or several, so this takes frames until the decoder
                // has none ready.
                while (avcodec_receive_frame(decoder, frame) >= 0) {
                    ++video.Frames;
                    std::uint8_t pixel[4] = {};
                    // The context is reused while size and pixel format stay the same, and made
                    // anew when a frame changes them.
                    toRgb = sws_getCachedContext(toRgb, frame->width, frame->height, AVPixelFormat(frame->format),
                                                 frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr,
                                                 nullptr, nullptr);
                    // Rows padded as libswscale's vector code may write past a row's end.
                    const int stride[] = {(frame->width * 3 + 63) / 64 * 64};
                    // A width of 100 needs 300 bytes a row, which the stride rounds up to 320; the
                    // additional row leaves room after the last one.
                    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(stride[0]) * std::size_t(frame->height + 1));
                    std::uint8_t *rows[] = {rgb.data()};
                    sws_scale(toRgb, frame->data, frame->linesize, 0, frame->height, rows, stride);
                    // For 64 x 48 the stride is 192, so the centre is at 24 * 192 + 32 * 3 = 4704.
                    const std::size_t centre = std::size_t(frame->height / 2) * stride[0] + std::size_t(frame->width / 2) * 3;
                    std::copy_n(rgb.data() + centre, 3, pixel);
                    video.Centres.push_back(qRgb(pixel[0], pixel[1], pixel[2]));
                }
            };
            while (av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) >= 0)
                    receive();
                // Each packet read holds a reference, to be dropped before the next read, also for
                // packets of other streams.
                av_packet_unref(packet);
            }
            // A null packet starts draining: frames that the decoder held back for reordering come
            // out now and would otherwise be missing from Frames.
            avcodec_send_packet(decoder, nullptr);
            receive();
            video.Read = true;
        }
    }
    // These calls accept null pointers, so the paths that never made a decoder or a converter end
    // here too.
    sws_freeContext(toRgb);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return video;
}

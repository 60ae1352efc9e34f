#pragma once

#include "Bitmap.h"
#include "OutputPlace.h"

#include <QString>
#include <QTemporaryFile>

#include <memory>
#include <string>

// What a video written here is, as the help and the program say it: "H.264
// in MP4 (.mp4)" where this build's FFmpeg has the libx264 encoder, else "VP9
// in WebM (.webm)" where it has libvpx-vp9; otherwise why no video can be
// written ("none: this Texelvue was built without FFmpeg").
std::string VideoFormatNote();
// The file name extension of the videos written here, without its point
// ("mp4", "webm"); empty when none can be written.
QString VideoExtension();

// Why a video of width x height pixels cannot be written, empty when it can:
// FFmpeg encodes a picture only while (width + 128) x (height + 128) stays
// under MostVideoArea, so 16384 x 16128 and 16254 x 16254 at most (H.264 and
// VP9 alike), not 16384 x 16384.
inline constexpr long long MostVideoArea = 1LL << 28;
std::string VideoSizeRefusal(int width, int height);

// Writes frames as a video through FFmpeg (libavformat, libavcodec,
// libswscale): every frame shown 1/fps seconds, the pictures turned into
// 4:2:0 YUV, a keyframe every second. The video is written under a hidden
// temporary name beside the file's real place (see OutputPlace: a link is
// written through) and takes its name only in Finish: a writer destroyed
// before that (an error, Ctrl+C, Cancel) leaves no file.
class VideoWriter {
public:
    // Throws TexelError "Cannot write file %s: <reason>" for a build that
    // writes no video, a name whose extension is not VideoExtension(), a
    // width or height that is odd (4:2:0 halves both), a size that
    // VideoSizeRefusal refuses, a name that PlaceOfOutputFile refuses (a
    // folder, a named pipe, a device, a socket, a file the user may not
    // write), or what FFmpeg or the system refuses ("Out of memory" where the
    // encoder cannot allocate). The encoder runs on as many threads as the
    // row bands (RowBandThreads), 4 at most.
    VideoWriter(const QString &path, int width, int height, int fps);
    ~VideoWriter();
    VideoWriter(const VideoWriter &) = delete;
    VideoWriter &operator=(const VideoWriter &) = delete;

    // The next frame, of the writer's size.
    void Write(const Bitmap &frame);
    // Ends the video and gives it its name, replacing a file of that name;
    // the video takes that file's permission bits.
    void Finish();

private:
    [[noreturn]] void Fail(const std::string &reason) const;
    void Encode();

    struct Codec;
    QString Path;
    OutputPlace Place;
    QTemporaryFile Staging;
    std::unique_ptr<Codec> State;
    long long Frames = 0; // written so far
};

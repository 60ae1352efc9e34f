// Times the filters beside a peer that does the same work: Mesa's llvmpipe
// rasteriser through OSMesa, drawing the same square of the same view on the
// same 600 x 600 target with the same texture, read back into memory. Both
// sides use LP_NUM_THREADS threads (1 unless set): run it once as is and once
// with LP_NUM_THREADS=2 for both cores. The contenders run interleaved in
// random order, repetition by repetition, in this one process; at the end it
// prints each filter's median time as a multiple of llvmpipe's same filter.
// Run by hand: ./build/bin/texelvue_peer_bench
#include "BenchViews.h"
#include "MipPyramid.h"
#include "PixelLine.h"
#include "RowBands.h"
#include "Sampling.h"
#include "SamplingOptions.h"
#include "ViewState.h"

#include <GL/gl.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#endif

namespace {
constexpr int Size = 600;

// A filter as both sides name it.
struct Filter {
    const char *name;
    SamplingOptions ours;
    GLint minify, magnify;
    GLfloat anisotropy; // 1: none
    double goal;        // the most this program's time may be as a multiple of llvmpipe's
};
const Filter Filters[] = {
    {"nearest", {SamplingMode::Nearest, 8, 4}, GL_NEAREST, GL_NEAREST, 1, 0.2},
    {"bilinear", {SamplingMode::Bilinear, 8, 4}, GL_LINEAR, GL_LINEAR, 1, 0.8},
    {"mipmap", {SamplingMode::Mipmap, 8, 4}, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, 1, 0.8},
    {"anisotropic8", {SamplingMode::Anisotropic, 8, 4}, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, 8, 0.7},
    {"anisotropic16", {SamplingMode::Anisotropic, 16, 4}, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, 16, 0.7},
    // llvmpipe has no EWA: beside its anisotropic 16, the filter EWA stands
    // in for, at the same cap.
    {"ewa", {SamplingMode::Ewa, 16, 4}, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, 16, 1.0},
};

// The peer: one OSMesa context drawing into its own buffer, the texture
// uploaded and its mipmaps made once, as a program would.
class Peer {
public:
    Peer()
    {
        context_ = OSMesaCreateContextExt(OSMESA_RGBA, 0, 0, 0, nullptr);
        if (!context_)
            return;
        target_.resize(std::size_t(Size) * Size * 4);
        if (!OSMesaMakeCurrent(context_, target_.data(), GL_UNSIGNED_BYTE, Size, Size))
            return;
        const char *extensions = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
        anisotropic_ = extensions && std::strstr(extensions, "GL_EXT_texture_filter_anisotropic");
        renderer_ = reinterpret_cast<const char *>(glGetString(GL_RENDERER));

        // The texture's rows without padding; texel bytes are blue, green, red.
        const Bitmap &texture = SharedBenchTexture();
        std::vector<std::uint8_t> texels;
        for (int row = 0; row < texture.Height(); ++row)
            texels.insert(texels.end(), texture.ScanLine(row), texture.ScanLine(row) + 3 * texture.Width());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGenTextures(1, &name_);
        glBindTexture(GL_TEXTURE_2D, name_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, texture.Width(), texture.Height(), 0, GL_BGR, GL_UNSIGNED_BYTE,
                     texels.data());
        using GenerateMipmap = void (*)(GLenum);
        auto generate = reinterpret_cast<GenerateMipmap>(OSMesaGetProcAddress("glGenerateMipmap"));
        if (!generate)
            return;
        generate(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glViewport(0, 0, Size, Size);
        glClearColor(1, 1, 1, 1);
        ready_ = glGetError() == GL_NO_ERROR;
    }
    ~Peer()
    {
        if (context_)
            OSMesaDestroyContext(context_);
    }
    bool Ready() const { return ready_; }
    bool Anisotropic() const { return anisotropic_; }
    const char *Renderer() const { return renderer_ ? renderer_ : "unknown"; }

    // Draws the square of `view` with `filter` and reads the picture back,
    // bottom row first, 3 bytes a pixel.
    void Draw(const ViewState &view, const Filter &filter, std::vector<std::uint8_t> &picture)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter.minify);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter.magnify);
        if (anisotropic_)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, filter.anisotropy);
        glClear(GL_COLOR_BUFFER_BIT);
        // Each corner of the square in clip coordinates: its pixel position
        // and its depth along the view, so that the texture is interpolated
        // in perspective. GL samples a pixel at its centre, this program at
        // the point (c, r): half a pixel apart, which the corners take up.
        const double corners[4][2] = {{view.TexX1, view.TexY1}, {view.TexX2, view.TexY1},
                                      {view.TexX2, view.TexY2}, {view.TexX1, view.TexY2}};
        const double texture[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            const Vector d{view.Eye.x - corners[k][0], view.Eye.y - corners[k][1], view.Eye.z};
            const double depth = d.x * view.ViewDir.x + d.y * view.ViewDir.y + d.z * view.ViewDir.z;
            const double x = (d.x * view.AxisU.x + d.y * view.AxisU.y + d.z * view.AxisU.z) / depth;
            const double y = (d.x * view.AxisV.x + d.y * view.AxisV.y + d.z * view.AxisV.z) / depth;
            const double column = x * view.ScaleX + view.ShiftX + 0.5;
            const double fromBottom = Size - (y * view.ScaleY + view.ShiftY) - 0.5;
            glTexCoord2d(texture[k][0], texture[k][1]);
            glVertex4d((2 * column / Size - 1) * depth, (2 * fromBottom / Size - 1) * depth, 0, depth);
        }
        glEnd();
        glFinish();
        picture.resize(std::size_t(Size) * Size * 3);
        glReadPixels(0, 0, Size, Size, GL_BGR, GL_UNSIGNED_BYTE, picture.data());
    }

private:
    OSMesaContext context_ = nullptr;
    std::vector<std::uint8_t> target_;
    GLuint name_ = 0;
    bool ready_ = false, anisotropic_ = false;
    const char *renderer_ = nullptr;
};

Peer *ThePeer = nullptr;

ViewState Prepared(const BenchView &p)
{
    ViewState view = MakeBenchView(p);
    view.PreparePass();
    return view;
}

void Ours(benchmark::State &state, BenchView p, SamplingOptions options)
{
    ViewState view = MakeBenchView(p);
    MipPyramid pyramid(SharedBenchTexture()); // built once a texture, as in the window
    for (auto _ : state) {
        RenderSampled(view, &SharedBenchTexture(), options, pyramid);
        benchmark::DoNotOptimize(view.Image.Bits());
    }
}

void Llvmpipe(benchmark::State &state, BenchView p, Filter filter)
{
    const ViewState view = Prepared(p);
    std::vector<std::uint8_t> picture;
    for (auto _ : state) {
        ThePeer->Draw(view, filter, picture);
        benchmark::DoNotOptimize(picture.data());
    }
}

// The share of pixels where both sides' nearest pictures agree: near 1 when
// they draw the same view (they part only where a sample falls within
// llvmpipe's rounding of a texel edge or of the square's edge).
double SameView(const BenchView &p)
{
    ViewState view = MakeBenchView(p);
    MipPyramid pyramid(SharedBenchTexture());
    RenderSampled(view, &SharedBenchTexture(), Filters[0].ours, pyramid);
    std::vector<std::uint8_t> picture;
    ThePeer->Draw(Prepared(p), Filters[0], picture);
    long same = 0;
    for (int row = 0; row < Size; ++row) {
        const std::uint8_t *ours = view.Image.ScanLine(row);
        const std::uint8_t *theirs = picture.data() + std::size_t(Size - 1 - row) * Size * 3;
        for (int c = 0; c < 3 * Size; c += 3)
            same += std::equal(ours + c, ours + c + 3, theirs + c);
    }
    return double(same) / (double(Size) * Size);
}

// Every repetition's time of every run, by name: the medians are taken here.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (!run.error_occurred && run.iterations > 0 && run.run_type == Run::RT_Iteration) {
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
                cpuTimes[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
            }
        ConsoleReporter::ReportRuns(runs);
    }
    static double Median(std::vector<double> &all)
    {
        if (all.empty())
            return 0;
        std::sort(all.begin(), all.end());
        return all[all.size() / 2];
    }
    std::map<std::string, std::vector<double>> times;    // ms of wall clock a pass
    std::map<std::string, std::vector<double>> cpuTimes; // ms of CPU a pass, every thread of the process
};
} // namespace

int main(int argc, char **argv)
{
    // Both sides get the same number of threads; llvmpipe reads it when the
    // context is made.
    const char *threadsSet = std::getenv("LP_NUM_THREADS");
    const int threads = threadsSet ? std::max(1, std::atoi(threadsSet)) : 1;
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    SetRowBandThreads(threads);

    Peer peer;
    ThePeer = &peer;
    if (!peer.Ready())
        std::printf("OSMesa gave no working context: llvmpipe is left out.\n");
    else
        std::printf("Peer: %s, %d thread(s) a side%s\n", peer.Renderer(), threads,
                    peer.Anisotropic() ? "" : "; no anisotropic filtering, those rows are left out");

    for (const BenchView &view : BenchViews)
        for (const Filter &filter : Filters) {
            const std::string name = std::string(view.name) + "/" + filter.name;
            benchmark::RegisterBenchmark(("texelvue/" + name).c_str(), Ours, view, filter.ours)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime();
            if (peer.Ready() && (filter.anisotropy == 1 || peer.Anisotropic()))
                benchmark::RegisterBenchmark(("llvmpipe/" + name).c_str(), Llvmpipe, view, filter)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->MeasureProcessCPUTime();
        }

    // Interleaved repetitions unless the command line says otherwise.
    std::vector<char *> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5", interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, {repetitions.data(), interleave.data()});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    if (peer.Ready()) {
        std::printf("\nMedian time a pass as a multiple of llvmpipe's same filter, read-back included,\n"
                    "%d thread(s) a side, same run (below 1: faster than the peer); wall clock, and the\n"
                    "CPU time of all the process's threads, which a busy machine cannot take away,\n"
                    "held to the goal:\n",
                    threads);
        for (const BenchView &view : BenchViews) {
            std::printf("  %s view: the nearest pictures agree on %.2f %% of the pixels\n", view.name,
                        100 * SameView(view));
            for (const Filter &filter : Filters) {
                const std::string name = std::string(view.name) + "/" + filter.name;
                const double ours = Collector::Median(collector.times["texelvue/" + name]);
                const double theirs = Collector::Median(collector.times["llvmpipe/" + name]);
                const double oursCpu = Collector::Median(collector.cpuTimes["texelvue/" + name]);
                const double theirsCpu = Collector::Median(collector.cpuTimes["llvmpipe/" + name]);
                if (ours > 0 && theirs > 0 && oursCpu > 0 && theirsCpu > 0)
                    std::printf("    %-14s wall %8.3f / %8.3f ms %6.2fx   CPU %8.3f / %8.3f ms %6.2fx   goal <= %.1f %s\n",
                                filter.name, ours, theirs, ours / theirs, oursCpu, theirsCpu, oursCpu / theirsCpu,
                                filter.goal, oursCpu / theirsCpu <= filter.goal ? "met" : "MISS");
            }
        }
    }
    benchmark::Shutdown();
    return 0;
}

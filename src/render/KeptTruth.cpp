#include "KeptTruth.h"

#include <cstring>
#include <mutex>

namespace {
std::mutex KeptLock;
std::shared_ptr<const KeptTruth> Kept; // guarded by KeptLock

KeptTruth::Key KeyOf(const ViewState &view, GroundTruth truth, const SamplingOptions &options)
{
    KeptTruth::Key key;
    key.Width = view.Image.Width();
    key.Height = view.Image.Height();
    key.X1 = view.X1;
    key.X2 = view.X2;
    key.Y1 = view.Y1;
    key.Y2 = view.Y2;
    key.Alfa = view.AlfaView;
    key.Beta = view.BetaView;
    key.Distance = view.CenterDist;
    key.Truth = truth;
    key.LinearLight = options.LinearLight;
    key.Repeat = options.Repeat;
    return key;
}

// The same figures to the bit (0 and -0 apart, as the passes may tell them).
bool Same(const KeptTruth::Key &a, const KeptTruth::Key &b)
{
    const auto bits = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return a.Width == b.Width && a.Height == b.Height && bits(a.X1, b.X1) && bits(a.X2, b.X2) &&
           bits(a.Y1, b.Y1) && bits(a.Y2, b.Y2) && bits(a.Alfa, b.Alfa) && bits(a.Beta, b.Beta) &&
           bits(a.Distance, b.Distance) && a.Truth == b.Truth && a.LinearLight == b.LinearLight &&
           a.Repeat == b.Repeat;
}
} // namespace

std::shared_ptr<const KeptTruth> FindKeptTruth(const ViewState &view, const Bitmap &texture, GroundTruth truth,
                                               const SamplingOptions &options)
{
    std::shared_ptr<const KeptTruth> kept;
    {
        const std::lock_guard lock(KeptLock);
        kept = Kept;
    }
    if (!kept || !Same(kept->Of, KeyOf(view, truth, options)) || !(kept->Texture == texture))
        return nullptr;
    return kept;
}

std::shared_ptr<KeptTruth> NewKeptTruth(const ViewState &view, const Bitmap &texture, GroundTruth truth,
                                        const SamplingOptions &options)
{
    const long long pixels = static_cast<long long>(view.Image.Width()) * view.Image.Height();
    if (pixels <= 0 || pixels > KeptTruthMostPixels)
        return nullptr;
    auto kept = std::make_shared<KeptTruth>();
    kept->Of = KeyOf(view, truth, options);
    kept->Texture = texture;
    kept->Rows = Bitmap(view.Image.Width(), view.Image.Height());
    kept->Covered.assign(static_cast<std::size_t>(pixels), 0);
    return kept;
}

void KeepTruth(std::shared_ptr<const KeptTruth> truth)
{
    const std::lock_guard lock(KeptLock);
    Kept = std::move(truth);
}

void ForgetKeptTruth()
{
    KeepTruth(nullptr);
}

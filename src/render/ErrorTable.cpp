#include "ErrorTable.h"

#include "RowBands.h"
#include "SamplingPictures.h"

#include <cstdio>
#include <iterator>

std::vector<ErrorTableRow> ErrorTableOf(const ViewState &view, const Bitmap *texture, const SamplingOptions &options,
                                        GroundTruth truth, MipPyramid &pyramid)
{
    std::vector<ErrorTableRow> rows;
    const int stages = static_cast<int>(std::size(AllSamplingModes));
    for (int stage = 0; stage < stages; ++stage) {
        LabPicture picture;
        picture.Sampling = options;
        picture.Sampling.Mode = AllSamplingModes[stage];
        picture.Error = true;
        picture.Truth = truth;
        ViewState drawn = view;
        BeginRowBandStage(stage, stages);
        const LabPictureFacts facts = RenderErrorPicture(drawn, texture, picture, pyramid);
        rows.push_back({picture.Sampling, facts.MeanError, facts.LargestError, facts.CoveredPixels});
    }
    return rows;
}

std::string ErrorTableModeName(const SamplingOptions &options)
{
    const SamplingModeRow &row = ModeRow(options.Mode);
    std::string name(row.Name);
    const int count = row.TakesProbes || row.TakesCap ? options.MaxAniso : row.TakesSamples ? options.Samples : 0;
    if (count > 0) {
        name.push_back(':');
        name.append(std::to_string(count));
    }
    return name;
}

namespace {
std::string Mean(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}
} // namespace

std::string ErrorTableMarkdown(const std::vector<ErrorTableRow> &rows)
{
    std::string text = "| Mode | Mean error | Largest error | Covered pixels |\n|---|---:|---:|---:|\n";
    for (const ErrorTableRow &row : rows)
        text += "| " + ErrorTableModeName(row.Options) + " | " + Mean(row.MeanError) + " | " +
                std::to_string(row.LargestError) + " | " + std::to_string(row.CoveredPixels) + " |\n";
    return text;
}

std::string ErrorTableCsv(const std::vector<ErrorTableRow> &rows)
{
    std::string text = "mode,mean_error,largest_error,covered_pixels\n";
    for (const ErrorTableRow &row : rows)
        text += ErrorTableModeName(row.Options) + "," + Mean(row.MeanError) + "," + std::to_string(row.LargestError) +
                "," + std::to_string(row.CoveredPixels) + "\n";
    return text;
}

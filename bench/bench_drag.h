#pragma once

#include <memory>

// One drag step of the real view window, headless: from the pointer event to
// the repainted window. Create before benchmark::Initialize (it makes the
// QApplication, on the offscreen platform); registers its benchmarks and keeps
// the windows alive until destroyed.
class DragBench {
public:
    DragBench(int &argc, char **argv);
    ~DragBench();
    // Prints the median of the timed drag steps, with a check that the
    // window's backing store shows the view image.
    void PrintSummary() const;

private:
    struct Windows;
    std::unique_ptr<Windows> Owned;
};

#include "RowBands.h"

void ForEachRowBand(int rows, double costPerRow, const std::function<void(int firstRow, int endRow)> &band)
{
    (void)costPerRow;
    if (rows > 0)
        band(0, rows);
}

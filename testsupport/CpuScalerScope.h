#pragma once
// Nearest-neighbour sampling installed as the drawing scaler for a test's lifetime, for test programs
// that resize pictures without the program's start-up (header only: the test links imaging).
#include "imaging/ImageScalers.h"
#include "imaging/LImage.h"
#include "imaging/ops/SampleImageNearest.h"

// Nearest-neighbour sampling in place of the drawing scaler for the test's lifetime.
class CpuScalerScope {
public:
    CpuScalerScope() : m_previous(GetDrawingImageScaler()) { InstallDrawingImageScaler(&Scale); }
    ~CpuScalerScope() { InstallDrawingImageScaler(m_previous); }

private:
    static bool Scale(LImage& destination, LImage& source)
    {
        if (destination.format.format != source.format.format)
            return false;
        return SampleImageNearest(nullptr, 0, 0, source.format.width, source.format.height, destination, source) == 0;
    }
    ImageScaler m_previous;
};

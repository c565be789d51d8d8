// Run under Wine by scripts/run.sh: writes the denoiser model this build ships in place of the trained
// one, which cannot be had here: the standard layers with every weight and bias 0 (the statistics at
// 0, 1, 1, 0), written by NeuralNet::SaveToFile. The network's output is then 0 everywhere, so noise
// reduction leaves the luminance as it is. Usage: MakeDenoiserModel <model file (a Unix path)>
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/TaskResult.h"
#include "trace/denoise/NeuralNet.h"

#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::wstring path = argv[1][0] == '/' ? L"Z:" : L"";
    for (const char* c = argv[1]; *c; ++c)
        path += *c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(*c));
    NeuralNet net;
    LNullTaskContext task;
    if (!net.SetTileSize(30, 30) || !net.AddStandardLayers())
        return 1;
    return net.SaveToFile(task, path.c_str()) == kTaskDone ? 0 : 1;
}

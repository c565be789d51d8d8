// The denoiser's model component for the tests of the denoiser's callers (tracing, Auto Trace): a
// scratch folder that a component look-up hands out as "mldenoiser_float" while the object lives (other
// names go to the look-up installed before), and the models written into it by NeuralNet::SaveToFile.
// Meanwhile new denoisers run on the processor: the test display's GPU is a software rasteriser, which
// takes minutes where the processor takes milliseconds (the denoiser's own tests cover the GPU path).
// Header-only: included only by the tests of programs that link trace/.
#pragma once

#include "codecs/libraries/ComponentLookup.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/TaskResult.h"
#include "trace/denoise/Denoiser.h"
#include "trace/denoise/NeuralNet.h"

#include <cwchar>

class DenoiserModelComponent {
public:
    DenoiserModelComponent()
    {
        if (!CreateUniqueTempFolder(m_folder))
            m_folder[0] = 0;
        s_folder = m_folder[0] ? m_folder : nullptr;
        m_previous = InstallComponentLookup(&kLookup);
        s_previous = m_previous;
        SetNewDenoisersProcessorOnlyForTesting(true);
    }
    ~DenoiserModelComponent()
    {
        SetNewDenoisersProcessorOnlyForTesting(false);
        InstallComponentLookup(m_previous);
        s_folder = nullptr;
        s_previous = nullptr;
        if (m_folder[0])
            DeleteFolderRecursive(m_folder);
    }
    DenoiserModelComponent(const DenoiserModelComponent&) = delete;
    DenoiserModelComponent& operator=(const DenoiserModelComponent&) = delete;

    const wchar_t* Folder() const { return m_folder; }
    // The component's model file, written from the network.
    bool Save(NeuralNet& net) const
    {
        wchar_t path[kPathChars];
        LNullTaskContext task;
        return m_folder[0] && net.SaveToFile(task, JoinPath(path, m_folder, L"mldenoiser_float.nn")) == kTaskDone;
    }
    // The model the build ships: zero weights, so noise reduction leaves luminance as it is.
    bool SaveZeroModel() const
    {
        NeuralNet net;
        return net.SetTileSize(30, 30) && net.AddStandardLayers() && Save(net);
    }
    // Hands out no folder from now on, as when the component cannot be had.
    void Withdraw() { s_folder = nullptr; }

private:
    // Writes the model folder for its name; false for other names.
    static bool Hand(const wchar_t* name, wchar_t* outPath)
    {
        if (!s_folder || std::wcscmp(name, L"mldenoiser_float") != 0)
            return false;
        std::wcscpy(outPath, s_folder);
        return true;
    }
    static bool Find(const wchar_t* name, wchar_t* outPath)
    {
        if (std::wcscmp(name, L"mldenoiser_float") == 0)
            return Hand(name, outPath);
        return s_previous && s_previous->find && s_previous->find(name, outPath);
    }
    static bool Ensure(LTaskContext* task, const wchar_t* name, wchar_t* outPath)
    {
        if (std::wcscmp(name, L"mldenoiser_float") == 0)
            return Hand(name, outPath);
        return s_previous && s_previous->ensure && s_previous->ensure(task, name, outPath);
    }

    static constexpr ComponentLookup kLookup = {Find, Ensure, nullptr, nullptr};
    static inline const wchar_t* s_folder = nullptr;
    static inline const ComponentLookup* s_previous = nullptr;
    wchar_t m_folder[kPathChars] = {};
    const ComponentLookup* m_previous = nullptr;
};

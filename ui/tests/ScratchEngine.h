#pragma once
// A reset engine whose data, persistent-data and streaming paths (and so PlayerPrefs) lie in the
// test's own scratch folder: the UI helpers store the language choice, and parallel tests must
// never share that file.

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "tests/support/ScratchFolder.h"

namespace marlin::testing {

class ScratchEngine {
public:
    ScratchEngine() { Reset(); }
    ~ScratchEngine() { engine::Engine::Reset(); }
    ScratchEngine(const ScratchEngine&) = delete;
    ScratchEngine& operator=(const ScratchEngine&) = delete;

    // Engine::Reset, then the paths pointed back at the scratch folder.
    void Reset() {
        engine::Engine::Reset();
        engine::Application::set_dataPath(scratch_.P("Data"));
        engine::Application::set_persistentDataPath(scratch_.P("PersistentData"));
        engine::Application::set_streamingAssetsPath(scratch_.P("Data/StreamingAssets"));
    }
    const ScratchFolder& folder() const { return scratch_; }

private:
    ScratchFolder scratch_;
};

}  // namespace marlin::testing

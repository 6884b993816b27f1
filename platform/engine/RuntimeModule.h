#pragma once

namespace Engine {

/// A part of the engine that takes its turn in the frame (physics, the UI event system, the renderer's
/// bookkeeping). Modules are owned by the Runtime, created on first use with `Runtime::GetModule<T>()`,
/// and live until it shuts down. Hooks run on the main thread in the order the modules were created; a
/// module created during a hook takes part from that hook on. An exception escaping a hook is logged as
/// an error and the frame goes on.
class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;

    /// One fixed step of `deltaTime` scaled seconds (frame step 4).
    virtual void FixedStep(float /*deltaTime*/) {}
    /// After physics, before `Start`/`Update` (frame step 5): the UI event system delivers clicks here.
    virtual void BeforeUpdate() {}
    /// After every `Update` and the routine step, before `LateUpdate`: animations advance here.
    virtual void AfterUpdate() {}
    /// After `LateUpdate`, before drawing.
    virtual void AfterLateUpdate() {}
    /// Before the engine tears its scenes down.
    virtual void OnShutdown() {}
};

}  // namespace Engine

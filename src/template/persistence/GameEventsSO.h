#pragma once
#include "flow/CallbackList.h"
#include "platform/scenes/DataAsset.h"

namespace SO {

/// An event carried by a data asset, so that scene objects that never reference each other can
/// talk through the asset they share: one raises it, the others listen. The list lives with the
/// asset and so outlives scene changes; listeners remove themselves when disabled.
/// Editor asset menu: "EventsSO/GameEvent".
class GameEventsSO final : public DataAsset {
public:
    CallbackList<> GameEvent;

    /// Calls every listener in order; nothing when there are none.
    void InvokeEvent() { GameEvent.Raise(); }
};

/// Base of asset events that carry one value of type T.
template <class T>
class BaseGameEventSO : public DataAsset {
public:
    CallbackList<T> GameEvent;

    /// Calls every listener with `t`, in order; nothing when there are none.
    virtual void InvokeEvent(T t) { GameEvent.Raise(t); }

protected:
    BaseGameEventSO() = default;
};

}  // namespace SO

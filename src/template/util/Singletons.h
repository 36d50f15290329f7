#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/SceneObjects.h"

namespace MorvGames::Utils {

/// Registers the most recently created object of class T (each class names itself as T).
template <class T>
class StaticInstance : public Component {
public:
    /// The registered object, or null (a destroyed one counts as none).
    static T* Instance() { return instance_.get(); }

protected:
    StaticInstance() = default;
    void Awake() override { instance_ = static_cast<T*>(this); }
    void OnApplicationQuit() override {
        instance_.reset();
        Destroy(gameObject());
    }

    static inline Ref<T> instance_;
};

/// Like StaticInstance, but a second object created while one lives destroys its own object.
template <class T>
class Singleton : public StaticInstance<T> {
protected:
    void Awake() override {
        if (StaticInstance<T>::Instance()) {
            Destroy(this->gameObject());
            return;
        }
        StaticInstance<T>::Awake();
    }
};

/// Like Singleton, and its object survives scene loads.
template <class T>
class PersistentSingleton : public Singleton<T> {
protected:
    void Awake() override {
        Singleton<T>::Awake();
        if (!this->gameObject().transform().parent()) DontDestroyOnLoad(this->gameObject());
    }
};

}  // namespace MorvGames::Utils

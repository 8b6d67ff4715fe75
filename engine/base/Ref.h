#pragma once

#include <memory>

namespace engine {

// Nodes, actions and textures are shared objects: a parent owns its children,
// game lists hold further references.
template <class T>
using Ref = std::shared_ptr<T>;

template <class T>
using WeakRef = std::weak_ptr<T>;

template <class T, class... Args>
Ref<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace engine

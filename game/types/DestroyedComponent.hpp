#pragma once

#include "platform/scene/Component.hpp"

#include <type_traits>
#include <utility>

namespace Morlun::Types {

// A base for components that let go of what they hold when their object is destroyed: every
// container they declare is emptied and every reference, shared object or callback is set to
// empty, so nothing the component pointed at is kept alive by a destroyed component.
//
// A derived class names its fields in DeclareReleasedFields; OnDestroy visits them. Fields are
// named by a virtual call rather than remembered as addresses, because components are copied
// when a template is cloned and remembered addresses would point into the original.
// A derived OnDestroy must call DestroyedComponent::OnDestroy.
//
//   class Shelf : public Platform::ComponentBase<Shelf, Morlun::Types::DestroyedComponent> {
//       void DeclareReleasedFields(Releaser& r) override { r.Release(_items, _owner); }
//   };
class DestroyedComponent : public Platform::Component {
public:
    class Releaser {
    public:
        template <typename... Fields>
        void Release(Fields&... fields) {
            (ReleaseOne(fields), ...);
        }

    private:
        template <typename T, typename = void>
        struct HasClear : std::false_type {};
        template <typename T>
        struct HasClear<T, std::void_t<decltype(std::declval<T&>().clear())>> : std::true_type {};
        template <typename T, typename = void>
        struct HasReset : std::false_type {};
        template <typename T>
        struct HasReset<T, std::void_t<decltype(std::declval<T&>().reset())>> : std::true_type {};
        template <typename T, typename = void>
        struct HasRefReset : std::false_type {};
        template <typename T>
        struct HasRefReset<T, std::void_t<decltype(std::declval<T&>().Reset())>> : std::true_type {};

        template <typename T>
        static void ReleaseOne(T& field) {
            static_assert(!std::is_arithmetic_v<T> && !std::is_enum_v<T>,
                          "plain values are kept; declare only containers and references");
            if constexpr (HasClear<T>::value) {
                field.clear();  // lists, maps, sets, texts
            } else if constexpr (HasRefReset<T>::value) {
                field.Reset();  // Platform::Ref
            } else if constexpr (HasReset<T>::value) {
                field.reset();  // shared_ptr, unique_ptr, optional
            } else {
                field = T{};  // callbacks, raw observers
            }
        }
    };

    void OnDestroy() override;

protected:
    virtual void DeclareReleasedFields(Releaser& releaser) { (void)releaser; }
};

}  // namespace Morlun::Types

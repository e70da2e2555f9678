#pragma once
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace engine {

// Base of everything a Ref can point at. The cell outlives the object and reads null once
// the object is gone, which is how a late callback finds its target destroyed.
class Object {
 public:
  Object() : cell_(std::make_shared<Object*>(this)) {}
  virtual ~Object() { *cell_ = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<Object*>& AliveCell() const { return cell_; }

 private:
  std::shared_ptr<Object*> cell_;
};

// Weak handle: null once its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : cell_(object ? object->AliveCell() : nullptr) {}
  Ref(T& object) : cell_(object.AliveCell()) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : cell_(other.Cell()) {}

  T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) std::abort();  // a dead handle used without a test is a programming error
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { cell_.reset(); }

  const std::shared_ptr<Object*>& Cell() const { return cell_; }

 private:
  std::shared_ptr<Object*> cell_;
};

}  // namespace engine

#pragma once
#include <string>
#include <variant>
#include <vector>

namespace prefs {

// Writes collected to be committed together: either every one is kept or none is.
// Operations apply in the order they were added (a DeleteAll then a SetInt keeps the int).
class Batch {
 public:
  struct SetIntOp { std::string key; int value; };
  struct SetFloatOp { std::string key; float value; };
  struct SetStringOp { std::string key; std::string value; };
  struct DeleteKeyOp { std::string key; };
  struct DeleteAllOp {};
  using Op = std::variant<SetIntOp, SetFloatOp, SetStringOp, DeleteKeyOp, DeleteAllOp>;

  Batch& SetInt(std::string key, int value) { return Add(SetIntOp{std::move(key), value}); }
  Batch& SetFloat(std::string key, float value) { return Add(SetFloatOp{std::move(key), value}); }
  Batch& SetString(std::string key, std::string value) {
    return Add(SetStringOp{std::move(key), std::move(value)});
  }
  Batch& DeleteKey(std::string key) { return Add(DeleteKeyOp{std::move(key)}); }
  Batch& DeleteAll() { return Add(DeleteAllOp{}); }

  const std::vector<Op>& Ops() const { return ops_; }
  bool Empty() const { return ops_.empty(); }
  size_t Size() const { return ops_.size(); }
  void Clear() { ops_.clear(); }

  Batch& Add(Op op) {
    ops_.push_back(std::move(op));
    return *this;
  }

 private:
  std::vector<Op> ops_;
};

}  // namespace prefs

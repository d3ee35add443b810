#pragma once
// A value of one of two kinds: Left (index 0) or Right (index 1).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace corvel::ds {

template <class L, class R>
class Either {
 public:
  static Either Left(L value) { return Either(std::in_place_index<0>, std::move(value)); }
  static Either Right(R value) { return Either(std::in_place_index<1>, std::move(value)); }

  int32_t index() const { return static_cast<int32_t>(v_.index()); }
  bool isLeft() const { return v_.index() == 0; }
  bool isRight() const { return v_.index() == 1; }
  // The carried value; reading the other side is an error.
  const L& left() const { return std::get<0>(v_); }
  const R& right() const { return std::get<1>(v_); }
  // The constructor's name, "Left" or "Right".
  const char* name() const { return isLeft() ? "Left" : "Right"; }

  bool operator==(const Either& other) const { return v_ == other.v_; }

 private:
  template <size_t I, class V>
  Either(std::in_place_index_t<I> i, V&& value) : v_(i, std::forward<V>(value)) {}
  std::variant<L, R> v_;
};

// The side of that name, for lookups by name; none for any other text.
inline std::optional<int32_t> eitherIndexFromName(const std::string& name) {
  if (name == "Left") return 0;
  if (name == "Right") return 1;
  return std::nullopt;
}

}  // namespace corvel::ds

#pragma once
// One collision type name or a list of them. A plain name or a list converts
// implicitly; "no solid type" is an empty std::optional<SolidType>.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "corvel/ds/Either.hpp"

namespace corvel {

class SolidType {
 public:
  using Names = std::shared_ptr<std::vector<std::string>>;
  using Type = ds::Either<std::string, Names>;

  explicit SolidType(Type either) : type_(std::move(either)) {}
  SolidType(const char* name) : SolidType(fromLeft(name)) {}
  SolidType(std::string name) : SolidType(fromLeft(std::move(name))) {}
  // Keeps the list object itself, not a copy.
  SolidType(Names names) : SolidType(fromRight(std::move(names))) {}
  SolidType(std::initializer_list<std::string> names)
      : SolidType(fromRight(std::make_shared<std::vector<std::string>>(names))) {}

  static SolidType _new(Type either) { return SolidType(std::move(either)); }
  static SolidType fromLeft(std::string name) { return SolidType(Type::Left(std::move(name))); }
  static SolidType fromRight(Names names) { return SolidType(Type::Right(std::move(names))); }

  const Type& get_type() const { return type_; }

 private:
  Type type_;
};

}  // namespace corvel

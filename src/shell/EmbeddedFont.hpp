#pragma once
// The instances of the font asset classes: the font reads its family name and
// style from the class's embedded TrueType data.
#include "plinth/text/Font.hpp"

class EmbeddedFont : public plinth::text::Font {
  // Only create() can name it: the object is never left without its data.
  struct Key {
    explicit Key() = default;
  };

 public:
  // Arguments: file name (none reads as ""), font style and font type (both
  // left unset here: the data decides the style and the type is embedded).
  static std::shared_ptr<EmbeddedFont> create(const rt::ClassInfo& assetClass,
                                              const std::vector<rt::Value>& args);

  EmbeddedFont(Key, const rt::ClassInfo& assetClass) : class_(assetClass) {}
  const rt::ClassInfo& classInfo() const override { return class_; }

 private:
  const rt::ClassInfo& class_;
};

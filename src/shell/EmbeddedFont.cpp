/*
 * Builds a font asset instance, refusing when there is neither a file name nor a class
 * resourceName.
 */
#include "shell/EmbeddedFont.hpp"

#include "rt/Error.hpp"

std::shared_ptr<EmbeddedFont> EmbeddedFont::create(const rt::ClassInfo& assetClass,
                                                   const std::vector<rt::Value>& args) {
  // A non-string first argument is ignored like an absent one.
  std::string fileName = !args.empty() && args[0].isString() ? args[0].str() : "";
  if (fileName.empty() && assetClass.getStatic("resourceName").isNull())
    rt::fail("Asset class " + assetClass.name() + " has no resourceName: its static initialiser has not run");
  auto font = std::make_shared<EmbeddedFont>(Key(), assetClass);
  font->init(fileName, std::nullopt, std::nullopt);
  return font;
}

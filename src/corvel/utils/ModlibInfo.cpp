/*
 * Registers the package description with the runtime and fills its list and record fields. The
 * text constants are exposed read-only and the two version records as readable and replaceable.
 * initStatics is attached to the class info so the lists and records can be rebuilt.
 */
#include "corvel/utils/ModlibInfo.hpp"

#include "rt/Error.hpp"

namespace corvel::utils {

namespace {

// The closures hold a reference to the static field, which outlives them; the setter stores
// whatever record the value casts to.
void recordStatic(rt::ClassInfo& c, const char* name, std::shared_ptr<rt::Record>& field) {
  c.addStatic(
      name, [&field] { return rt::Value(field); },
      [&field](const rt::Value& v) { field = rt::cast<rt::Record>(v.object()); });
}

// Each package maps to the empty text, so {"plinth"} yields a record with the one field plinth =
// "".
std::shared_ptr<rt::Record> versions(std::initializer_list<const char*> packages) {
  auto r = std::make_shared<rt::Record>();
  for (const char* p : packages) r->fields[p] = "";
  return r;
}

}  // namespace

const rt::ClassInfo& ModlibInfo::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.utils.ModlibInfo", &rt::Object::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) {
                                    c.addStatic("name", [] { return rt::Value(name); });
                                    c.addStatic("license", [] { return rt::Value(license); });
                                    c.addStatic("description", [] { return rt::Value(description); });
                                    c.addStatic("releasenote", [] { return rt::Value(releasenote); });
                                    c.addStatic("version", [] { return rt::Value(version); });
                                    c.addStatic("url", [] { return rt::Value(url); });
                                    recordStatic(c, "install", install);
                                    recordStatic(c, "dependencies", dependencies);
                                    c.initStatics = &ModlibInfo::initStatics;
                                  });
  return info;
}

void ModlibInfo::initStatics() {
  // Each call assigns fresh lists and new records, so records handed out earlier keep their old
  // contents.
  tags = {"desktop", "game", "torvan", "plinth"};
  contributors = {"corvel-dev", "brimvex-team"};
  install = versions({"plinth-tools", "plinth-gamepad"});
  dependencies = versions({"plinth", "plinth-native"});
}

}  // namespace corvel::utils

/*
 * Gives every graphic its own scratch point, leaves both render hooks empty for subtypes to fill
 * in, and registers the script-visible members. Entity::render calls render for blitting graphics
 * and renderAtlas for the others. x and y are exposed through the accessors and also as plain
 * fields. visible runs the accessors in both modes. _entity hands back an owning pointer recovered
 * from the stored raw one.
 */
#include "corvel/Graphic.hpp"

#include "corvel/Entity.hpp"

namespace corvel {

// Each graphic owns its own point, unlike Entity's, which is shared with CV.
Graphic::Graphic() : _point(std::make_shared<plinth::geom::Point>()) {}

void Graphic::render(const std::shared_ptr<plinth::display::BitmapData>&, plinth::geom::Point&,
                     plinth::geom::Point&) {}

void Graphic::renderAtlas(int32_t, plinth::geom::Point&, plinth::geom::Point&) {}

namespace {

// Bool members are set from toBool and all other types from toReal. A null storage pointer leaves
// plainGet and plainSet unset.
template <class G, class T>
rt::Member accessor(T (G::*getter)() const, T (G::*setter)(T), T G::*storage) {
  rt::Member m;
  m.get = [getter](rt::Object& o) { return rt::Value((static_cast<G&>(o).*getter)()); };
  m.set = [setter](rt::Object& o, const rt::Value& v) {
    if constexpr (std::is_same_v<T, bool>)
      (static_cast<G&>(o).*setter)(v.toBool());
    else
      (static_cast<G&>(o).*setter)(v.toReal());
  };
  if (storage) {
    rt::Member plain = rt::fieldMember(storage);
    m.plainGet = plain.plainGet;
    m.plainSet = plain.plainSet;
  }
  return m;
}

}  // namespace

const rt::ClassInfo& Graphic::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.Graphic", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("active", rt::fieldMember(&Graphic::active));
        c.addMember("x", accessor<Graphic, double>(&Graphic::get_x, &Graphic::set_x, &Graphic::x));
        c.addMember("y", accessor<Graphic, double>(&Graphic::get_y, &Graphic::set_y, &Graphic::y));
        // No storage of its own name: both modes run the accessors.
        c.addMember("visible",
                    accessor<Graphic, bool>(&Graphic::get_visible, &Graphic::set_visible, nullptr));
        c.addMember("scrollX", rt::fieldMember(&Graphic::scrollX));
        c.addMember("scrollY", rt::fieldMember(&Graphic::scrollY));
        c.addMember("relative", rt::fieldMember(&Graphic::relative));
        c.addMember("blit", rt::fieldMember(&Graphic::blit));
        c.addMember("_scroll", rt::fieldMember(&Graphic::_scroll));
        c.addMember("_visible", rt::fieldMember(&Graphic::_visible));
        rt::Member point;
        point.get = [](rt::Object& o) { return rt::Value(static_cast<Graphic&>(o)._point); };
        c.addMember("_point", point);
        rt::Member entity;
        entity.get = [](rt::Object& o) {
          // The lock gives an empty pointer when no shared_ptr owns the entity. A null raw pointer
          // gives an empty value.
          Entity* e = static_cast<Graphic&>(o)._entity;
          return e ? rt::Value(e->weak_from_this().lock()) : rt::Value();
        };
        c.addMember("_entity", entity);
      });
  return info;
}

}  // namespace corvel

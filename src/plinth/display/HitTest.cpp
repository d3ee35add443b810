/*
 * Computes content boxes and pointer hits over the display tree. A local Box gathers finite points
 * into an axis-aligned box. Bitmaps, text fields and sprite graphics supply their own content
 * boxes, which collectBounds maps into stage space down the tree. hit walks children from the top
 * down and tests each candidate's own box in its local space. Masks are tested through their stage
 * boxes only.
 */
#include "plinth/display/HitTest.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "plinth/display/Bitmap.hpp"
#include "plinth/display/DisplayObjectContainer.hpp"
#include "plinth/display/Graphics.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/text/TextField.hpp"

namespace plinth::display {

namespace {

struct Box {
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  void add(double x, double y) {
    // Non-finite coordinates such as NaN are dropped, so they neither start nor stretch the box.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (!any) {
      x0 = x1 = x;
      y0 = y1 = y;
      any = true;
      return;
    }
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  void addRect(double x, double y, double w, double h) {
    add(x, y);
    add(x + w, y + h);
  }
  void addTransformed(const geom::Rectangle& r, const geom::Matrix& m) {
    // All four corners are mapped, so a rotated rectangle yields the axis-aligned box around it.
    for (auto [px, py] : {std::pair{r.x, r.y}, {r.right(), r.y}, {r.x, r.bottom()}, {r.right(), r.bottom()}})
      add(m.transformX(px, py), m.transformY(px, py));
  }
  std::optional<geom::Rectangle> rect() const {
    if (!any) return std::nullopt;
    return geom::Rectangle(x0, y0, x1 - x0, y1 - y0);
  }
};

// The object's own content box in its own space.
std::optional<geom::Rectangle> ownBounds(const DisplayObject& object) {
  if (const auto* bitmap = dynamic_cast<const Bitmap*>(&object)) {
    // A missing bitmap or one with no width shows nothing.
    if (!bitmap->bitmapData || bitmap->bitmapData->width() <= 0) return std::nullopt;
    return geom::Rectangle(0, 0, bitmap->bitmapData->width(), bitmap->bitmapData->height());
  }
  if (const auto* field = dynamic_cast<const text::TextField*>(&object))
    return geom::Rectangle(0, 0, field->get_width(), field->get_height());
  if (const auto* sprite = dynamic_cast<const Sprite*>(&object)) return graphicsBounds(*sprite->graphics);
  // Containers other than sprites, and any other kind, have no content of their own.
  return std::nullopt;
}

bool insideMask(const DisplayObject& object, double x, double y) {
  if (!object.mask) return true;
  auto box = stageBounds(*object.mask);
  return box && box->contains(x, y);
}

DisplayObject* hit(DisplayObject& object, double x, double y) {
  if (!object.visible || !insideMask(object, x, y)) return nullptr;
  if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
    const auto& children = container->children();
    // Children go from last to first, that is from the top of the drawing order down, and all come
    // before the object's own content, which lies beneath them.
    for (size_t i = children.size(); i-- > 0;) {
      DisplayObject* child = children[i].get();
      if (child == object.mask.get()) continue;
      if (DisplayObject* found = hit(*child, x, y)) return found;
    }
  }
  auto own = ownBounds(object);
  if (!own) return nullptr;
  geom::Point local = object.globalToLocal(geom::Point(x, y));
  return own->contains(local.x, local.y) ? &object : nullptr;
}

void collectBounds(const DisplayObject& object, const geom::Matrix& parent, Box& box) {
  geom::Matrix m = object.localMatrix();
  // Concatenating the parent after the local matrix gives this object's stage transform, which is
  // passed down to its children.
  m.concat(parent);
  if (auto own = ownBounds(object)) box.addTransformed(*own, m);
  // Invisible descendants are skipped, but the object asked about counts even when it is
  // invisible.
  if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object))
    for (const auto& child : container->children())
      if (child->visible) collectBounds(*child, m, box);
}

}  // namespace

std::optional<geom::Rectangle> graphicsBounds(const Graphics& graphics) {
  Box box;
  for (const auto& command : graphics.commands()) {
    std::visit(
        [&box](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, Graphics::MoveTo> || std::is_same_v<T, Graphics::LineTo>) {
            box.add(c.x, c.y);
          } else if constexpr (std::is_same_v<T, Graphics::CurveTo>) {
            // The control point is included, so the box may be larger than the curve itself.
            box.add(c.controlX, c.controlY);
            box.add(c.anchorX, c.anchorY);
          } else if constexpr (std::is_same_v<T, Graphics::DrawRect> ||
                               std::is_same_v<T, Graphics::DrawEllipse> ||
                               std::is_same_v<T, Graphics::DrawRoundRect>) {
            box.addRect(c.x, c.y, c.width, c.height);
          } else if constexpr (std::is_same_v<T, Graphics::DrawCircle>) {
            // A circle at (10, 10) with radius 5 adds the box from (5, 5) to (15, 15).
            box.addRect(c.x - c.radius, c.y - c.radius, 2 * c.radius, 2 * c.radius);
          }
        },
        command);
  }
  return box.rect();
}

std::optional<geom::Rectangle> stageBounds(const DisplayObject& object) {
  Box box;
  geom::Matrix parent;
  // Without a parent the default matrix is used.
  if (object.parent()) parent = object.parent()->concatenatedMatrix();
  collectBounds(object, parent, box);
  return box.rect();
}

DisplayObject* hitTest(DisplayObject& root, double stageX, double stageY) {
  return hit(root, stageX, stageY);
}

}  // namespace plinth::display
